#pragma once
// What is written and printed of an accounting note, apart from its window: the save (header
// through NotaContabila, lines, the centre header yC3 and its YCR rows, all in one transaction)
// and the entries of its print, from the lines on the screen or from the stored note.
#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace platform::db {
class Legatura;
class Recordset;
}  // namespace platform::db

namespace accounting {

struct LinieNota {
    int crt = 0;
    QString cont;
    QString explicatie;
    double debit = 0;    // in the note's currency
    double credit = 0;
};

struct RandCentru {
    int linie = 0;       // the Crt of its line
    int pozitie = 0;     // its row number in the line's spread
    QString cod;         // first centre code (YCR Tip 0)
    QString centru;      // second centre code (YCR Tip 1)
    double suma = 0;     // in the note's currency
};

struct NotaDeSalvat {
    QString jurnal;        // "JC", "JV", "OD"
    QString numar;
    QString explicatie;    // as stored: "OD" the text, "JC"/"JV" name*fiscal code
    QString denumire;      // the explanation or the partner's name alone (yC3.Denumire)
    QDate data;
    QString valuta = QStringLiteral("ROL");
    double curs = 1;
    bool storno = false;
    QList<LinieNota> linii;
    QList<RandCentru> centre;
    QString cheieVeche;    // a stored note being saved again: its header goes first
};

// The class of the note's centre rows: 150 "OD" and "JC", 152 "JV"; one more for a reversal.
int ClasaCentre(const QString &jurnal, bool storno);

// Writes the note inside the caller's open write transaction and returns its new key; raises
// platform::Eroare on any failure, and shell::RefuzSalvare when the stored note it replaces is no
// longer there (the caller's transaction then rolls everything back).
QString ScrieNota(platform::db::Legatura &legatura, const NotaDeSalvat &nota);

// Saves the note in one transaction of its own and returns its new key. Any failure rolls
// everything back (a re-saved note keeps its old header and rows) and raises as ScrieNota.
QString SalveazaNota(platform::db::Legatura &legatura, const NotaDeSalvat &nota);

// One entry of the print: a debit account against a credit account.
struct Intrare {
    QString explicatie;    // the line's own explanation
    QString debit;
    QString credit;
    double suma = 0;
    QString expl;          // the counter-line's explanation (or empty)
};

// The entries of the lines on the screen and the note's kind ("INTRARE" when the debit side is
// a single line, else "IESIRE").
QList<Intrare> IntrariNota(const QList<LinieNota> &linii, QString &tip);

// The entries recordset the report takes (seven columns, by position).
std::shared_ptr<platform::db::Recordset> RecordsetIntrari(const QString &data, const QString &nrDoc,
                                                          const QList<Intrare> &intrari);

// Calls the report component RaportMonografie (nothing happens when it is not built in).
void ApeleazaMonografia(std::shared_ptr<platform::db::Recordset> intrari, const QString &tip, bool tipareste,
                        const QString &valuta, double curs, bool storno);

// The preview of a stored note, its entries read with SQL (the browser's view action).
void VizualizeazaNota(platform::db::Legatura &legatura, const QString &cheie);

}  // namespace accounting
