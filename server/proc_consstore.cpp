/*
 * Grants a quantity to one line of a custody or consignment document and books it in Prod.
 * ConsStore reads and checks the parameters through ApelProcedura, with obligatoriu refusing an
 * empty key, and then works under one savepoint. It first turns the document's saved lines into
 * bookings, then reads through scalar what the view still leaves, and last appends or rewrites a
 * booking. The order matters because the views already subtract what Prod holds, so a figure read
 * before the copy would not match the bookings made after it.
 */
#include "server/proc_consstore.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/scriere.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"

#include <algorithm>

namespace server {

namespace {

const QString NumeProcedura = QStringLiteral("ConsStore");

// The order of the entries is the order in which callers pass the parameters, so a new one can't
// be slipped in between. Stocul is marked as the output by its last value; the 0 before it merely
// fills the length place.
std::vector<ParametruDeclarat> declaratie()
{
    using T = TipParametru;
    return {
        {QStringLiteral("Tip"), T::Intreg},
        {QStringLiteral("Document"), T::Text, 50},
        {QStringLiteral("Tert"), T::Text, 50},
        {QStringLiteral("CodProdus"), T::Text, 50},
        {QStringLiteral("TipC"), T::Intreg},
        {QStringLiteral("Crt"), T::Intreg},
        {QStringLiteral("ec"), T::Intreg},
        {QStringLiteral("Denumire"), T::Text, 50},
        {QStringLiteral("Discount"), T::Real},
        {QStringLiteral("Tva"), T::Real},
        {QStringLiteral("Pret"), T::Real},
        {QStringLiteral("Dep"), T::Intreg},
        {QStringLiteral("ocx"), T::Real},
        {QStringLiteral("dll"), T::Real},
        {QStringLiteral("Stocul"), T::Real, 0, true},
    };
}

// Reads a key parameter and refuses an empty one by name. ConsStore calls it ahead of its
// savepoint, so a refusal comes before anything has been written.
QString obligatoriu(const ApelProcedura &apel, const QString &nume)
{
    const QString t = apel.cheie(nume);
    if (t.isEmpty())
        refuzaCheieLipsa(NumeProcedura, nume);
    return t;
}

// Takes the first column of the first row as a number. A result without rows counts as 0, so
// callers can add and compare without a separate test.
double scalar(platform::db::Legatura &legatura, const QString &sql, const QVariantList &valori)
{
    auto rs = legatura.Execute(sql, valori);
    return rs->Eof() ? 0.0 : rs->Fields(0).Value().toDouble();
}

}  // namespace

void ConsStore(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(NumeProcedura, declaratie(), parametri);
    const bool schimbare = apel.intreg(QStringLiteral("Tip")) != 0;
    const QString document = obligatoriu(apel, QStringLiteral("Document"));
    const QString tert = obligatoriu(apel, QStringLiteral("Tert"));
    const QString produs = obligatoriu(apel, QStringLiteral("CodProdus"));
    const bool consignatie = apel.intreg(QStringLiteral("TipC")) != 0;
    const int crt = apel.intreg(QStringLiteral("Crt"));
    const int ec = apel.intreg(QStringLiteral("ec"));
    const int dep = apel.intreg(QStringLiteral("Dep"));
    // Checked before the savepoint, and needed by the choice that follows: factura tells 72 and 82
    // from the rest, so its false case can mean just 73 or 83.
    if (ec != 72 && ec != 73 && ec != 82 && ec != 83)
        refuzaParametri(NumeProcedura, QStringLiteral("clasa %1").arg(ec));
    const bool factura = ec == 72 || ec == 82;
    // Prod stores a plain 0 or 1 whatever non-zero number the caller sent: a TipC of 5 is booked
    // as 1.
    const int tipC = consignatie ? 1 : 0;

    PunctSalvare punct(legatura);

    // A stored document opened for change: its saved lines become its bookings once, so the
    // views stop counting them as saved and count the bookings instead.
    const QString linii = consignatie ? QStringLiteral("[Linii DocInt]") : QStringLiteral("Linii_IESIRI");
    const QString antet = consignatie ? QStringLiteral("CapDocInt") : QStringLiteral("CAP_IESIRI");
    // Serves in two places: as the header table's column in the copy and as the view's filter
    // column further down. Both must carry this name.
    const QString partener = consignatie ? QStringLiteral("Furnizor") : QStringLiteral("Client");
    legatura.Execute(QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Denumire, Ec, Dep, TipC,"
                                    " Cantitate, Pret, Discount, Tva)"
                                    " SELECT l.Document, l.Crt, h.%3, l.[Cod Produs], l.[Denumire Produs], h.EC, h.Depozit, ?,"
                                    " l.Cantitatea, l.Pret, l.Discount, l.TVA"
                                    " FROM %1 l JOIN %2 h ON h.Document = l.Document"
                                    " WHERE l.Document = ? AND h.EC IN (72, 73, 82, 83)"
                                    " AND NOT EXISTS (SELECT 1 FROM Prod p WHERE p.Document = ?)")
                         .arg(linii, antet, partener),
                     {tipC, document, document});
    // A row of line 0 (no product, no class, nothing booked) marks that the document's saved
    // lines were taken over: when the user then removes every line, the saved lines are not
    // taken over a second time. The views count only rows of a class; the save deletes it with
    // the document's other bookings.
    legatura.Execute(QStringLiteral("INSERT INTO Prod (Document, Crt, Cantitate) SELECT ?, 0, 0"
                                    " WHERE NOT EXISTS (SELECT 1 FROM Prod WHERE Document = ? AND Crt = 0)"),
                     {document, document});

