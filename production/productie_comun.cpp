/*
 * Scales a production sheet to the quantity of a note, moves the stock its lines need, builds the
 * lookup statements for new lines, and saves lines with their phase rows. The lines
 * citesteFisaPlanificata returns go to miscaStoculLaPornire, which changes their quantities in
 * place. Phase rows live in a general row collection: adaugaEtapa packs them into its fields,
 * EtapeFisei groups them by line number and code, and stocheazaLiniaFisei unpacks them into
 * sal_liniiFT. A change to that packing must be made in those three and in inlocuiesteEtapele
 * together.
 */
#include "production/productie_comun.h"

#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "shell/filtru.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

#include <cmath>

namespace production {

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

QString modelCautare(const QString &text) { return shell::TiparFiltru(text); }

int numarDepozit(const QString &text)
{
    // The dash is what marks a depot text, so a bare "12" gives 0, not 12.
    if (!text.contains(u'-'))
        return 0;
    bool ok = false;
    // Nothing before the first dash can be negative: "-3-X" has an empty first part, which fails
    // to convert and gives 0.
    const int n = text.section(u'-', 0, 0).trimmed().toInt(&ok);
    return ok ? n : 0;
}

double numarDinCelula(const QString &text)
{
    QString t = text.trimmed();
    t.remove(u',');
    return t.isEmpty() ? 0 : t.toDouble();
}

QList<LiniePlanificata> citesteFisaPlanificata(platform::db::Legatura &l, const QString &produs, double cantitate)
{
    QList<LiniePlanificata> linii;
    // Scaling is done in the query: for a note of 30, a sheet made for 10 and a line of 2, the
    // planned quantity is 30 * 2 / 10 = 6. The values are bound in the order of their marks, so
    // the quantity comes before the product.
    auto rs = l.Execute(QStringLiteral("SELECT pLFT.Tip, pLFT.Cod, pLFT.Denumire, pLFT.Pret,"
                                       " (? * pLFT.Cantitate) / pFT.Cantitate"
                                       " FROM pLFT INNER JOIN pFT ON pLFT.CodP = pFT.Cod"
                                       " WHERE pLFT.CodP = ? AND pFT.Cantitate <> 0 ORDER BY pLFT.Crt"),
                        {cantitate, produs});
    for (; !rs->Eof(); rs->MoveNext()) {
        LiniePlanificata p;
        // miscaStoculLaPornire compares with capital "P" and "R" exactly, so a type stored in
        // lower case must be raised here or its stock would not move.
        p.tip = rs->Fields(0).Value().toString().toUpper();
        p.cod = rs->Fields(1).Value().toString();
        p.denumire = rs->Fields(2).Value().toString();
        p.pret = rs->Fields(3).Value().toDouble();
        p.planificata = rs->Fields(4).Value().toDouble();
        // Starts equal to the plan; operations and lines without a code keep this value, since the
        // stock step passes them by.
        p.cantitate = p.planificata;
        linii << p;
    }
    return linii;
}

void miscaStoculLaPornire(QList<LiniePlanificata> &linii)
{
    // The codes are gathered before anything moves, so that one call can lock the stock of the
    // whole note ahead of the first change.
    QStringList miscate;
    for (const auto &p : linii)
        if (!p.cod.isEmpty() && (p.tip == QLatin1String("P") || p.tip == QLatin1String("R")))
            miscate << p.cod;
    // The moves belong to the current stock transaction, so the lock must go through its
    // connection; the application's main connection serves when there is none.
    shell::TranzactieStoc *t = shell::TranzactieStoc::curenta();
    platform::db::Legatura &l = t ? t->legatura() : aMdiAlba::instance().Legatura();
    if (l.inTransaction())
        shell::BlocheazaStocul(l, ModulSubrutine::Context().DepozitCurent, miscate);
    for (auto &p : linii) {
        if (p.cod.isEmpty())
            continue;
        if (p.tip == QLatin1String("P")) {
            double c = p.planificata;
            // c goes in as the quantity wanted and is read back as the quantity granted. With 6
            // planned and 4 granted, cantitate becomes 4 and planificata stays 6.
            ModulSubrutine::MiscaStocul(false, p.cod, 0, c);
            p.cantitate = c;
        } else if (p.tip == QLatin1String("R")) {
            double c = p.planificata;
            ModulSubrutine::MiscaStocul(true, p.cod, p.planificata, c);
            // A residue is recorded at its planned quantity, whatever the call leaves in c.
            p.cantitate = p.planificata;
        }
    }
}

namespace {

// Gives the marks for an IN list: 3 becomes "?,?,?". Callers skip the clause for an empty list,
// where this would return an empty text.
QString semne(int n)
{
    QStringList s;
    for (int i = 0; i < n; ++i)
        s << QStringLiteral("?");
    return s.join(u',');
}

}  // namespace

Interogare interogareProduseLinie(const shell::CautareProdus &c, const QString &tip, const QString &produsFisa,
                                  const QVariantList &pePagina)
{
    // The searched column has one name in the product and receipt tables and another in pFT, so
    // two names are kept for the same choice. Column names cannot be bound and are joined into the
    // text; the pattern itself is bound.
    const QString colProdus = c.coloana();
    const QString colFisa = c.dupaCod ? QStringLiteral("Cod") : QStringLiteral("Denumire");
    Interogare q;
    // The join repeats the sheet's quantity on each of its lines, and avg folds it back to one
    // number. A sheet for 10 with materials 2 at 5 and 4 at 10 costs (10 + 40) / 10 = 5 a unit. A
    // sheet whose cost comes out as 0 still wins over Pump and receipts, because coalesce passes
    // over NULL but not over 0.
    q.sql = QStringLiteral(
                "SELECT c.[Cod Produs], c.[Denumire Produs], ?,"
                " coalesce(t.pret, CASE WHEN s.Pump = 0 THEN coalesce(t1.pret, 0) ELSE s.Pump END)"
                " FROM CoduriProdus c INNER JOIN TipuriProduse tp ON c.[Tip Produs] = tp.[Tip Produs]"
                " INNER JOIN StatisticaProduse s ON c.[Cod Produs] = s.[Cod Produs]"
                " LEFT OUTER JOIN (SELECT f.Cod AS cod, CASE WHEN avg(f.Cantitate) = 0 THEN 0 ELSE"
                "   sum(CASE WHEN upper(l.Tip) = 'P' OR (upper(l.Tip) = 'O' AND o.nru = 1) THEN l.Pret * l.Cantitate ELSE 0 END)"
                "   / avg(f.Cantitate) END AS pret"
                "   FROM pFT f INNER JOIN pLFT l ON f.Cod = l.CodP LEFT OUTER JOIN pOFT o ON l.Cod = o.Cod"
                "   WHERE f.") + colFisa + QStringLiteral(" LIKE ? GROUP BY f.Cod) t ON t.cod = c.[Cod Produs]"
                " LEFT OUTER JOIN (SELECT li.[Cod Produs] AS cod, CASE WHEN sum(li.Cantitatea) = 0 THEN 0 ELSE"
                "   sum(li.Cantitatea * li.[Pret Achizitie]) / sum(li.Cantitatea) END AS pret"
                "   FROM [Linii Intrari] li WHERE li.") + colProdus + QStringLiteral(" LIKE ? GROUP BY li.[Cod Produs]) t1"
                "   ON t1.cod = c.[Cod Produs]"
                " WHERE s.Luna = 13 AND s.IdDepozit = 1 AND c.") + colProdus +
            QStringLiteral(" LIKE ? AND tp.Fel IN (0,1,3,4,8)"
                           " AND c.[Cod Produs] <> ?"
                           " AND c.[Cod Produs] NOT IN (SELECT f.Cod FROM pFT f INNER JOIN pLFT l ON f.Cod = l.CodP"
                           "                            WHERE l.Cod = ?)");
    // The order follows the marks in the text: the type, the pattern for sheets, receipts and
    // products, then the sheet's product for the two exclusions. A mark added to the statement
    // needs its value at the same place here.
    q.valori = {tip, c.model, c.model, c.model, produsFisa, produsFisa};
    if (!pePagina.isEmpty()) {
        q.sql += QStringLiteral(" AND c.[Cod Produs] NOT IN (%1)").arg(semne(int(pePagina.size())));
        // The clause stands after the fixed marks, so its values go at the end of the list.
        q.valori += pePagina;
    }
    q.sql += QStringLiteral(" ORDER BY c.[Cod Produs]");
    return q;
}

Interogare interogareOperatiiLinie(const shell::CautareProdus &c, const QString &tip, const QVariantList &pePagina)
{
    Interogare q;
    // The type and a price of 0 are selected so that the result has the same four columns, in the
    // same order, as interogareProduseLinie.
    q.sql = QStringLiteral("SELECT Cod, Denumire, ?, 0 FROM pOFT WHERE ") +
            (c.dupaCod ? QStringLiteral("Cod") : QStringLiteral("Denumire")) + QStringLiteral(" LIKE ?");
    q.valori = {tip, c.model};
    if (!pePagina.isEmpty()) {
        q.sql += QStringLiteral(" AND Cod NOT IN (%1)").arg(semne(int(pePagina.size())));
        q.valori += pePagina;
    }
    q.sql += QStringLiteral(" ORDER BY Cod");
    return q;
}

EtapeFisei::EtapeFisei(const platform::linegrids::ColectieRanduri &etape)
{
    for (int k = 1; k <= etape.NumarElemente(); ++k) {
        const auto *e = etape.Element(k);
        // Pointers are kept, not copies, so the collection must outlive this index and its rows
        // must not be removed while it is in use.
        randuri_[qMakePair(e->Tva(), e->Denumire())].append(e);
    }
}

QList<const platform::linegrids::RandDocument *> EtapeFisei::aleLiniei(int crt, const QString &cod) const
{
    // Number and code must both match; a line without phases gets an empty list. The number is
    // turned to double because the key comes from Tva, and an int converts exactly.
    return randuri_.value(qMakePair(double(crt), cod));
}

void stocheazaLiniaFisei(platform::db::Legatura &l, const platform::linegrids::RandDocument &r, const QString &fisa,
                         bool da, const EtapeFisei &etape)
{
    using namespace platform::db;
    const Legatura::ScriereInSerie serie(l);
    Comanda c(&l);
    c.setCommandText(QStringLiteral("LiniiFt"));
    c.setCommandType(adCmdStoredProc);
    c.setCommandTimeout(0);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("Key"), adInteger, adParamInput, 0, r.Crt()));
    p.Append(c.CreateParameter(QStringLiteral("CodProdus"), adVarWChar, adParamInput, 50, r.Cod()));
    // The name and the text are cut to the sizes declared for them, 50 and 1; the codes are passed
    // whole.
    p.Append(c.CreateParameter(QStringLiteral("Denumire"), adVarWChar, adParamInput, 50, r.Denumire().left(50)));
    p.Append(c.CreateParameter(QStringLiteral("Cantiate"), adDouble, adParamInput, 0, r.Cantitate()));
    p.Append(c.CreateParameter(QStringLiteral("Pret"), adDouble, adParamInput, 0, r.pretNeconvertit()));
    p.Append(c.CreateParameter(QStringLiteral("Accize"), adInteger, adParamInput, 0, int(std::lround(r.Accize()))));
    p.Append(c.CreateParameter(QStringLiteral("tText"), adVarWChar, adParamInput, 1, r.Text().left(1)));
    p.Append(c.CreateParameter(QStringLiteral("CodP"), adVarWChar, adParamInput, 50, fisa));
    p.Append(c.CreateParameter(QStringLiteral("Da"), adBoolean, adParamInput, 0, da));
    p.Append(c.CreateParameter(QStringLiteral("NrLinie"), adBigInt, adParamOutput));
    c.Execute();
    // The procedure fills this output, so it can be read only after Execute. It becomes the IdL
    // that ties the phase rows to their line.
    const qint64 id = p.Item(QStringLiteral("NrLinie")).Value().toLongLong();
    // The line's phase rows, in their order, go a few hundred to a statement (SQLite bounds
    // the values one statement binds).
    constexpr int RanduriPeInstructiune = 500;
    QString sql;
    QVariantList valori;
    // Does nothing when no rows are waiting, so the last call is harmless after an exact multiple
    // of the limit or for a line without phases.
    const auto scrie = [&] {
        if (!sql.isEmpty())
            l.Execute(sql, valori);
        sql.clear();
        valori.clear();
    };
    for (const auto *e : etape.aleLiniei(r.Crt(), r.Cod())) {
        sql += sql.isEmpty() ? QStringLiteral("INSERT INTO sal_liniiFT (IdL, Cod, Minu, Faza, Crt, CrtL) VALUES (?, ?, ?, ?, ?, ?)")
                             : QStringLiteral(", (?, ?, ?, ?, ?, ?)");
        // Undoes the packing of adaugaEtapa: Accize holds the minutes, pretNeconvertit the phase
        // and Cantitate the order. Six values a row make a full statement 3000 values; 1200 rows
        // go as 500, 500 and 200.
        valori << id << e->Cod() << e->Accize() << e->pretNeconvertit() << e->Cantitate() << r.Crt();
        if (valori.size() == 6 * RanduriPeInstructiune)
            scrie();
    }
    scrie();
}

