// Master data: agents, products and their lookup lists, clients, suppliers, the chart of
// accounts, technical sheets and fixed assets (the tables the master-data lists read).
// Every statement is IF NOT EXISTS: a group that needs the same table (production, fixed
// assets) may create it first with the same columns.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

namespace {

// Clients (Magazine) and suppliers (Furnizori) share one layout; the names differ per side.
// The column order is the card's 28-column insert.
struct NumeTert {
    const char *tabel, *cod, *denumire, *adresa, *tip, *categorie, *sold, *lp;
};

QString tabelTert(const NumeTert &n)
{
    const QString cod = QString::fromLatin1(n.cod);
    // The code travels in 12-character parameters of the document procedures.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ("
                          " %2 TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ")
               .arg(QString::fromLatin1(n.tabel), cod) +
           checkCod(cod, 12) +
           QStringLiteral(","
                          " [%1] TEXT NOT NULL,"
                          " [Din Data] TEXT ")
               .arg(QString::fromLatin1(n.denumire)) +
           checkData(QStringLiteral("[Din Data]")) +
           QStringLiteral(","
                          " [Nr de imatriculare in RC] TEXT,"
                          " [Cod Fiscal] TEXT,"
                          " [Aut Cafea] TEXT,"
                          " [Aut Alcool] TEXT,"
                          " [Aut Tigari] TEXT,"
                          " [Persoana Contact] TEXT,"
                          " Telefon TEXT,"
                          " Fax TEXT,"
                          " Sector TEXT,"
                          " Oras TEXT,"
                          " Judet TEXT,"
                          " [%1] TEXT,"
                          " [Adresa Facturare] TEXT,"
                          " [%2] TEXT COLLATE NOCASE,"
                          " [%3] TEXT COLLATE NOCASE,"
                          " Discount REAL,"
                          " %4 REAL,"
                          " [Termen De Plata] INTEGER,"
                          " DenumireBanca TEXT,"
                          " [Cont Bancar] TEXT,"
                          " Agent INTEGER,"
                          " Inactiv INTEGER NOT NULL DEFAULT 0,"
                          " Observatii TEXT NULL,"
                          " %5 TEXT,"
                          " LPS TEXT NULL"
                          ")")
               .arg(QString::fromLatin1(n.adresa), QString::fromLatin1(n.tip), QString::fromLatin1(n.categorie),
                    QString::fromLatin1(n.sold), QString::fromLatin1(n.lp));
}

}  // namespace

