/*
 * Holds the menu's option tree and the layout of its columns as two constant tables, and answers
 * lookups on them by code. The first lookup turns both tables into one index, which is then only
 * read for the rest of the run. A code spells the path down the tree, one digit a level, so
 * dropping its last digit gives the parent; the grouping into levels and the level count rest on
 * that. To open a column, frmBackground asks for the parent's place and its options, then tags
 * each control with the parent code plus the option's position.
 */
#include "menu/optiuni.h"

#include <QHash>

namespace menu {

namespace {

// One row of the option tree. Rows of the same level must stand in the order of their last digit,
// from 1 without gaps: AfiseazaMeniul builds the tag from the position, so with "133" listed
// before "132" the text of one would run the code of the other.
struct RandOptiune {
    // One digit a level also limits a level to nine options, as "21" to "29" already are.
    const char *cod;
    // Empty for "3311" alone, whose caption ConstruiesteMeniul takes from textCalculStocuri when
    // the column is built.
    const char *text;
    // Must agree with the column table: a parent marked true without a column there opens nothing,
    // and options placed under a leaf are never shown, since DeschideOptiunea looks at this flag
    // first.
    bool subMeniu;
};

constexpr bool S = true;    // opens a submenu
constexpr bool F = false;   // a leaf, run by the dispatcher

// The whole tree, section by section in the order of the section buttons.
const RandOptiune Arbore[] = {
    // Contabilitate
    {"71", "Plan Conturi", F}, {"72", "Documente Furnizori", S}, {"73", "Documente Clienti", S},
    {"74", "Alte Inregistrari Contabile", F}, {"75", "Mijloace Fixe", F}, {"76", "Salarii", S},
    {"721", "Facturi Diverse", F}, {"722", "Plati Diverse", F},
    {"731", "Facturi Diverse", F}, {"732", "Incasari Diverse", F},
    {"761", "Personal", F}, {"762", "Calcul Salarii", F}, {"763", "Salarii Acord", F},
    // Gestiune
    {"11", "Terti", S}, {"12", "Articole", S}, {"13", "Documente furnizori", S}, {"14", "Documente clienti", S},
    {"15", "Operatiuni speciale stocuri", S}, {"16", "Operatiuni speciale terti", S},
    {"111", "Furnizori", F}, {"112", "Clienti", F}, {"113", "Agenti", F},
    {"121", "Articole", F}, {"122", "Liste preturi", F}, {"123", "Fise Tehnologice", F},
    {"131", "Comenzi", F}, {"132", "Avize", S}, {"133", "Facturi", S}, {"134", "NIR", F},
    {"135", "Previziuni plati", F}, {"136", "Plati", F},
    {"1321", "Avize Furnizori", F}, {"1322", "Avize Consignatie", F},
    {"1331", "Facturi Lei", F}, {"1332", "Facturi Valuta", F}, {"1333", "Facturi Consignatie", F},
    {"1334", "Achizitii Rate", F}, {"1335", "Cheltuieli Avans", F}, {"1336", "Facturi Import", F},
    {"1337", "Import Temporar", F},
    {"141", "Comenzi", F}, {"142", "Avize", S}, {"143", "Facturi", S}, {"144", "Previziuni incasari", F},
    {"145", "Incasari", F},
    {"1421", "Avize Clienti", F}, {"1422", "Avize Custodie", F},
    {"1431", "Facturi Lei", F}, {"1432", "Facturi Valuta", F}, {"1433", "Facturi Custodie", F},
    {"1434", "Vanzari Rate", F}, {"1435", "Venituri Avans", F}, {"1436", "Facturi Export", F},
    {"1437", "Export Temporar", F},
    {"151", "Inventar", F}, {"152", "Transfer intre depozite", F}, {"153", "Alte intrari", F},
    {"154", "Alte iesiri", F}, {"155", "Comenzi Productie", F}, {"156", "Note De Productie", F},
    {"161", "Corectie sold clienti", F}, {"162", "Corectie sold furnizori", F},
    // Raportari
    {"21", "Contabilitate", S}, {"22", "Stocuri", S}, {"23", "Clienti", S}, {"24", "Furnizori", S},
    {"25", "Alte operatii", S}, {"26", "Trezorerie", S}, {"27", "Productie", S}, {"28", "Centre Venit/Cost", S},
    {"29", "Generator Rapoarte", F},
    {"211", "Fisa Cont", F}, {"212", "Balanta", F}, {"213", "Carte mare sah", F}, {"214", "Registru Jurnal", S},
    {"215", "Mijloace Fixe", S}, {"216", "Salarii", S}, {"217", "Decont TVA", F}, {"218", "Bilant", F},
    {"219", "Cont Profit Pierdere", F},
    {"2141", "Registru Jurnal", F}, {"2142", "Registru Jurnal Sintetic", F},
    {"2151", "Lista Mijloace Fixe", F}, {"2152", "Inventar", F}, {"2153", "Plan de Amortizare", F},
    {"2154", "Tranzactii", F},
    {"2161", "Lista Impozitar", F}, {"2162", "Persoane in Intretinere", F}, {"2163", "Lista Salariati", F},
    {"2164", "Fluturasi", F}, {"2165", "Stat de Plata", F},
    {"221", "Lista Articole", F}, {"222", "Oferta Produse", F}, {"223", "Cartela Produs", F},
    {"224", "Stoc curent", F}, {"225", "Stoc curent grupari", F}, {"226", "Stoc la data", F},
    {"231", "Balante", S}, {"232", "Cartela client", F}, {"233", "Facturi Export", F},
    {"234", "Raport vanzari", F}, {"235", "Vanzari detaliate", F}, {"236", "Profit Produse", F},
    {"237", "Exigibilitate Venituri", F}, {"238", "Comenzi clienti", F}, {"239", "Lista clienti", F},
    {"2311", "Balanta Sumara", F}, {"2312", "Balanta Detaliata", F}, {"2313", "Facturi Restante", F},
    {"2314", "Expirare Solduri", F}, {"2315", "Expirare Solduri Total", F},
    {"241", "Balante", S}, {"242", "Cartela furnizor", F}, {"243", "Facturi import", F},
    {"244", "Raport achizitii", F}, {"245", "Raport NIR-uri", F}, {"246", "Raport Consignatie", F},
    {"247", "Exigibilitate Cheltuieli", F}, {"248", "Comenzi Furnizori", F}, {"249", "Lista Furnizori", F},
    {"2411", "Balanta Sumara", F}, {"2412", "Balanta Detaliata", F}, {"2413", "Facturi Restante", F},
    {"2414", "Expirare Solduri", F}, {"2415", "Expirare Solduri Total", F},
    {"251", "Inventar", F}, {"252", "Transfer depozite", F}, {"253", "Alte intrari", F}, {"254", "Alte iesiri", F},
    {"255", "Corectii clienti", F}, {"256", "Corectii furnizori", F},
    {"261", "Registru Casa", F}, {"262", "Registru Banca", F}, {"263", "Raport Incasari", F},
    {"264", "Raport Plati", F},
    {"271", "Productie Realizata", F}, {"272", "Capacitati Productie", F}, {"273", "Structura Comenzi", F},
    {"274", "Costuri Capacitati", F}, {"275", "Urmarire Comenzi", F},
    {"281", "Repartizare Venituri/Cheltuieli", F}, {"282", "Verificare Repartizari", F},
    // Operatiuni Speciale
    {"31", "Validare", F}, {"32", "Transfer in contabilitate", F}, {"33", "Inchidere luna", S},
    {"34", "Recalculeaza diferente curs", F}, {"35", "Recalculeaza stocuri", S},
    {"331", "Contabilitatea Stocurilor", S}, {"332", "Jurnale", S}, {"333", "Inchidere TVA", F},
    {"334", "Cont Profit - Pierdere", F},
    {"3311", "", F}, {"3312", "Raport Descarcare", F}, {"3313", "Balanta Stocuri", F},
    {"3321", "Jurnal cumparari", F}, {"3322", "Jurnal vanzari", F},
    {"351", "Recalculare stocuri temporare", F}, {"352", "Recalculare stocuri", F},
    // Configurare
    {"41", "Parametri Societate", F}, {"42", "Contabilitate", S}, {"43", "Gestiune", S},
    {"44", "Centre Venit/Cost", S}, {"45", "Bugete", F},
    {"421", "Inregistrari contabile", F}, {"422", "Grupe Mijloace Fixe", F}, {"423", "Locatii Mijloace Fixe", F},
    {"424", "Configurare Salarii", F}, {"425", "Norme De Productie", F},
    {"431", "Financiar", S}, {"432", "Articole", S}, {"433", "Terti", S}, {"434", "Documente", S},
    {"4311", "Banci", F}, {"4312", "Casierii", F}, {"4313", "Incasari", F}, {"4314", "Plati", F},
    {"4321", "Tipuri produs", F}, {"4322", "Rata TVA", F}, {"4323", "Grupa produs", F},
    {"4324", "Subgrupa produs", F}, {"4325", "Unitate vanzare", F}, {"4326", "Depozite", F},
    {"4327", "Coduri vamale", F}, {"4328", "Producatori", F},
    {"4331", "Tip client", F}, {"4332", "Categorie client", F}, {"4333", "Tip furnizor", F},
    {"4334", "Categorie furnizor", F}, {"4335", "Angajati", F},
    {"4341", "Documente fiscale iesire gestiune", F}, {"4342", "Alte documente intrare", F},
    {"4343", "Alte documente iesire", F}, {"4344", "Documente de Transfer", F},
    {"4345", "Documente Corectie Terti", F},
    {"441", "Grupe Centre", F}, {"442", "Centre Venit/Cost", F}, {"443", "Centre De Productie", F},
    // Utilitare
    {"51", "Utilitati (F2)", F}, {"52", "Schimbarea societatii", F},
};

using L = LocColoana;

// Place of the column that opens from one parent, in twips. The last three fields count only for
// the kind of place that uses them and are 0 otherwise.
struct RandColoana {
    const char *parinte;
    int latime;
    LocColoana loc;
    // Read only for SubButon; 0 is also a real button (section "7"), so loc has to be looked at
    // first.
    int butonSectiune;
    // Subtracted from the button's left edge, so a positive value moves the column left.
    int deplasare;
    // Index of a loaded option control, not a digit of the code; the column takes its top from
    // that control.
    int randAncora;
};

// A section's first level, hung under its button; the parent code is a single digit.
constexpr RandColoana Sectiune(const char *p, int latime, int buton, int deplasare = 0) {
    return {p, latime, L::SubButon, buton, deplasare, 0};
}
// Starts at the right edge of the parent option: "72" opens 3000 twips right of its parent's left
// edge, the width of column "7".
constexpr RandColoana Dreapta(const char *p, int latime) { return {p, latime, L::Dreapta, 0, 0, 0}; }
// Starts its own width left of the parent, so the two edges meet: "33" opens 3400 twips left of
// its parent's left edge.
constexpr RandColoana Stanga(const char *p, int latime) { return {p, latime, L::Stanga, 0, 0, 0}; }
// Stands right of control 7, level with control rand. "1" has six options in controls 1 to 6, so
// an open second level starts at 7; "132" with rand 4 lines up with "14". Adding or removing a
// first-level option of "1" shifts these numbers and the 7 in AsazaLaAncora.
constexpr RandColoana Ancora(const char *p, int latime, int rand) { return {p, latime, L::Ancora, 0, 0, rand}; }

// The column of each parent: width and place.
constexpr RandColoana Coloane[] = {
    Sectiune("7", 3000, 0),
    Dreapta("72", 2000), Dreapta("73", 2000), Dreapta("76", 2500),
    Sectiune("1", 3500, 1),
    Dreapta("11", 1200), Dreapta("12", 2200), Dreapta("13", 2000),
    Ancora("132", 2000, 4), Ancora("133", 2200, 5),
    Dreapta("14", 2100),
    Ancora("142", 2000, 5), Ancora("143", 2000, 6),
    Dreapta("15", 2800), Dreapta("16", 3000),
    Sectiune("2", 2600, 2),
    Dreapta("21", 2500), Dreapta("214", 3000), Dreapta("215", 2200), Dreapta("216", 2800),
    Dreapta("22", 2500), Dreapta("23", 2500), Dreapta("231", 2500), Dreapta("24", 2500),
    Dreapta("241", 2500), Dreapta("25", 2400), Dreapta("26", 2400), Dreapta("27", 2500),
    Dreapta("28", 3500),
    Sectiune("3", 3300, 3),
    Stanga("33", 3400), Stanga("331", 2500), Stanga("332", 2200), Stanga("35", 3500),
    Sectiune("4", 2800, 4),
    Stanga("42", 3000), Stanga("43", 2500), Stanga("431", 1200), Stanga("432", 1900),
    Stanga("433", 2050), Stanga("434", 4000), Stanga("44", 2500),
    // The utilities stand 1500 twips left of their button, the last on the row.
    Sectiune("5", 3400, 5, 1500),
};

// Both tables in lookup form; the two lists keep the table order.
struct Index {
    QList<Optiune> optiuni;
    QList<Coloana> coloane;
    QHash<QString, QList<Optiune>> copii;   // parent code -> its options in order
    // Parent code -> position in coloane. A position stays right while the list grows and
    // reallocates, where a pointer would not.
    QHash<QString, int> coloanaDupaCod;
};

// Built on the first call and never changed after, so references and pointers into it stay good
// until the program ends.
const Index &arbore() {
    static const Index idx = [] {
        Index i;
        for (const RandOptiune &r : Arbore) {
            // Latin-1 reads one byte as one character, so a text with UTF-8 diacritics would come
            // out garbled.
            Optiune o{QString::fromLatin1(r.cod), QString::fromLatin1(r.text), r.subMeniu};
            // "1321" goes under "132" and "71" under "7"; the first option of a parent creates its
            // list.
            i.copii[o.cod.left(o.cod.size() - 1)].append(o);
            i.optiuni.append(o);
        }
        for (const RandColoana &r : Coloane) {
            Coloana c{QString::fromLatin1(r.parinte), r.latime, r.loc, r.butonSectiune, r.deplasare, r.randAncora};
            // The size before the append is the position the column is about to take, so this line
            // must come before the append.
            i.coloanaDupaCod.insert(c.parinte, int(i.coloane.size()));
            i.coloane.append(c);
        }
        return i;
    }();
    return idx;
}

}  // namespace

// In table order, sections following each other as their buttons do.
const QList<Optiune> &toateOptiunile() { return arbore().optiuni; }
const QList<Coloana> &toateColoanele() { return arbore().coloane; }

// Null for a leaf or an unknown code, which is how AfiseazaMeniul knows there is nothing to open.
// The pointer belongs to the index; the caller must not delete it.
const Coloana *coloana(const QString &parinte) {
    const auto it = arbore().coloanaDupaCod.constFind(parinte);
    return it == arbore().coloanaDupaCod.constEnd() ? nullptr : &arbore().coloane[*it];
}

// An empty list for a leaf or an unknown code.
QList<Optiune> optiuniNivel(const QString &parinte) { return arbore().copii.value(parinte); }

// Counts the option's own level, itself included, not its submenu: "72" gives 6, the options under
// "7". The keys wrap with it: Down on "76" in control 6 goes to 6 - 6 + 1 = 1. The pointer finds
// the first control after the level with it: "72" in control 2 gives 2 - 2 + 6 + 1 = 7.
int NumarOptiuniNivel(const QString &cod) {
    if (cod.isEmpty())
        return 0;
    // Only the parent is looked up, so an unlisted "139" still gives the 6 of "13"; a section code
    // gives 0, as no option has a one-digit code.
    return int(arbore().copii.value(cod.left(cod.size() - 1)).size());
}

// Caption of option "3311". The match is exact, case included; with another value, or before one
// is set, the option appears without text.
QString textCalculStocuri(const QString &tipGestiune) {
    if (tipGestiune == QLatin1String("FIFO"))
        return QStringLiteral("Calcul FIFO");
    if (tipGestiune == QLatin1String("LIFO"))
        return QStringLiteral("Calcul LIFO");
    if (tipGestiune == QLatin1String("CUMP"))
        return QStringLiteral("Calcul C.M.P");
    return QString();
}

}  // namespace menu
