#pragma once
// The names under which the screens are registered (shell/ecrane.h) and the modes a screen takes
// by name before it loads. The menu's table of options and the registrations use these, and so
// does every screen that opens another: a name is written once, here, and the program's test
// resolves each of them against the registry.
#include <QString>
#include <QStringList>

namespace shell::numeecrane {

// ---- screens ----
inline const QString frmBackground = QStringLiteral("frmBackground");
inline const QString aDocGrid = QStringLiteral("aDocGrid");
inline const QString aaGrid = QStringLiteral("aaGrid");
inline const QString Agenti = QStringLiteral("Agenti");
inline const QString StocuriDetaliu = QStringLiteral("StocuriDetaliu");
inline const QString Terti = QStringLiteral("Terti");
inline const QString Facturi = QStringLiteral("Facturi");
inline const QString FurnizoriEFacturi = QStringLiteral("FurnizoriEFacturi");
inline const QString NIR = QStringLiteral("NIR");
inline const QString OsBonConsum = QStringLiteral("OsBonConsum");
inline const QString OSInventar = QStringLiteral("OSInventar");
inline const QString OsProductie = QStringLiteral("OsProductie");
inline const QString KO = QStringLiteral("KO");
inline const QString OsLp = QStringLiteral("OsLp");
inline const QString Pic = QStringLiteral("Pic");
inline const QString zInregistrari = QStringLiteral("zInregistrari");
inline const QString zNoteConta = QStringLiteral("zNoteConta");
inline const QString Buget = QStringLiteral("Buget");
inline const QString MF = QStringLiteral("MF");
inline const QString sal_Grid = QStringLiteral("sal_Grid");
inline const QString Sal_pers = QStringLiteral("Sal_pers");

// Every screen name above.
inline QStringList toate()
{
    return {frmBackground, aDocGrid, aaGrid, Agenti, StocuriDetaliu, Terti, Facturi, FurnizoriEFacturi, NIR,
            OsBonConsum, OSInventar, OsProductie, KO, OsLp, Pic, zInregistrari, zNoteConta, Buget, MF, sal_Grid,
            Sal_pers};
}

// ---- public properties reached by name: the modes set before a screen loads ----
inline const QString TipGrid = QStringLiteral("TipGrid");
inline const QString FisaTEhnologica = QStringLiteral("FisaTEhnologica");
inline const QString TipNotabil = QStringLiteral("TipNotabil");
inline const QString StorneazaDocument = QStringLiteral("StorneazaDocument");
inline const QString Lp = QStringLiteral("Lp");

// Which screen has which of them: every pair the program sets or reads by name.
struct ProprietateEcran {
    QString ecran;
    QString proprietate;
};
inline QList<ProprietateEcran> proprietati()
{
    return {{aaGrid, TipGrid},           {zInregistrari, TipGrid},         {Pic, TipGrid},
            {OsProductie, FisaTEhnologica}, {zNoteConta, TipNotabil},      {zNoteConta, StorneazaDocument},
            {Facturi, Lp},               {FurnizoriEFacturi, Lp}};
}

}  // namespace shell::numeecrane
