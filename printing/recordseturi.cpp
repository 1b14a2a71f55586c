/*
 * Builds the in-memory record sets that carry a document to the report components. The layout
 * functions pass their field lists to nou, which returns an open, empty set; adaugaRand then fills
 * it row by row and adaugaUmplutura completes the last page. Values are matched to fields by
 * position alone, so a change in a field list must be carried into the code that builds its rows.
 */
#include "printing/recordseturi.h"

#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"

#include <QStringList>

namespace printing {

using platform::Eroare;

using platform::db::Recordset;

namespace {

// One field of a layout; `marime` is the longest text a text field takes, and the numeric amounts
// pass 0.
struct Camp {
    const char *nume;
    int tip;
    long marime;
};

Set nou(std::initializer_list<Camp> campuri)
{
    auto rs = std::make_shared<Recordset>();
    rs->setCursorLocation(platform::db::adUseClient);
    // The fields are appended before Open, since a set made without a source gets its structure
    // only from them.
    for (const Camp &c : campuri)
        rs->Fields().Append(QString::fromLatin1(c.nume), c.tip, c.marime);
    rs->Open();
    return rs;
}

constexpr int T = platform::db::adVarChar;

}  // namespace

Set antetAviz()
{
    return nou({{"DenSoc", T, 50}, {"Sediul", T, 50}, {"Judetul", T, 50}, {"CodF", T, 20}, {"NrReg", T, 20},
                {"Banca", T, 50}, {"Cont", T, 50}, {"Aut", T, 30}, {"Tert", T, 50}, {"NrRegT", T, 20},
                {"CodFT", T, 20}, {"SediulT", T, 65}, {"JudetulT", T, 30}, {"ContT", T, 50}, {"BancaT", T, 50},
                {"AutT", T, 30}, {"Document", T, 50}, {"DataDoc", T, 20}, {"Delegat", T, 200}});
}

Set antetFactura(bool sumeNumerice)
{
    // Type and width change together: a double with size 0, or a text of up to 20 characters. The
    // rows added later must bring the same kind of value.
    const int S = sumeNumerice ? platform::db::adDouble : T;
    const long m = sumeNumerice ? 0 : 20;
    return nou({{"DenSoc", T, 50}, {"Sediul", T, 50}, {"Judetul", T, 50}, {"CodF", T, 20}, {"NrReg", T, 20},
                {"Banca", T, 50}, {"Cont", T, 50}, {"Aut", T, 30}, {"Tert", T, 50}, {"NrRegT", T, 20},
                {"CodFT", T, 20}, {"SediulT", T, 65}, {"JudetulT", T, 30}, {"ContT", T, 50}, {"BancaT", T, 50},
                {"AutT", T, 30}, {"Document", T, 50}, {"DataDoc", T, 20}, {"Delegat", T, 200}, {"DocX", T, 50},
                {"DataP", T, 20}, {"TotTVA", S, m}, {"Valuta", T, 20}, {"TotValNet", S, m}, {"TotAccize", S, m},
                {"TotTot", S, m}, {"Retur", platform::db::adInteger, 0}, {"Utilizator", T, 100},
                {"CursValutar", T, 100}});
}

Set liniiFactura(bool sumeNumerice)
{
    const int S = sumeNumerice ? platform::db::adDouble : T;
    const long m = sumeNumerice ? 0 : 20;
    return nou({{"CRT", platform::db::adInteger, 50}, {"TipProdus", T, 50}, {"CodProdus", T, 50},
                {"DenumireProdus", T, 50}, {"UnitV", T, 50}, {"Cantitatea", platform::db::adDouble, 0}, {"Pret", S, m},
                {"ValNet", S, m}, {"ValTVA", S, m}, {"Text", T, 100}, {"Accize", S, m}, {"Document", T, 50}});
}

Set liniiAviz()
{
    return nou({{"CRT", platform::db::adInteger, 0}, {"DenumireProdus", T, 50}, {"UnitV", T, 50},
                {"Cantitatea", platform::db::adDouble, 0}, {"Pret", T, 20}, {"ValNet", T, 20}, {"Text", T, 100},
                {"Document", T, 50}});
}

Set chitantaGoala() { return nou({{"a", T, 50}}); }

void adaugaRand(Recordset &rs, const QVariantList &valori)
{
    rs.AddNew();
    // Surplus values are dropped, and fields beyond the end of a short list are not set.
    const int n = qMin(int(valori.size()), rs.Fields().Count());
    for (int i = 0; i < n; ++i) {
        if (!valori.at(i).isValid())
            continue;
        try {
            rs.Fields(i).setValue(valori.at(i));
        } catch (const Eroare &) {
            // A refused value leaves the field empty; the print goes on.
        }
    }
    rs.Update();
}

void adaugaUmplutura(Recordset &rs, int liniiPePagina, const QString &document, int pozitieDocument)
{
    if (liniiPePagina <= 0)
        return;
    // Rounds up to whole pages: 33 rows at 31 a page make 2 pages, so 29 fillers numbered 34 to 62
    // are added. A set of 31 rows gets none.
    long randuri = rs.RecordCount();
    const long pagini = (randuri + liniiPePagina - 1) / liniiPePagina;
    while (randuri < pagini * liniiPePagina) {
        ++randuri;
        // Starts as `pozitieDocument` invalid values, which adaugaRand skips, so `pozitieDocument`
        // must be at least 1.
        QVariantList valori(pozitieDocument);
        valori[0] = int(randuri);
        valori[pozitieDocument - 1] = document;
        adaugaRand(rs, valori);
    }
}

QString delegatAviz(const QStringList &sase)
{
    QStringList parti = sase;
    // Always six parts: {"a", "b"} gives "a:b::::", and a seventh text is cut off.
    while (parti.size() < 6)
        parti << QString();
    return parti.mid(0, 6).join(QLatin1Char(':'));
}

QString delegatFactura(const QStringList &sase) { return delegatAviz(sase) + QStringLiteral(":"); }

}  // namespace printing
