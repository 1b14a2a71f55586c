#pragma once
// The journal browser's list query: per mode its statement, with the text pattern, the year
// and month and the day bounds as bound values. The columns each statement returns, in order,
// are what the grid's layout and the actions read by position.
#include <QString>
#include <QVariantList>

namespace accounting {

// The browser's modes (TipGrid).
namespace TipInregistrari {
inline constexpr int JC = 1;
inline constexpr int JV = 2;
inline constexpr int OD = 3;
inline constexpr int ListePreturi = 4;
inline constexpr int Acord = 5;
}  // namespace TipInregistrari

struct FiltreJurnal {
    int mod = 0;
    int anLucru = 0;
    QString text;      // as typed
    QString deLa;      // day item, "" for no bound
    QString panaLa;
    int luna = 0;      // 0 all, 1-12 a month of anLucru, 13 the next year
    // A header click's order: the column's number in the select list (0: the mode's own
    // order) and 1 ascending / -1 descending; ties by the record's key.
    int coloanaSortare = 0;
    int ordineSortare = 1;
};

struct InterogareJurnal {
    QString sql;       // empty for an unknown mode
    QVariantList valori;
};

InterogareJurnal construiesteInterogarea(const FiltreJurnal &f);

// The journal code of a journal mode ("JC", "JV", "OD"), empty for the other modes; and back,
// as the note window returns to the browser ("JV" 2, "JC" 1, anything else 3).
QString codJurnal(int mod);
int modJurnal(const QString &jurnal);

// The rights code of a mode's menu option, empty for an unknown mode.
QString codOptiune(int mod);

}  // namespace accounting
