/*
 * Fills a fixture database with rows for pricing orders and supplies a report component that
 * accepts one call and refuses others. The rows go in through a connection that the caller has
 * already opened on a database with its tables in place. The component holds no state: it checks
 * the method name and the number of arguments, so a mistaken call ends in an error instead of
 * passing unnoticed.
 */
#pragma once
// The order and price-list screens on a fixture server: the master-data environment, the
// screens registered, and the products, purchases, lists and rates the pricing cases need.
// A stand-in for the delivery-note report component records nothing itself; the recording
// factory around it keeps each call with its record sets.
#include "tests/masterdata/masterdatatestsupport.h"

#include "orders/ko.h"
#include "orders/oslp.h"
#include "platform/reports/reportfactory.h"

namespace orderstest {

// Keeps nothing between calls, so a new instance can be made for each report.
class RaportInsotireDeTest : public platform::reports::ReportComponent {
public:
    QString className() const override { return QStringLiteral("RaportInsotire"); }
    // The arguments are counted but neither read nor changed, and success returns an empty
    // QVariant.
    QVariant call(const QString &method, QVariantList &args) override
    {
        // The comparison is case-sensitive, and it comes before the count: an unknown method gives
        // 438 whatever its arguments, while AvizView with 8 or 10 of them gives 450.
        if (method != QLatin1String("AvizView"))
            throw platform::Eroare(438, QStringLiteral("Object doesn't support this property or method"),
                                   QStringLiteral("RaportInsotire"));
        if (args.size() != 9)
            throw platform::Eroare(450, QStringLiteral("Wrong number of arguments"), QStringLiteral("RaportInsotire"));
        return {};
    }
};

// Runs plain inserts, so it is meant for one call per database. The UPDATE needs store C100 to
// exist already; without it no row changes and no error is raised.
inline void adaugaRanduri(platform::db::Legatura &l)
{
    // Rows that others name go in first: product types before products, document and list headers
    // before their lines. The prices of P3 differ by source, so a wrong source shows in the
    // result: 10 is its sale price, 5 comes from LP 0, 6 from LP 1 and 9 from the last purchase
    // date, where 8 also stands.
    for (const char *sql : {
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MAT', 3), ('SERVICII', 5)",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Cod Bare Articol], [Cod Bare Carton],"
             " [Cod Bare Palet], [Tip Produs], AC, [Subgrupa Produs], TVA, Ad, [Pret Vanzare], [Unitate de Vanzare],"
             " [Bucati La Bax], [Cod Vamal], P, Inactiv) VALUES"
             " ('P3', 'Surub', ' ', ' ', ' ', 'MAT', '', 'SG1', 19, '', 10, 'KG', 1, 'CV1', 'PR', 0),"
             " ('P4', 'Piulita', ' ', ' ', ' ', 'MAT', '', 'SG2', 19, '', 1234.4, 'BUC', 1, 'CV1', 'PR', 0),"
             " ('S1', 'Transport', ' ', ' ', ' ', 'SERVICII', '', 'SG1', 19, '', 100, 'BUC', 1, 'CV1', 'PR', 0),"
             " ('K3', 'Retras', ' ', ' ', ' ', 'MAT', '', 'SG1', 19, '', 5, 'BUC', 1, 'CV1', 'PR', 1)",
             "INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Cod Fiscal], Agent, Inactiv, [Adresa Facturare], Judet,"
             " [Cont Bancar], DenumireBanca, [Nr de imatriculare in RC]) VALUES"
             " ('F1', 'Furnizor Unu', 'RO77', 5, 0, 'Str. Furnizor 1', 'Cluj', 'RO99F', 'Banca F', 'J12/1')",
             "UPDATE Magazine SET [Adresa Facturare] = 'Str. Client 1', Judet = 'Brasov', [Cont Bancar] = 'RO11C',"
             " DenumireBanca = 'Banca C', [Nr de imatriculare in RC] = 'J08/2' WHERE Magazin = 'C100'",
             // Purchases of P3: the last date has two lines, the higher price wins.
             "INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor) VALUES"
             " ('F-1', 55, 1, '2009-02-01', 'F1'), ('F-2', 55, 1, '2009-03-01', 'F1')",
             "INSERT INTO [Linii DocInt] (Document, Crt, [Cod Produs], Cantitatea, Pret, TVA, Discount) VALUES"
             " ('F-1', 1, 'P3', 1, 7, 19, 0), ('F-2', 1, 'P3', 1, 8, 19, 0), ('F-2', 2, 'P3', 1, 9, 19, 0)",
             "INSERT INTO LP (Lp, Denumire, VDL, VPL) VALUES ('LP 0', 'Anual', '2009-01-01', '2009-12-31'),"
             " ('LP 1', 'Martie', '2009-03-01', '2009-03-20')",
             "INSERT INTO LPL (Lp, Cod, Denumire, Pret, Valuta, Crt) VALUES ('LP 0', 'P3', 'Surub', 5, 'ROL', 1),"
             " ('LP 0', 'S1', 'Transport', 30, 'ROL', 2), ('LP 0', 'P1', 'Material', 4, 'ROL', 3),"
             " ('LP 1', 'P3', 'Surub', 6, 'ROL', 1)",
         })
        l.Execute(QString::fromLatin1(sql));
}

}  // namespace orderstest
