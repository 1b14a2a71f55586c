#include "treasury/salvare.h"

#include "platform/components/listaalocari.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "shell/modulsubrutine.h"
#include "shell/salvaredocument.h"
#include "treasury/moduri.h"

#include <QHash>
#include <functional>
#include <cmath>

namespace treasury {

namespace {

struct Tabele {
    QString antet;
    QString alocari;
    QString partener;
    QString platitor;
    QString platit;
    QString s;   // P or I
};

Tabele familie(int tipGrid)
{
    if (esePlata(tipGrid))
        return {QStringLiteral("CapPlati"), QStringLiteral("PlatiDefalcate"), QStringLiteral("Furnizor"),
                QStringLiteral("NrDocumentPlata"), QStringLiteral("NrDocumentPlatit"), QStringLiteral("P")};
    return {QStringLiteral("CapIncasari"), QStringLiteral("IncasariDefalcate"), QStringLiteral("Magazin"),
            QStringLiteral("NrDocumentIncasare"), QStringLiteral("NrDocumentIncasat"), QStringLiteral("I")};
}

bool esteNumarDublu(const platform::Eroare &e)
{
    return e.Numar == platform::err::IncalcareIntegritate &&
           e.Detaliu.contains(QLatin1String("DocumentTert"), Qt::CaseInsensitive);
}

Rezultat refuz(Rezultat::Stare stare, const QString &descriere = {})
{
    Rezultat r;
    r.stare = stare;
    r.descriere = descriere;
    return r;
}

Rezultat reusit(const QString &cheie)
{
    Rezultat r;
    r.cheie = cheie;
    return r;
}

// Runs `scrie` in one transaction on `legatura`, committed only when it answers Reusit; a
// database failure anywhere is a refusal with the database's text.
Rezultat inTranzactie(platform::db::Legatura &legatura, const std::function<Rezultat()> &scrie)
{
    try {
        platform::db::Tranzactie tranzactie(legatura);
        const Rezultat r = scrie();
        if (r.stare == Rezultat::Reusit)
            tranzactie.commit();
        return r;
    } catch (const platform::Eroare &e) {
        return refuz(Rezultat::Refuzat, e.Descriere);
    }
}

}  // namespace

QString prefixCheie(int tipGrid, const QDate &data)
{
    return (esePlata(tipGrid) ? QStringLiteral("PLATA ") : QStringLiteral("INCASARE ")) +
           data.toString(QStringLiteral("MMdd"));
}

Rezultat SalveazaDocumentul(platform::db::Legatura &legatura, const DocumentPanou &d,
                            const platform::components::ListaAlocari &alocari, const QString &cheieExistenta)
{
    return inTranzactie(legatura, [&] { return ScrieDocumentul(legatura, d, alocari, cheieExistenta); });
}

Rezultat ScrieDocumentul(platform::db::Legatura &legatura, const DocumentPanou &d,
                         const platform::components::ListaAlocari &alocari, const QString &cheieExistenta)
{
    const Tabele f = familie(d.tipGrid);
    // Every amount and rate is stored as the number the statements have always written: a stored
    // document reopens with its value in lei divided by its rate (100.33 comes back as
    // 100.33000000000001), and that value, the initial value following it and the rows' figures
    // must not carry the division's noise back into the tables.
    const auto stocat = &ModulSubrutine::NumarStocat;
    const double valoare = stocat(d.valoare);
    const double curs = stocat(d.curs);
    const double valoareInitiala = stocat(d.valoareInitiala);
    const double valoareLei = stocat(d.valoare * d.curs);
    try {
        QString cheie = cheieExistenta;
        if (!cheie.isEmpty()) {
            auto rs = legatura.Execute(QStringLiteral("SELECT Validat FROM %1 WHERE Document = ?").arg(f.antet), {cheie});
            if (rs->Eof())
                return refuz(Rezultat::Disparut);
            const bool validat = rs->Fields(0).Value().toInt() != 0;
            if (!validat) {
                long n = 0;
                legatura.Execute(QStringLiteral("UPDATE %1 SET DocumentTert = ?, DataDoc = ?, EC = ?, Agent = ?,"
                                                " DenumireAgent = ?, Valoare = ?, Banca = ?, DenumireBanca = ?,"
                                                " DenumireTert = ?, Tert = ?, TipValuta = ?, CursValutar = ?,"
                                                " DataPreviziune = ?, ValIni = ?, ValutaIni = ?"
                                                " WHERE Document = ? AND Validat = 0")
                                     .arg(f.antet),
                                 {d.numar, d.data, d.clasa, d.agent, d.denumireAgent, valoareLei, d.banca,
                                  d.denumireBanca, d.denumireTert, d.tert, d.valuta, curs, d.data,
                                  valoareInitiala, d.valutaInitiala, cheie},
                                 &n);
                if (n == 0)
                    return refuz(Rezultat::Disparut);
                legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(f.alocari, f.platitor), {cheie});
            } else if (esePlata(d.tipGrid)) {
                // A validated payment: only its allocations change, through the guard's flag.
                legatura.Execute(QStringLiteral("UPDATE an SET camp = 1"));
                legatura.Execute(QStringLiteral("DELETE FROM PlatiDefalcate WHERE NrDocumentPlata = ?"), {cheie});
                legatura.Execute(QStringLiteral("UPDATE an SET camp = 0"));
            } else {
                return refuz(Rezultat::Refuzat, QStringLiteral("Acest document este validat. Modificare imposibila!"));
            }
        } else {
            // The lowest free number of the day, in numeric order, taken and used in this
            // transaction: nobody else can take it meanwhile. The candidate key is compared as
            // the key column's own type (a text on a folder's file, citext on PostgreSQL, where a
            // plain text would be compared case-sensitively and without the key's index: every
            // header read for each save).
            const QString prefix = prefixCheie(d.tipGrid, d.data);
            auto rs = legatura.Execute(QStringLiteral("SELECT M FROM NR WHERE NOT EXISTS"
                                                      " (SELECT 1 FROM %1 c WHERE c.Document = CAST(? || NR.M AS CITEXT))"
                                                      " ORDER BY CAST(M AS INTEGER) LIMIT 1")
                                           .arg(f.antet),
                                       {prefix});
            if (rs->Eof())
                return refuz(Rezultat::Disparut);
            cheie = prefix + rs->Fields(0).Value().toString();
            long n = 0;
            legatura.Execute(QStringLiteral("INSERT INTO %1 (Document, DocumentTert, DataDoc, EC, Agent, DenumireAgent,"
                                            " Valoare, Banca, DenumireBanca, Validat, DenumireTert, Tert, TipValuta,"
                                            " CursValutar, DataPreviziune, Contat, ValIni, ValutaIni)"
                                            " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, 0, ?, ?)")
                                 .arg(f.antet),
                             {cheie, d.numar, d.data, d.clasa, d.agent, d.denumireAgent, valoareLei, d.banca,
                              d.denumireBanca, d.denumireTert, d.tert, d.valuta, curs, d.data, valoareInitiala,
                              d.valutaInitiala},
                             &n);
            if (n == 0)
                return refuz(Rezultat::Disparut);
        }

        // No paid document may get more than what is left on it: read once, here, so two
        // computers paying the same invoice cannot both spend its balance.
        QList<shell::SumaAlocata> sume;
        for (int i = 1; i <= alocari.NumarElemente(); ++i)
            sume.append({alocari.Element(i)->NrDocumentAlocat, alocari.Element(i)->SumaAlocata});
        const QString peste = shell::documentPesteSold(legatura, !esePlata(d.tipGrid), d.tert, d.data.year(), cheie,
                                                       d.valuta, sume);
        if (!peste.isEmpty())
            return refuz(Rezultat::Depasire, peste);

        // The rows with an amount, bound, in list order; a statement carries up to 100 rows so
        // a payment over hundreds of invoices is not hundreds of statements.
        const QString cap = QStringLiteral("INSERT INTO %1 (%2, %3, Data%4, Ec%4, ValIni%4, Curs%4, %5, DataF, EcF,"
                                           " ValIniF, CursF, Suma, TipV) VALUES ")
                                .arg(f.alocari, f.partener, f.platitor, f.s, f.platit);
        const QString rand = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        constexpr int RanduriPeInstructiune = 100;
        QStringList grupe;
        QVariantList valori;
        const auto scrie = [&] {
            if (grupe.isEmpty())
                return;
            legatura.Execute(cap + grupe.join(QStringLiteral(", ")), valori);
            grupe.clear();
            valori.clear();
        };
        for (int i = 1; i <= alocari.NumarElemente(); ++i) {
            const auto *a = alocari.Element(i);
            if (a->SumaAlocata == 0)
                continue;
            grupe << rand;
            valori << d.tert << cheie << d.data << d.clasa << valoare << curs << a->NrDocumentAlocat.trimmed()
                   << (a->DataDocumentAlocat.isValid() ? QVariant(a->DataDocumentAlocat) : QVariant())
                   << a->EcDocumentAlocat << stocat(a->ValoareDocumentAlocat) << stocat(a->CursDocumentAlocat)
                   << stocat(a->SumaAlocata) << d.valuta;
            if (grupe.size() == RanduriPeInstructiune)
                scrie();
        }
        scrie();
        return reusit(cheie);
    } catch (const platform::Eroare &e) {
        return refuz(esteNumarDublu(e) ? Rezultat::NumarDublu : Rezultat::Refuzat, e.Descriere);
    }
}

