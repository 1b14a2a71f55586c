#include "masterdata/interogarelista.h"

#include "masterdata/tipnomenclator.h"
#include "shell/filtru.h"

namespace masterdata {


InterogareLista interogareLista(int tipGrid, const QString &txt0, const QString &txt1, const QString &txt2,
                                bool inactiveIncluse, int coloanaSortare, int ordineSortare)
{
    const QString m0 = shell::TiparFiltru(txt0), m1 = shell::TiparFiltru(txt1), m2 = shell::TiparFiltru(txt2);
    InterogareLista q;
    // Filtered columns are read through IFNULL: a blank filter lists every record, also one
    // whose town, type or remarks were never filled.
    auto inactiv = [&](const char *clauza) {
        if (!inactiveIncluse)
            q.sql += QString::fromLatin1(clauza);
    };
    switch (tipGrid) {
    case TipNomenclator::Agenti:
        q.sql = QStringLiteral("SELECT Agent, [Denumire Agent], [Telefon Acasa], [Telefon Serviciu], [De La], Oras"
                               " FROM Agenti WHERE COALESCE(Oras, '') LIKE ? AND COALESCE([Denumire Agent], '') LIKE ?");
        q.valori = {m2, m1};
        // The code is a number and an exact match; the box takes digits only, so a text that
        // is not a whole number can only come from code, and then matches nothing.
        if (!txt0.trimmed().isEmpty()) {
            bool numar = false;
            const qlonglong agent = txt0.trimmed().toLongLong(&numar);
            q.sql += QStringLiteral(" AND Agent = ?");
            q.valori << (numar ? QVariant(agent) : QVariant(-1));
        }
        inactiv(" AND Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY [Denumire Agent], Agent");
        break;
    case TipNomenclator::Produse:
        // The code is the table's key, so no two rows are alike: no grouping is needed, and the
        // key's own index hands the rows over in code order.
        q.sql = QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], CoduriProdus.[Tip Produs],"
                               " CoduriProdus.[Pret Vanzare] FROM CoduriProdus"
                               " WHERE COALESCE(CoduriProdus.[Cod Produs], '') LIKE ? AND COALESCE(CoduriProdus.[Denumire Produs], '') LIKE ?"
                               " AND COALESCE(CoduriProdus.[Tip Produs], '') LIKE ?");
        q.valori = {m0, m1, m2};
        inactiv(" AND CoduriProdus.Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY CoduriProdus.[Cod Produs]");
        break;
    case TipNomenclator::Clienti:
        q.sql = QStringLiteral("SELECT [Tip Client], Magazin, [Denumire Magazin], [Cod Fiscal], [Persoana Contact], Telefon"
                               " FROM Magazine WHERE COALESCE([Tip Client], '') LIKE ? AND COALESCE([Denumire Magazin], '') LIKE ? AND COALESCE(Magazin, '') LIKE ?");
        q.valori = {m2, m1, m0};
        inactiv(" AND Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY [Denumire Magazin], Magazin");
        break;
    case TipNomenclator::Furnizori:
        q.sql = QStringLiteral("SELECT [Tip Furnizor], Furnizor, [Denumire Furnizor], [Cod Fiscal], [Persoana Contact],"
                               " Telefon FROM Furnizori"
                               " WHERE COALESCE([Tip Furnizor], '') LIKE ? AND COALESCE([Denumire Furnizor], '') LIKE ? AND COALESCE(Furnizor, '') LIKE ?");
        q.valori = {m2, m1, m0};
        inactiv(" AND Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY [Denumire Furnizor], Furnizor");
        break;
    case TipNomenclator::Conturi:
        // Inner joins: an account whose subgroup or group is missing is not listed.
        q.sql = QStringLiteral("SELECT zContaGrupa.Grupa, zContaSubGrupa.SubGrupa, zConta_Plan.Cont,"
                               " zConta_Plan.[Titlu Cont], zConta_Plan.Observatii, zConta_Plan.Inactiv, zConta_Plan.Data"
                               " FROM zConta_Plan INNER JOIN zContaSubGrupa ON zConta_Plan.SubGrupa = zContaSubGrupa.SubGrupa"
                               " INNER JOIN zContaGrupa ON zContaSubGrupa.Grupa = zContaGrupa.Grupa"
                               " WHERE COALESCE(zConta_Plan.Cont, '') LIKE ? AND COALESCE(zConta_Plan.[Titlu Cont], '') LIKE ?"
                               " AND COALESCE(zConta_Plan.Observatii, '') LIKE ?");
        q.valori = {m0, m1, m2};
        inactiv(" AND zConta_Plan.Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY zContaGrupa.Grupa, zContaSubGrupa.SubGrupa, zConta_Plan.Cont");
        break;
    case TipNomenclator::FiseTehnologice:
        q.sql = QStringLiteral("SELECT Cod, Denumire, Cantitate, Pret, Cantitate * Pret, Intocmit FROM pFT"
                               " WHERE COALESCE(Intocmit, '') LIKE ? AND COALESCE(Denumire, '') LIKE ? AND COALESCE(Cod, '') LIKE ?");
        q.valori = {m2, m1, m0};
        inactiv(" AND Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY Cod");
        break;
    case TipNomenclator::MijloaceFixe:
        q.sql = QStringLiteral("SELECT Cod, Descriere, VA, Sectie, TipMF, Stare FROM mf_Coduri"
                               " WHERE COALESCE(Sectie, '') LIKE ? AND COALESCE(Descriere, '') LIKE ? AND COALESCE(Cod, '') LIKE ?");
        q.valori = {m2, m1, m0};
        // A NULL state is not scrapped: NOT IN alone would leave it out.
        inactiv(" AND (Stare IS NULL OR Stare NOT IN ('Casat'))");
        q.sql += QStringLiteral(" ORDER BY Cod");
        break;
    case TipNomenclator::Angajati:
        q.sql = QStringLiteral("SELECT Cod, Nume, Prenume, Telefon, Localitate, Departament, Functie FROM sal_pers"
                               " WHERE COALESCE(Prenume, '') LIKE ? AND COALESCE(Nume, '') LIKE ? AND COALESCE(Cod, '') LIKE ?");
        q.valori = {m2, m1, m0};
        inactiv(" AND Inactiv = 0");
        q.sql += QStringLiteral(" ORDER BY Cod");
        break;
    default:
        break;
    }
    if (coloanaSortare > 0 && !q.sql.isEmpty()) {
        // The column goes by its number in the select list: no text of the user in the statement.
        const QString cheie = tipGrid == TipNomenclator::Agenti      ? QStringLiteral("Agent")
                              : tipGrid == TipNomenclator::Produse   ? QStringLiteral("CoduriProdus.[Cod Produs]")
                              : tipGrid == TipNomenclator::Clienti   ? QStringLiteral("Magazin")
                              : tipGrid == TipNomenclator::Furnizori ? QStringLiteral("Furnizor")
                              : tipGrid == TipNomenclator::Conturi   ? QStringLiteral("zConta_Plan.Cont")
                                                                     : QStringLiteral("Cod");
        // Empty cells (NULL) come first ascending and last descending, on either engine (each
        // has its own default).
        q.sql.truncate(q.sql.lastIndexOf(QLatin1String(" ORDER BY ")));
        q.sql += QStringLiteral(" ORDER BY %1 %2, %3")
                     .arg(coloanaSortare)
                     .arg(ordineSortare < 0 ? QStringLiteral("DESC NULLS LAST") : QStringLiteral("ASC NULLS FIRST"), cheie);
    }
    return q;
}

}  // namespace masterdata
