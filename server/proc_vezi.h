#pragma once
// Vezi: may this user do this? Every menu option and every add, change, delete or view of the
// screens asks it; no rule about rights lives in the client.
//
// Parameters, by position: RETURN_VALUE int (the answer); nr text 50 (the option code);
// tip text 1 (B open or run, V view or print, A add, M modify, S delete); user bigint
// (Useri.Id); IdSoc bigint (Societati.ID). A call that does not fit is refused with 50010.
//
// Answers: 0 allowed, 1 refused; never anything else.
//
// Rule, read-only, on the catalogue's AdmTessel.Useri and this company-year's Drepturi:
//   1. no user `user` of company-year `IdSoc`: refused;
//   2. an administrator: allowed;
//   3. the user's rows of Drepturi for IdSoc whose Cod is "*" or a prefix of nr (option codes
//      are paths: "14" covers "141" and "1411") and whose Tip is "*" or tip;
//   4. none: refused (nothing is allowed unless granted);
//   5. otherwise the most specific row decides: the longest Cod ("*" counts as no length), then
//      an exact Tip before "*"; between rows equally specific a deny wins. Permis 1 allows.
// Codes and letters compare without case and without the blanks around them. An error (no
// catalogue attached, for instance) is raised to the caller, whose failure path refuses.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void Vezi(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
