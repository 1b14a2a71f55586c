#pragma once
// The asynchronous list query that six list windows share: the master-data list, the document
// browser, the treasury window, the journal browser, the budgets window and the payroll run their
// list query on a worker (with its own read connection) while the user sees a wait frame with a
// cancel button and keeps control. When the rows are in, the main window hands the completion
// to the window that awaits it (aMdiAlba.CeAsincron names it), and only for the query it awaits:
// a heartbeat or any other statement that completes meanwhile never ends the wait, and a window
// that has been unloaded is never called.
//
// Each list window holds one of these for as long as the program runs (its list recordset
// survives the window's unload, as the window's members do) and follows the same protocol:
//     lista_.Deschide(sql, valori, [this] { ...Tag "rssql", wait frame, focus on cancel... });
//     cancel button:  if (lista_.Anuleaza(cmdCAncelrs->Tag())) ...restore the filter controls...
//     Filtreaza():     lista_.AreRanduri() ? show the grid bound to lista_.recordset() : hide it
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>

namespace platform { struct Eroare; }
namespace platform::db { class Recordset; }
namespace platform::forms { class Forma; }

namespace shell {

// The windows' values of CeAsincron.
namespace ListaAsincrona {
inline constexpr int Niciuna = 0;
inline constexpr int aaGrid = 1;
inline constexpr int aDocGrid = 2;
inline constexpr int Pic = 3;
inline constexpr int zInregistrari = 4;
inline constexpr int Buget = 5;
inline constexpr int Salarii = 6;
}  // namespace ListaAsincrona

class InterogareAsincrona {
public:
    // `ceAsincron`: the window's value; `filtreaza`: the window's public Filtreaza. Registers
    // the window with the main window's completion dispatch (one per value). `spuneEsecul`:
    // a list that fails is said here after the window's Filtreaza (see finalizeaza); false for
    // a window whose Filtreaza says it itself.
    InterogareAsincrona(int ceAsincron, platform::forms::Forma &fereastra, std::function<void()> filtreaza,
                        bool spuneEsecul = true);
    ~InterogareAsincrona();
    InterogareAsincrona(const InterogareAsincrona &) = delete;
    InterogareAsincrona &operator=(const InterogareAsincrona &) = delete;

    int valoare() const { return valoare_; }
    platform::forms::Forma &fereastra() const { return fereastra_; }
    // The window's list recordset.
    std::shared_ptr<platform::db::Recordset> recordset() const { return rs_; }

    // Opening a list query, when the user filters:
    //  - while the previous query still runs, asks "Executie in progres" (Yes and No); anything
    //    but Yes keeps it running and returns false; while still connecting, "Ma conectez la
    //    baza incercati putin mai tarziu!" is shown and false returned;
    //  - then the running query is cancelled (after a Yes) or the open recordset closed;
    //    CeAsincron := the window's value, and the query starts on the main window's connection
    //    (client cursor; static and read-only, or dynamic with optimistic locking for a grid
    //    that writes back); unless its answer is in already (a list's first block mostly is,
    //    its completion then runs before anything is painted), `pregateste`, the window's part
    //    (the cancel button's Tag "rssql", the wait frame shown, the focus on the cancel button,
    //    the filter fields disabled). Returns at once, true.
    // `valori` are bound to the statement's "?" in order.
    bool Deschide(const QString &sql, const QVariantList &valori, const std::function<void()> &pregateste,
                  bool actualizabil = false);

    // The cancel button: CeAsincron := 0 first, so the cancelled query's completion calls no
    // Filtreaza; then, when the button's Tag is "rssql", the running query is cancelled and the
    // answer is true (the window restores its filter controls).
    bool Anuleaza(const QString &tagButon);

    // For Filtreaza: the recordset is open and has rows.
    bool AreRanduri() const;

    // The main window's completion dispatch.
    static InterogareAsincrona *inregistrata(int ceAsincron);
    // Whether a completion naming `pRecordset` is the end of this window's awaited query (and
    // not the late completion of one it cancelled, nor another statement's).
    bool esteFinalizarea(const platform::db::Recordset *pRecordset) const;
    // The window's Filtreaza, unless the window has been unloaded; then, when the query failed
    // (`eroare`, the completion's: the server lost, the read timed out or was cancelled on the
    // server, any other refusal), that is said (ArataCitireaEsuata): the window shows no list,
    // and no list is taken for empty. A list the user cancelled never comes here.
    void finalizeaza(const platform::Eroare *eroare = nullptr);

private:
    int valoare_;
    platform::forms::Forma &fereastra_;
    std::function<void()> filtreaza_;
    bool spuneEsecul_;
    std::shared_ptr<platform::db::Recordset> rs_;
};

// Whether a list read on its own connection (a lookup, a list window) was ended by something
// other than what it asked: the server could not be reached or ended the session, the read ran
// out of time (mostly waiting for what another computer holds: the busy message a save gives),
// or the server cancelled it.
bool EsteCitireIntrerupta(const platform::Eroare *eroare);
// A failed list read said as a save says its failure: the error's own text, under "Eroare"
// (icon 16). False, with nothing shown, without an error.
bool ArataCitireaEsuata(const platform::Eroare *eroare);

}  // namespace shell
