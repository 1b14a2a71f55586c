#pragma once
// Sterge: delete one master-data record, unless documents or other records still use it.
//
// Parameters, by position, no return value: NumeSoc text 50 (the company-year database name,
// "<Societate>_<Exercitiu>"); what int (the kind of record); varInt int (the agent code, for
// agents); varString text 50 (the record's code, for every other kind).
//
// Rules, one unit inside the caller's transaction:
//   - NumeSoc that is not this database's company-year (case aside): error 50020
//     "Baza de date nu corespunde societatii curente!";
//   - a record that does not exist: nothing to do, success;
//   - a record still in use: error 50021 with the kind's text, nothing deleted;
//   - otherwise the record goes, with the rows that only describe it:
//       0 agent     used by partners or by documents of any kind
//                   "Agentul este folosit in documente sau la terti si nu poate fi sters!"
//       1 supplier  used by supplier documents, payments or supplier orders and corrections
//                   "Furnizorul are documente si nu poate fi sters!"
//       2 client    used by client documents, receipts or client orders and corrections
//                   "Clientul are documente si nu poate fi sters!"
//       3 product   on any document line, as a technical sheet or its line, or with stock in a
//                   depot; its zero stock rows and its statistics go with it
//                   "Produsul este folosit in documente sau are stoc si nu poate fi sters!"
//       4 account   used by entries, budgets, product types, categories, fixed assets, pay
//                   "Contul este folosit si nu poate fi sters!"
//       8 technical sheet, never refused (its lines go by cascade)
//      10 fixed asset, refused once it has been closed or has transactions
//                   "Mijlocul fix are operatii inregistrate si nu poate fi sters!"
//      11 employee, never refused; the rows that belong to the employee go with it through
//                   their foreign keys (ON DELETE CASCADE), in the same unit
//   - any other kind: error 50022 "Tip de stergere necunoscut".
// A table a later subsystem brings that does not exist yet cannot hold a use, so it is
// skipped.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

inline constexpr int EroareBazaGresita = 50020;
inline constexpr int EroareInFolosinta = 50021;
inline constexpr int EroareTipStergere = 50022;

// The kinds of record (`TipStergere`).
namespace TipStergere {
inline constexpr int Agent = 0;
inline constexpr int Furnizor = 1;
inline constexpr int Client = 2;
inline constexpr int Produs = 3;
inline constexpr int Cont = 4;
inline constexpr int FisaTehnologica = 8;
inline constexpr int MijlocFix = 10;
inline constexpr int Angajat = 11;
}  // namespace TipStergere

void Sterge(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
