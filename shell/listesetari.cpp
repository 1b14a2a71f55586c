/*
 * Describes each settings list as data: its table, key column, other columns, and the places
 * elsewhere that hold its key. Small builders make the columns and the descriptors, and the whole
 * set is built once, on the first call of listeSetari. A list is then found by its name, and
 * callers get a reference or pointer into that one shared, constant set. Several lists may stand
 * on the same table, told apart by a filter column and value.
 */
#include "shell/listesetari.h"

namespace shell {


namespace {

// Texts take 50 characters; keys 30, the length of the card boxes that look them up.
constexpr int LungimeText = 50;
constexpr int LungimeCheie = 30;

// Only text columns are given a length here; integer and real ones leave that member at its
// default. A column that needs more room passes its own, as CaleProgram does with 255.
ColoanaSetare text(const char *nume, const char *eticheta, bool obligatorie = false, int lungime = LungimeText)
{
    return {QLatin1String(nume), QLatin1String(eticheta), FelColoana::Text, obligatorie, lungime};
}
ColoanaSetare intreg(const char *nume, const char *eticheta, bool obligatorie = false)
{
    return {QLatin1String(nume), QLatin1String(eticheta), FelColoana::Intreg, obligatorie};
}
ColoanaSetare real(const char *nume, const char *eticheta, bool obligatorie = false)
{
    return {QLatin1String(nume), QLatin1String(eticheta), FelColoana::Real, obligatorie};
}

// The key rules are set here, whatever the column builder said: text("Cod", "Cod") comes in
// optional with length 50 and is stored as required with length 30. Bounds already set on the key
// are kept.
ListaSetari lista(const char *nume, const char *tabel, ColoanaSetare cheie, QList<ColoanaSetare> coloane,
                  QList<FolosireCheie> folosiri = {}, bool automata = false)
{
    ListaSetari l;
    l.numeLista = QLatin1String(nume);
    l.tabel = QLatin1String(tabel);
    l.cheie = cheie;
    if (l.cheie.fel == FelColoana::Text)
        l.cheie.lungime = LungimeCheie;
    // An automatic key is not demanded from the user; any other key is, even though the calls
    // below never mark it so.
    l.cheie.obligatorie = !automata;
    l.cheieAutomata = automata;
    l.coloane = std::move(coloane);
    l.folosiri = std::move(folosiri);
    return l;
}

// A table and column where the list's key is stored. Names with spaces carry their square brackets
// in the text itself, so they must be written here exactly as the SQL needs them.
FolosireCheie in(const char *tabel, const char *coloana)
{
    return {QLatin1String(tabel), QLatin1String(coloana)};
}

// The three document type lists share one table, key and set of columns, and differ only in name
// and in the value of Ec. With ec = 3, for example, the descriptor stands for the rows whose Ec is
// 3.
ListaSetari tipuriBon(const char *nume, int ec)
{
    ListaSetari l = lista(nume, "TipuriBonConsum", intreg("NumarBonConsum", "Numar"),
                          {text("Descriere", "Descriere", true), text("[Forma Tiparire]", "Forma tiparire"),
                           text("Cont", "Cont")},
                          {in("CapBonConsum", "[Tip Bon Consum]"), in("CapTransF", "TipTransfer")}, true);
    // The filter is set after the call because lista has no parameter for it; the value here is a
    // number, while the delivery-note series filter on a text.
    l.coloanaFiltru = QStringLiteral("Ec");
    l.valoareFiltru = ec;
    return l;
}

}  // namespace

// The order of the entries is the order of insertion below. The local static is initialised once
// even when threads call together, and nothing changes it afterwards, so addresses of its elements
// stay good while the program runs.
const QList<ListaSetari> &listeSetari()
{
    static const QList<ListaSetari> liste = [] {
        QList<ListaSetari> l;
        l << lista("Parametrii societate", "Parametri", text("Nume", "Parametru"), {text("Valoare", "Valoare")});
        l << lista("Grupe Amortizari", "mf_Grupe", text("Cod", "Cod"),
                   {text("Descriere", "Descriere"), real("Amortizare", "Ani amortizare")}, {in("mf_Coduri", "Grupa")});
        l << lista("Locatii", "mf_SECTII", text("Sectie", "Sectie"), {text("Descriere", "Descriere")},
                   {in("mf_Coduri", "Sectie")});
        // The key is the whole row here: there are no other columns to fill in.
        l << lista("Salarii", "sal_grupe", text("Grupe", "Grupa"), {});
        l << lista("Norme Productie", "Sal_AcordCod", text("Cod", "Cod"), {text("Descriere", "Descriere")});
        // A key may be used in several places; a bank's code is held by both payments and
        // receipts, and each is named.
        l << lista("Banci", "Banci", intreg("[Cod Banca]", "Cod banca"),
                   {text("Descriere", "Descriere", true), text("Cont", "Cont")},
                   {in("CapPlati", "Banca"), in("CapIncasari", "Banca")});
        l << lista("Casierii", "Casierii", intreg("[Cod Casierie]", "Cod casierie"),
                   {text("[Denumire Casierie]", "Denumire", true), text("Casier", "Casier"),
                    text("CaleProgram", "Cale program", false, 255), text("NumeProgram", "Nume program")},
                   {in("SeriiDocumente", "Casierie")});
        l << lista("Incasari", "AlteIncasari", text("Cod", "Cod"),
                   {text("Descriere", "Descriere", true), text("Cont", "Cont")});
        l << lista("Plati", "AltePlati", text("Cod", "Cod"),
                   {text("Descriere", "Descriere", true), text("Cont", "Cont")});
        l << lista("Tipuri de produse", "TipuriProduse", text("[Tip Produs]", "Tip produs"),
                   {intreg("Fel", "Fel", true), text("Cont", "Cont"), text("[Cont Cheltuiala]", "Cont cheltuiala"),
                    text("[Cont Venit]", "Cont venit")},
                   {in("CoduriProdus", "[Tip Produs]")});
        // The key is itself the rate, a real number. Its bounds must be set before the call, since
        // lista takes the column by value and later changes to this variable would not reach the
        // stored key.
        ColoanaSetare cotaTva = real("TVA", "Cota TVA");
        cotaTva.minim = 0;   // a rate is a per cent of the price
        cotaTva.maxim = 100;
        l << lista("Rate TVA", "TVA", cotaTva,
                   {text("DenumireTVA", "Denumire"), text("[Cont Tva Deductibil]", "Cont TVA deductibil")},
                   {in("CoduriProdus", "TVA")});
        l << lista("Grupe de produse", "GrupeProdus", text("[Grupa Produs]", "Grupa"), {real("Discount", "Discount")},
                   {in("Subgrupeprodus", "[Grupa Produs]")});
        // The middle link of a chain: its required group column is the very one the product groups
        // name as a use of their key, and its own key is used in turn by CoduriProdus.
        l << lista("Subgrupe de produse", "Subgrupeprodus", text("[Subgrupa Produs]", "Subgrupa"),
                   {text("[Grupa Produs]", "Grupa", true)}, {in("CoduriProdus", "[Subgrupa Produs]")});
        l << lista("Unitati de vinzare", "UnitateVanzare", text("[Unitate De Vanzare]", "Unitate"), {},
                   {in("CoduriProdus", "[Unitate de Vanzare]")});
        {
            // Built in a local first, because the depozite mark has no parameter in lista and must
            // be set before the descriptor is copied into the list.
            ListaSetari d = lista("Depozite", "Depozite", intreg("Depozit", "Depozit"),
                                  {text("[Denumire Depozit]", "Denumire", true), text("AdresaDepozitului", "Adresa"),
                                   text("Gestionar", "Gestionar"), intreg("Custodie", "Custodie")});
            d.depozite = true;
            l << d;
        }
        // Table and key column bear the same name here, as in the client and supplier types and
        // categories below.
        l << lista("Coduri vamale", "[Cod Vamal]", text("[Cod Vamal]", "Cod vamal"), {text("Descriere", "Descriere")},
                   {in("CoduriProdus", "[Cod Vamal]")});
        l << lista("Producatori", "CPP", text("P", "Producator"), {text("Denumire", "Denumire")},
                   {in("CoduriProdus", "P")});
        l << lista("Tipuri de clienti", "[Tip Client]", text("[Tip Client]", "Tip client"),
                   {text("Descriere", "Descriere")}, {in("Magazine", "[Tip Client]")});
        l << lista("Categorii de clienti", "[Categorie Client]", text("[Categorie Client]", "Categorie client"),
                   {text("Cont", "Cont")}, {in("Magazine", "[Categorie Client]")});
        l << lista("Tipuri de furnizori", "[Tip Furnizor]", text("[Tip Furnizor]", "Tip furnizor"),
                   {text("Descriere", "Descriere")}, {in("Furnizori", "[Tip Furnizor]")});
        l << lista("Categorii de furnizori", "[Categorie Furnizor]", text("[Categorie Furnizor]", "Categorie furnizor"),
                   {text("Cont", "Cont")}, {in("Furnizori", "[Categorie Furnizor]")});
        // The empty braces state that no uses are listed; they are needed to reach the last
        // argument, which makes the key automatic.
        l << lista("Angajati", "pTerti", intreg("Id", "Id"),
                   {text("Nume", "Nume", true), text("Prenume", "Prenume"), text("SerieBI", "Serie BI"),
                    text("NumarBI", "Numar BI"), text("EliberatDe", "Eliberat de"),
                    text("MijlocTransport", "Mijloc transport"), text("NrAuto", "Nr. auto")},
                   {}, true);
        l << lista("Documente de iesire", "SeriiDocumente", intreg("IdSerie", "Id"),
                   {text("Descriere", "Descriere"), text("Serie", "Serie", true), text("Tip", "Tip (F/A)", true),
                    intreg("FirstDoc", "De la numarul", true), intreg("LastDoc", "Pana la numarul", true),
                    text("TipHartie", "Tip hartie"), text("TipFactura", "Tip factura"),
                    intreg("Casierie", "Casierie"), intreg("NumarCopii", "Numar copii")},
                   {in("ConturiAmbalaje", "IdSeriiD")}, true);
        // The delivery-note series only: the stock documents' "Serii Avize" lookup offers them.
        ListaSetari avize = lista("Serii Avize", "SeriiDocumente", intreg("IdSerie", "Id"),
                                  {text("Descriere", "Descriere"), text("Serie", "Serie", true),
                                   intreg("FirstDoc", "De la numarul", true), intreg("LastDoc", "Pana la numarul", true),
                                   text("TipHartie", "Tip hartie"), text("TipFactura", "Tip aviz"),
                                   intreg("NumarCopii", "Numar copii")},
                                  {in("ConturiAmbalaje", "IdSeriiD")}, true);
        // Tip is fixed by the filter, so it is left out of the columns above, while the unfiltered
        // list on the same table has it as a required one. A series with Tip "A" thus belongs to
        // both lists.
        avize.coloanaFiltru = QStringLiteral("Tip");
        avize.valoareFiltru = QStringLiteral("A");
        l << avize;
        l << tipuriBon("Alte Documente Intrare", 2);
        l << tipuriBon("Alte Documente Iesire", 3);
        l << tipuriBon("Documente de Transfer", 4);
        l << lista("Documente Corectie Terti", "TipuriCorectii", text("Cod", "Cod"),
                   {text("Descriere", "Descriere"), text("Cont", "Cont")});
        l << lista("Grupe Centre", "yC1", text("Cod", "Cod"),
                   {intreg("Tip", "Tip (0 Cat I, 1 Cat II)", true), text("Denumire", "Denumire")}, {in("yC2", "Cod")});
        // Cod is not the key in this table: it holds the group's code, the use named by the list
        // before, while CodC identifies the row.
        l << lista("Subgrupe Centre", "yC2", text("CodC", "Cod centru"),
                   {text("Cod", "Grupa", true), text("Denumire", "Denumire")});
        l << lista("Centre de productie", "pOFT", text("Cod", "Cod"),
                   {text("Denumire", "Denumire"), intreg("nru", "Utilaj (0 operatie)")}, {in("pLFT", "Cod")});
        return l;
    }();
    return liste;
}

// The name must match exactly, case and spaces included; an unknown one gives nullptr, which the
// caller has to check. The names therefore have to be unique, since the first match wins. The
// result belongs to the shared set and must not be deleted.
const ListaSetari *listaSetari(const QString &numeLista)
{
    // Taken by reference, because the address of the element is returned: a copy would be gone
    // once the function ends.
    for (const ListaSetari &l : listeSetari()) {
        if (l.numeLista == numeLista)
            return &l;
    }
    return nullptr;
}

}  // namespace shell