bool fiseCirculare(platform::db::Legatura &l)
{
    using namespace platform::db;
    Comanda c(&l);
    c.setCommandText(QStringLiteral("StrFisaT"));
    c.setCommandType(adCmdStoredProc);
    c.Parameters().Append(c.CreateParameter(QStringLiteral("RETURN_VALUE"), adInteger, adParamReturnValue));
    c.Execute();
    // The return value was appended first, hence item 0.
    return c.Parameters().Item(0).Value().toInt() == 1;
}

void adaugaEtapa(platform::linegrids::ColectieRanduri &etape, int crt, const QString &codLinie,
                 const QString &codOperatie, double ordine, double faza, double minute)
{
    // The order goes in as the quantity, the phase as the price and the minutes as the last
    // number; the line's number and code go where Tva and Denumire are read.
    etape.Adauga(etape.NumarElemente() + 1, QString(), codOperatie, codLinie, ordine, faza, 0, double(crt), 1, minute,
                 QString());
}

void inlocuiesteEtapele(platform::linegrids::ColectieRanduri &etape, const platform::linegrids::ColectieRanduri &linii,
                        int crt, const platform::linegrids::ColectieRanduri *intoarse)
{
    // Every row of the line goes (walking back, so no neighbour is skipped).
    for (int i = etape.NumarElemente(); i >= 1; --i)
        if (etape.Element(i)->Tva() == double(crt))
            etape.Elimina(i);
    if (!intoarse)
        return;
    // A number outside the sheet's lines gives an empty code instead of reaching past the
    // collection.
    const QString codLinie = crt >= 1 && crt <= linii.NumarElemente() ? linii.Element(crt)->Cod() : QString();
    for (int i = 1; i <= intoarse->NumarElemente(); ++i) {
        const auto *r = intoarse->Element(i);
        adaugaEtapa(etape, crt, codLinie, r->Cod(), double(r->Crt()), r->pretNeconvertit(), r->Accize());
    }
}

}  // namespace production
