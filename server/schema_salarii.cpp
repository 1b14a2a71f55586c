// Group 14, payroll and personnel: the employees and their dependants, the monthly payroll
// rows, the validation state per month and work group, and the piece-work records the
// calculation checks (created here when the accounting group has not brought them yet).
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

void salarii(const QSqlDatabase &db)
{
    // The texts the calculation copies into sal_sal are never NULL: the payroll window's
    // filters match them with LIKE, and a NULL would hide the row from every filter.
    QString textePersonal;
    for (const char *c : {"Nume", "Prenume"})
        textePersonal += QStringLiteral(", %1 TEXT NOT NULL DEFAULT ''").arg(QLatin1String(c));
    executaToate(db, {
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_pers ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") + checkCod(QStringLiteral("Cod"), 50) +
            textePersonal +
            QStringLiteral(", DataNasterii TEXT ") + checkData(QStringLiteral("DataNasterii")) +
            QStringLiteral(", CNP TEXT, BIS TEXT, BINumar TEXT, Eliberat TEXT"
                           ", LaData TEXT ") + checkData(QStringLiteral("LaData")) +
            QStringLiteral(", Strada TEXT, Nr TEXT, Bloc TEXT, Scara TEXT, Etaj TEXT, Ap TEXT, Sector TEXT"
                           ", Localitate TEXT NOT NULL DEFAULT '', Telefon TEXT, Observatii TEXT"
                           ", Departament TEXT NOT NULL DEFAULT '', Functie TEXT NOT NULL DEFAULT ''"
                           ", GrupaMunca TEXT NOT NULL DEFAULT '' COLLATE NOCASE"
                           ", Meserie TEXT NOT NULL DEFAULT '', Studii TEXT, Tip TEXT NOT NULL DEFAULT ''"
                           ", DataAngajarii TEXT ") + checkData(QStringLiteral("DataAngajarii")) +
            QStringLiteral(", Salariu REAL NOT NULL DEFAULT 0, Valuta TEXT, Timp REAL NOT NULL DEFAULT 0"
                           ", Invaliditate INTEGER NOT NULL DEFAULT 0, Inactiv INTEGER NOT NULL DEFAULT 0"
                           ", DataPrimeiAngajari TEXT ") + checkData(QStringLiteral("DataPrimeiAngajari")) +
            QStringLiteral(", NrContract TEXT, DataC TEXT ") + checkData(QStringLiteral("DataC")) +
            QStringLiteral(", Durata REAL NOT NULL DEFAULT 0, Banca TEXT, Sucursala TEXT, CodCard TEXT, Cont TEXT"
                           ", Sex INTEGER NOT NULL DEFAULT 0)"),
        // Dependants go with their employee.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_intretinere ("
                       " idPers INTEGER PRIMARY KEY,"
                       " Nume TEXT, Prenume TEXT, CNP TEXT, Calitate TEXT,"
                       " Invaliditate INTEGER NOT NULL DEFAULT 0,"
                       " Cod TEXT NOT NULL COLLATE NOCASE REFERENCES sal_pers (Cod) ON DELETE CASCADE ON UPDATE CASCADE)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sal_intretinere_Cod ON sal_intretinere (Cod)"),
        // One row per employee and month; the computed gross, net and rest are the query's. The
        // amounts may be NULL (a row written from outside): the query then leaves the row's
        // computed cells empty rather than count a made-up 0.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_sal ("
                       " IdSal INTEGER PRIMARY KEY, Luna TEXT NOT NULL DEFAULT '',"
                       " Cod TEXT NOT NULL DEFAULT '' COLLATE NOCASE, Nume TEXT NOT NULL DEFAULT '', Prenume TEXT NOT NULL DEFAULT '',"
                       " OreLucrate REAL DEFAULT 0, OreS REAL DEFAULT 0, OreN REAL DEFAULT 0,"
                       " ZileCO REAL DEFAULT 0, ZileCM REAL DEFAULT 0, ZILECIC REAL DEFAULT 0,"
                       " AbsenteM REAL DEFAULT 0, AbsenteN REAL DEFAULT 0,"
                       " SI REAL DEFAULT 0, SalariuRealizat REAL DEFAULT 0, SN REAL DEFAULT 0,"
                       " SOS REAL DEFAULT 0, SV REAL DEFAULT 0, AlteSporuri REAL DEFAULT 0,"
                       " Stimulente REAL DEFAULT 0, IndCO REAL DEFAULT 0, IndCMF REAL DEFAULT 0,"
                       " INDCMS REAL DEFAULT 0, INDCIC REAL DEFAULT 0,"
                       " CASS REAL DEFAULT 0, SOM REAL DEFAULT 0, PENS REAL DEFAULT 0,"
                       " P REAL DEFAULT 0, DPB REAL DEFAULT 0, CP REAL DEFAULT 0,"
                       " DSUP REAL DEFAULT 0, Impozit REAL DEFAULT 0, AVANS REAL DEFAULT 0,"
                       " Retineri REAL DEFAULT 0, ContR TEXT COLLATE NOCASE, Garantii REAL DEFAULT 0,"
                       " ContG TEXT COLLATE NOCASE, Obs TEXT,"
                       " TipContract TEXT NOT NULL DEFAULT '', Localitatea TEXT NOT NULL DEFAULT '',"
                       " Functie TEXT NOT NULL DEFAULT '', Meserie TEXT NOT NULL DEFAULT '',"
                       " Departament TEXT NOT NULL DEFAULT '', GrupaMunca TEXT NOT NULL DEFAULT '' COLLATE NOCASE,"
                       " T INTEGER NOT NULL CHECK (T BETWEEN 1 AND 12),"
                       " UNIQUE (T, Cod))"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS sal_sal_Lista ON sal_sal (T, Nume, Prenume)"),
        // Validation state per month and work group.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_para ("
                       " T INTEGER NOT NULL CHECK (T BETWEEN 1 AND 12), Luna TEXT,"
                       " Grupa TEXT NOT NULL DEFAULT '' COLLATE NOCASE, V INTEGER NOT NULL DEFAULT 0,"
                       " PRIMARY KEY (T, Grupa))"),
        // Piece-work records: an unvalidated one in a month stops its calculation.
        QStringLiteral("CREATE TABLE IF NOT EXISTS sal_acord ("
                       " IDA INTEGER PRIMARY KEY, Data TEXT ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(", Comanda TEXT COLLATE NOCASE, Cant REAL, Marca TEXT COLLATE NOCASE,"
                           " Cod TEXT COLLATE NOCASE, V INTEGER NOT NULL DEFAULT 0)"),
        // The piece-work list goes by date (then order, employee, work code): read by date through
        // the date column's sort index (date, key), its first page waits only for one day's
        // records to be put in order, not for every record. An index on the date alone only cost
        // every save one more write.
        QStringLiteral("DROP INDEX IF EXISTS sal_acord_Data"),
        // The piece-work list's header click on the order's product reads the products in order
        // (pC's sort index) and each product's orders' records through this one.
        QStringLiteral("CREATE INDEX IF NOT EXISTS sal_acord_Comanda ON sal_acord (Comanda, IDA)"),
    });
    // The payroll window's header-click sorts: every column of its list, the computed gross, net
    // and rest by the same expressions its select computes, the note by its first 500 characters
    // as the list orders it (an entry of the whole note, up to 1,111 characters of up to 4 bytes,
    // would be over PostgreSQL's limit for an index entry, and the note refused). Ties by month,
    // then IdSal; read backwards for a descending sort, and for one month's list with the other
    // months passed over in the index.
    executaToate(db, indexuriSortare(QStringLiteral("sal_sal"), QStringLiteral("sal_sal"), {}, QStringLiteral("T, IdSal"),
                                     {{"Luna", "Luna"},
                                      {"Cod", "Cod"},
                                      {"Nume", "Nume"},
                                      {"Prenume", "Prenume"},
                                      {"OreLucrate", "OreLucrate"},
                                      {"OreS", "OreS"},
                                      {"OreN", "OreN"},
                                      {"ZileCO", "ZileCO"},
                                      {"ZileCM", "ZileCM"},
                                      {"ZILECIC", "ZILECIC"},
                                      {"AbsenteM", "AbsenteM"},
                                      {"AbsenteN", "AbsenteN"},
                                      {"SI", "SI"},
                                      {"SalariuRealizat", "SalariuRealizat"},
                                      {"SN", "SN"},
                                      {"SOS", "SOS"},
                                      {"SV", "SV"},
                                      {"AlteSporuri", "AlteSporuri"},
                                      {"Stimulente", "Stimulente"},
                                      {"IndCO", "IndCO"},
                                      {"IndCMF", "IndCMF"},
                                      {"INDCMS", "INDCMS"},
                                      {"INDCIC", "INDCIC"},
                                      {"SB", "(SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS)"},
                                      {"CASS", "CASS"},
                                      {"SOM", "SOM"},
                                      {"PENS", "PENS"},
                                      {"P", "P"},
                                      {"DPB", "DPB"},
                                      {"CP", "CP"},
                                      {"DSUP", "DSUP"},
                                      {"Impozit", "Impozit"},
                                      {"SNnet", "(SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS"
                                                " - SOM - CASS - PENS - P - Impozit + INDCIC)"},
                                      {"AVANS", "AVANS"},
                                      {"Rest", "(SalariuRealizat + SN + SOS + SV + AlteSporuri + Stimulente + IndCO + IndCMF + INDCMS"
                                               " - SOM - CASS - PENS - P - Impozit + INDCIC - AVANS - Retineri - Garantii)"},
                                      {"Retineri", "Retineri"},
                                      {"ContR", "ContR"},
                                      {"Garantii", "Garantii"},
                                      {"ContG", "ContG"},
                                      {"ObsInceput", "substr(Obs, 1, 500)"},
                                      {"TipContract", "TipContract"},
                                      {"Localitatea", "Localitatea"},
                                      {"Functie", "Functie"},
                                      {"Meserie", "Meserie"},
                                      {"Departament", "Departament"},
                                      {"GrupaMunca", "GrupaMunca"}}));
    // It replaces the index of the whole note.
    executaToate(db, {QStringLiteral("DROP INDEX IF EXISTS sal_sal_Sort_Obs")});
    // The piece-work list's header-click sorts on its own columns.
    executaToate(db, indexuriSortare(QStringLiteral("sal_acord"), QStringLiteral("sal_acord"), {}, QStringLiteral("IDA"),
                                     {{"Data", "Data", true},
                                      {"Cant", "Cant"},
                                      {"Marca", "Marca", true},
                                      {"Cod", "Cod", true},
                                      {"V", "V", true}}));
}

}  // namespace server::schema