void masterdata(const QSqlDatabase &db)
{
    executaToate(db, {
        // Agent codes fit 16 bits (the treasury keeps them so). No check on the commissions:
        // the card lets a value over 100 through when the box is left with the mouse.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Agenti ("
                       " Agent INTEGER PRIMARY KEY CHECK (Agent BETWEEN 1 AND 32767),"
                       " [Denumire Agent] TEXT NOT NULL,"
                       " [De La] TEXT ") + checkData(QStringLiteral("[De La]")) +
            QStringLiteral(","
                           " [Telefon Serviciu] TEXT,"
                           " [Telefon Acasa] TEXT,"
                           " [Telefon Mobil] TEXT,"
                           " Adresa TEXT,"
                           " Judet TEXT,"
                           " Oras TEXT,"
                           " [Comision Vanzari] REAL,"
                           " [Comision Achizitii] REAL,"
                           " [Comision Incasari] REAL,"
                           " Inactiv INTEGER NOT NULL DEFAULT 0,"
                           " Observatii TEXT"
                           ")"),

        // The product's lookup lists; each is read by its first column.
        QStringLiteral("CREATE TABLE IF NOT EXISTS TipuriProduse ("
                       " [Tip Produs] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Fel INTEGER NOT NULL CHECK (Fel BETWEEN 0 AND 8),"
                       " Cont TEXT,"
                       " [Cont Cheltuiala] TEXT,"
                       " [Cont Venit] TEXT"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS TVA ("
                       " TVA REAL NOT NULL PRIMARY KEY,"
                       " DenumireTVA TEXT,"
                       " [Cont Tva Deductibil] TEXT"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS GrupeProdus ("
                       " [Grupa Produs] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Discount REAL NOT NULL DEFAULT 0"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS Subgrupeprodus ("
                       " [Subgrupa Produs] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " [Grupa Produs] TEXT NOT NULL COLLATE NOCASE REFERENCES GrupeProdus ([Grupa Produs])"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS UnitateVanzare ("
                       " [Unitate De Vanzare] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Cod Vamal] ("
                       " [Cod Vamal] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Descriere TEXT"
                       ")"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS CPP ("
                       " P TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Denumire TEXT"
                       ")"),

        // Column order is the card's insert. A second product with the same code is refused
        // by the key, which the card reports as a failed save.
        QStringLiteral("CREATE TABLE IF NOT EXISTS CoduriProdus ("
                       " [Cod Produs] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE ") +
            checkCod(QStringLiteral("[Cod Produs]"), 11) +
            QStringLiteral(","
                           " [Denumire Produs] TEXT NOT NULL,"
                           " [Cod Bare Articol] TEXT,"
                           " [Cod Bare Carton] TEXT,"
                           " [Cod Bare Palet] TEXT,"
                           " [Tip Produs] TEXT NOT NULL COLLATE NOCASE REFERENCES TipuriProduse ([Tip Produs]),"
                           " AC TEXT,"
                           " [Subgrupa Produs] TEXT NOT NULL COLLATE NOCASE REFERENCES Subgrupeprodus ([Subgrupa Produs]),"
                           " TVA REAL NOT NULL,"
                           " Ad TEXT,"
                           " [Pret Vanzare] REAL,"
                           " [Unitate de Vanzare] TEXT COLLATE NOCASE,"
                           " [Bucati La Bax] REAL,"
                           " [Cod Vamal] TEXT COLLATE NOCASE,"
                           " P TEXT COLLATE NOCASE,"
                           " Inactiv INTEGER NOT NULL DEFAULT 0"
                           ")"),

        // Monthly stock figures per product, depot and period (13 = after December).
        QStringLiteral("CREATE TABLE IF NOT EXISTS StatisticaProduse ("
                       " [Cod Produs] TEXT NOT NULL COLLATE NOCASE,"
                       " Luna INTEGER NOT NULL CHECK (Luna BETWEEN 1 AND 13),"
                       " IdDepozit INTEGER NOT NULL,"
                       " [SI Luna Cantitativ] REAL,"
                       " [Stoc Cantitativ] REAL,"
                       " PretDescarcare REAL,"
                       " Pump REAL,"
                       " PRIMARY KEY ([Cod Produs], IdDepozit, Luna)"
                       ")"),

        // Partner types and categories: lookups read their first column.
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Tip Client] ("
                       " [Tip Client] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Descriere TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Tip Furnizor] ("
                       " [Tip Furnizor] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Descriere TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Categorie Client] ("
                       " [Categorie Client] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Cont TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS [Categorie Furnizor] ("
                       " [Categorie Furnizor] TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Cont TEXT)"),
        tabelTert({"Magazine", "Magazin", "Denumire Magazin", "Adresa Livrare", "Tip Client", "Categorie Client",
                   "Credit", "Lp"}),
        tabelTert({"Furnizori", "Furnizor", "Denumire Furnizor", "Adresa Incarcare", "Tip Furnizor",
                   "Categorie Furnizor", "Debit", "LP"}),

        // The chart of accounts: the groups have no Inactiv column, so the list's unqualified
        // "Inactiv = 0" can only mean the account's.
        QStringLiteral("CREATE TABLE IF NOT EXISTS zContaGrupa ("
                       " Grupa TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, Denumire TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS zContaSubGrupa ("
                       " SubGrupa TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Grupa TEXT NOT NULL COLLATE NOCASE REFERENCES zContaGrupa (Grupa),"
                       " Denumire TEXT)"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS zConta_Plan ("
                       " Cont TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " [Titlu Cont] TEXT NOT NULL,"
                       " Observatii TEXT,"
                       " Inactiv INTEGER NOT NULL DEFAULT 0,"
                       " Data TEXT ") + checkData(QStringLiteral("Data")) +
            QStringLiteral(","
                           " SubGrupa TEXT NOT NULL COLLATE NOCASE REFERENCES zContaSubGrupa (SubGrupa)"
                           ")"),

        // Technical sheets (one per product) and their lines, which the list shows and the
        // server explodes (fisatdetaliat).
        QStringLiteral("CREATE TABLE IF NOT EXISTS pFT ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " Denumire TEXT,"
                       " Cantitate REAL NOT NULL CHECK (Cantitate <> 0),"
                       " Pret REAL,"
                       " Dep INTEGER,"
                       " Intocmit TEXT,"
                       " Inactiv INTEGER NOT NULL DEFAULT 0"
                       ")"),
        tabelLiniiFisa(QStringLiteral("pLFT")),

        // Fixed assets, in the order of the asset card's insert.
        QStringLiteral("CREATE TABLE IF NOT EXISTS mf_Coduri ("
                       " Cod TEXT NOT NULL PRIMARY KEY COLLATE NOCASE,"
                       " NrInventar TEXT, Descriere TEXT, TipMF TEXT, Grupa TEXT COLLATE NOCASE, Ani REAL,"
                       " DataInt TEXT ") + checkData(QStringLiteral("DataInt")) +
            QStringLiteral(", DataA TEXT ") + checkData(QStringLiteral("DataA")) +
            QStringLiteral(", VA REAL, VI REAL, Invoice TEXT, Furnizor TEXT, TipAmo TEXT, Stare TEXT,"
                           " Sectie TEXT COLLATE NOCASE, ContA TEXT COLLATE NOCASE, ContAm TEXT COLLATE NOCASE,"
                           " ContC TEXT COLLATE NOCASE, ContR TEXT COLLATE NOCASE, Functionare REAL,"
                           " LastClose TEXT ") + checkData(QStringLiteral("LastClose")) +
            QStringLiteral(")"),

        // The lists and lookups read these in name order (ties by the key): the index hands
        // the rows over in that order, so the first page needs no sort of the whole table.
        QStringLiteral("CREATE INDEX IF NOT EXISTS Agenti_Denumire ON Agenti ([Denumire Agent], Agent)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS CoduriProdus_Denumire ON CoduriProdus ([Denumire Produs], [Cod Produs])"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Magazine_Denumire ON Magazine ([Denumire Magazin], Magazin)"),
        QStringLiteral("CREATE INDEX IF NOT EXISTS Furnizori_Denumire ON Furnizori ([Denumire Furnizor], Furnizor)"),
    });
}

}  // namespace server::schema