Rezultat StergeAntetul(platform::db::Legatura &legatura, int tipGrid, const QString &cheie)
{
    const Tabele f = familie(tipGrid);
    return inTranzactie(legatura, [&] {
        long n = 0;
        legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE Document = ?").arg(f.antet), {cheie}, &n);
        return n == 0 ? refuz(Rezultat::Disparut) : reusit(cheie);
    });
}

Rezultat TransferaPrevizionarea(platform::db::Legatura &legatura, int tipGrid, const QString &cheie, const QDate &data)
{
    const Tabele f = familie(tipGrid);
    return inTranzactie(legatura, [&] {
        auto rs = legatura.Execute(QStringLiteral("SELECT EC FROM %1 WHERE Document = ?").arg(f.antet), {cheie});
        if (rs->Eof())
            return refuz(Rezultat::Disparut);
        const int clasa = rs->Fields(0).Value().toInt();
        const std::optional<int> reala = ClasaReala(clasa);
        if (!reala) {
            if (clasa == 121 || clasa == 122)
                return refuz(Rezultat::Refuzat, QStringLiteral("Previziunile de tip RATE nu se pot transfera !"));
            return refuz(Rezultat::Disparut);
        }
        long n = 0;
        legatura.Execute(QStringLiteral("UPDATE %1 SET DataDoc = ?, EC = ? WHERE Document = ? AND EC = ?").arg(f.antet),
                         {data, *reala, cheie, clasa}, &n);
        return n == 0 ? refuz(Rezultat::Disparut) : reusit(cheie);
    });
}

}  // namespace treasury