    // The view's name also goes into the lock's name, so custody and consignment bookings of the
    // same partner and product don't wait for each other. The depot is not part of that name, so
    // two depots of one pair do wait.
    const QString vedere = consignatie ? QStringLiteral("Consign") : QStringLiteral("Custodie");
    const QString coloana = factura ? QStringLiteral("[Ramas de facturat1]") : QStringLiteral("[Ramas De Facturat]");
    // What is left is read here and booked below: a second computer booking the same product of
    // the same partner waits for this booking's end, then reads it, so the rest is granted once.
    platform::db::blocheazaNumele(legatura, QStringLiteral("ramas %1:").arg(vedere) + tert.trimmed().toLower() +
                                                QLatin1Char('\n') + produs.trimmed().toLower());
    QString sql = QStringLiteral("SELECT coalesce(sum(%1), 0) FROM %2 WHERE %3 = ? AND [Cod Produs] = ?")
                      .arg(coloana, vedere, partener);
    QVariantList valori{tert, produs};
    // Custody is counted per depot. The condition and its value are added together, which keeps
    // the question marks and the list in step: three of each for custody, two for consignment.
    if (!consignatie) {
        sql += QStringLiteral(" AND DepCust = ?");
        valori << dep;
    }
    const double ramas = scalar(legatura, sql, valori);

    double acordat = 0;
    if (!schimbare) {
        // A pick takes everything left: 7.5 left grants 7.5, while an overdrawn figure of -3
        // grants 0 instead of booking a negative quantity.
        acordat = std::max(ramas, 0.0);
        legatura.Execute(QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Denumire, Ec, Dep, TipC,"
                                        " Cantitate, Pret, Discount, Tva)"
                                        " VALUES (?, (SELECT coalesce(max(Crt), 0) + 1 FROM Prod WHERE Document = ?),"
                                        " ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {document, document, tert, produs, apel.text(QStringLiteral("Denumire")), ec, dep, tipC,
                          acordat, apel.real(QStringLiteral("Pret")), apel.real(QStringLiteral("Discount")),
                          apel.real(QStringLiteral("Tva"))});
    } else {
        // What the line holds now is read from Prod rather than taken from the caller's dll, so an
        // outdated value on the client can't enlarge the grant.
        const double rezervat = scalar(legatura,
                                       QStringLiteral("SELECT coalesce(sum(Cantitate), 0) FROM Prod"
                                                      " WHERE Document = ? AND Crt = ?"),
                                       {document, crt});
        // The view has already subtracted this line's own booking, so it is added back before
        // limiting. With 6 left and 4 booked on the line, a request for 12 is granted 10, a
        // request for 5 is granted 5, and a negative request becomes 0.
        acordat = std::min(std::max(apel.real(QStringLiteral("ocx")), 0.0), std::max(ramas + rezervat, 0.0));
        // The sum above can't tell a missing line from one booked with 0, so the rows are counted
        // to choose between update and insert.
        auto rs = legatura.Execute(QStringLiteral("SELECT count(*) FROM Prod WHERE Document = ? AND Crt = ?"),
                                   {document, crt});
        const bool exista = rs->Fields(0).Value().toInt() > 0;
        rs->Close();
        // An update leaves the name, price, discount and VAT the line was booked with. The insert
        // keeps the caller's Crt, so the booking stays under the grid's number.
        if (exista)
            legatura.Execute(QStringLiteral("UPDATE Prod SET Cantitate = ?, Tert = ?, [Cod Produs] = ?, Ec = ?, Dep = ?,"
                                            " TipC = ? WHERE Document = ? AND Crt = ?"),
                             {acordat, tert, produs, ec, dep, tipC, document, crt});
        else
            legatura.Execute(QStringLiteral("INSERT INTO Prod (Document, Crt, Tert, [Cod Produs], Denumire, Ec, Dep, TipC,"
                                            " Cantitate, Pret, Discount, Tva) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                             {document, crt, tert, produs, apel.text(QStringLiteral("Denumire")), ec, dep, tipC, acordat,
                              apel.real(QStringLiteral("Pret")), apel.real(QStringLiteral("Discount")),
                              apel.real(QStringLiteral("Tva"))});
    }
    // The output is set after the release, so Stocul reports a quantity whose booking has gone
    // through every step above.
    punct.elibereaza();
    apel.puneIesire(QStringLiteral("Stocul"), acordat);
}

}  // namespace server
