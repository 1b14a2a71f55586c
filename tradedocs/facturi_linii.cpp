// The line grid's events: the product lists per class, quantity changes and the stock they
// move, the totals, the checks at the end of the lines and the cost-centre rows.
#include "tradedocs/facturi.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "shell/dialogcentre.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/parametru.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/randuricentre.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/conditieprodus.h"
#include "shell/documentecomerciale.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

#include <cmath>

using namespace platform::controls;
using namespace tradedocs;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::GrilaLiniiBaza;

namespace tradedocs {

double ConsStore(bool Tip, const QString &Document, const QString &Tert, const QString &CodProdus, bool TipC, int Crt,
                 int ec, const QString &Denumire, double Discount, double Tva, double Pret, int Dep, double ocx,
                 double dll)
{
    using namespace platform::db;
    Comanda cmd(&aMdiAlba::instance().Legatura());
    cmd.setCommandText(QStringLiteral("ConsStore"));
    cmd.setCommandType(adCmdStoredProc);
    auto &p = cmd.Parameters();
    cmd.AdaugaIntrare(QStringLiteral("Tip"), adInteger, 0, Tip ? 1 : 0);
    cmd.AdaugaIntrare(QStringLiteral("Document"), adVarWChar, 50, Document);
    cmd.AdaugaIntrare(QStringLiteral("Tert"), adVarWChar, 50, Tert);
    cmd.AdaugaIntrare(QStringLiteral("CodProdus"), adVarWChar, 50, CodProdus);
    cmd.AdaugaIntrare(QStringLiteral("TipC"), adInteger, 0, TipC ? 1 : 0);
    cmd.AdaugaIntrare(QStringLiteral("Crt"), adInteger, 0, Crt);
    cmd.AdaugaIntrare(QStringLiteral("ec"), adInteger, 0, ec);
    cmd.AdaugaIntrare(QStringLiteral("Denumire"), adVarWChar, 50, Denumire);
    cmd.AdaugaIntrare(QStringLiteral("Discount"), adDouble, 0, Discount);
    cmd.AdaugaIntrare(QStringLiteral("Tva"), adDouble, 0, Tva);
    cmd.AdaugaIntrare(QStringLiteral("Pret"), adDouble, 0, Pret);
    cmd.AdaugaIntrare(QStringLiteral("Dep"), adInteger, 0, Dep);
    cmd.AdaugaIntrare(QStringLiteral("ocx"), adDouble, 0, ocx);
    cmd.AdaugaIntrare(QStringLiteral("dll"), adDouble, 0, dll);
    p.Append(cmd.CreateParameter(QStringLiteral("Stocul"), adDouble, adParamOutput, 0));
    cmd.Execute();
    return p.Item(QStringLiteral("Stocul")).Value().toDouble();
}

bool clasaCustodie(int ec) { return ec == 72 || ec == 73 || ec == 82 || ec == 83; }

}  // namespace tradedocs

// ---- product lists ---------------------------------------------------------------------------

namespace {

enum class Pret { ListaDePreturi, PretVanzare, Zero, UltimaAchizitie };

struct Lista {
    QString nume;
    Pret pret;
    bool stoc;             // stock columns from the depot's table
    QString conditie;      // the kinds, with their stock condition (s = the depot's row)
    bool doarCuRand = false;
};

const QString Disponibil = QStringLiteral("(coalesce(s.Stoc, 0) - coalesce(s.R, 0))");

std::optional<Lista> listaClasei(int ec)
{
    const QString iesiri = QStringLiteral("Coduri Produse - Iesiri");
    const QString intrari = QStringLiteral("Coduri Produse - Intrari");
    switch (ec) {
    case 5: case 70:
        return Lista{iesiri, Pret::ListaDePreturi, true, Disponibil + QStringLiteral(" > 0 AND tp.Fel IN (3, 4, 7, 8)")};
    case 9: case 74:
        return Lista{iesiri, Pret::ListaDePreturi, true,
                     QStringLiteral("((") + Disponibil + QStringLiteral(" > 0 AND tp.Fel IN (3, 4, 7, 8)) OR tp.Fel = 5)")};
    case 6: case 10:
        return Lista{intrari, Pret::ListaDePreturi, false, QStringLiteral("tp.Fel IN (3, 4, 7, 5, 8)")};
    case 75: case 76:
        return Lista{intrari, Pret::ListaDePreturi, false, QStringLiteral("tp.Fel = 5")};
    case 71:
        return Lista{intrari, Pret::PretVanzare, false, QStringLiteral("tp.Fel IN (3, 4, 7, 8)")};
    case 85: case 86:
        return Lista{intrari, Pret::Zero, false, QStringLiteral("tp.Fel IN (5, 6)")};
    case 55:
        return Lista{intrari, Pret::UltimaAchizitie, false, QStringLiteral("tp.Fel IN (0, 1, 2, 3, 7, 8)")};
    case 59: case 84:
        return Lista{intrari, Pret::UltimaAchizitie, false, QStringLiteral("tp.Fel IN (0, 1, 2, 3, 5, 6, 7, 8)")};
    case 80:
        return Lista{intrari, Pret::UltimaAchizitie, false, QStringLiteral("tp.Fel = 4")};
    case 56:
        return Lista{iesiri, Pret::PretVanzare, true,
                     QStringLiteral("((") + Disponibil + QStringLiteral(" > 0 AND tp.Fel IN (0, 1, 3, 7, 8)) OR tp.Fel = 2)")};
    case 60:
        return Lista{iesiri, Pret::PretVanzare, true,
                     QStringLiteral("((") + Disponibil +
                         QStringLiteral(" > 0 AND tp.Fel IN (0, 1, 3, 7, 8)) OR tp.Fel IN (2, 5, 6))")};
    case 81:
        return Lista{iesiri, Pret::PretVanzare, true, Disponibil + QStringLiteral(" > 0 AND tp.Fel = 4"), true};
    default:
        return std::nullopt;
    }
}

}  // namespace

// The product list of the class, its pattern bound. The grid's condition names the column it
// filters on; only the product's code or name is taken.
void Facturi::CautareProdus(const QString &Filtru)
{
    QString col, model;
    if (!shell::comert::CautareProdusPermisa(Filtru, col, model))
        return;
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const QString data = c.DataDocCurent.toString(QStringLiteral("yyyy-MM-dd"));

    if (ec == 72 || ec == 73) {
        shell::DeschideCautarea(
            QStringLiteral("SELECT [Cod Produs], [Denumire Produs], [Ramas De Facturat], Tva, Pret, Tip, Discount, Client,"
                           " DepCust FROM Custodie WHERE %1 LIKE ? AND Client = ? AND DepCust = ? AND %2 > 0 ORDER BY [Cod Produs]")
                .arg(col, ec == 72 ? QStringLiteral("[Ramas de facturat1]") : QStringLiteral("[Ramas de facturat]")),
            QStringLiteral("Produse Custodie"), {model, txtTert->Text(), int(c.DepozitCurent)});
        return;
    }
    if (ec == 82 || ec == 83) {
        shell::DeschideCautarea(
            QStringLiteral("SELECT [Cod Produs], [Denumire Produs], abs([Ramas De Facturat]), Tva, Pret, tip, Discount,"
                           " Furnizor FROM Consign WHERE %1 LIKE ? AND Furnizor = ? AND %2 > 0 ORDER BY [Cod Produs]")
                .arg(col, ec == 82 ? QStringLiteral("[Ramas de facturat1]") : QStringLiteral("[Ramas de facturat]")),
            QStringLiteral("Produse Consignatie"), {model, txtTert->Text()});
        return;
    }
    const std::optional<Lista> lista = listaClasei(ec);
    if (!lista)
        return;
    if (lista->stoc && (c.DepozitCurent < 1))
        return;   // no depot, no stock table to read
    const QString depozit = shell::tabelStoc(int(c.DepozitCurent));
    QVariantList valori;
    QString pret, discount, joinPreturi;
    switch (lista->pret) {
    case Pret::ListaDePreturi:
        // The partner's own list first; a document list other than "LP" next (no fallback to
        // the selling price then), else the selling price. Its discount is the group's where
        // the partner's list does not price the product.
        joinPreturi = QStringLiteral(
            " LEFT JOIN (SELECT LpL.cod AS Cod, LpL.pret * LpVal.Curs AS Pret, Magazine.Discount AS Discount"
            "  FROM LpL INNER JOIN LP ON LpL.Lp = LP.Lp INNER JOIN LpVal ON LpL.Valuta = LpVal.Valuta"
            "  INNER JOIN Magazine ON Magazine.LPS = LP.Lp"
            "  WHERE Magazine.Magazin = ? AND ? BETWEEN LP.VDL AND LP.VPL) ts ON p.[Cod Produs] = ts.Cod");
        valori << txtTert->Text() << data;
        if (Lp == QLatin1String("LP")) {
            pret = QStringLiteral("coalesce(ts.Pret, p.[Pret Vanzare])");
        } else {
            joinPreturi += QStringLiteral(
                " LEFT JOIN (SELECT LpL.cod AS Cod, LpL.pret * LpVal.Curs AS Pret"
                "  FROM LpL INNER JOIN LP ON LpL.Lp = LP.Lp INNER JOIN LpVal ON LpL.Valuta = LpVal.Valuta"
                "  WHERE LP.Lp = ? AND ? BETWEEN LP.VDL AND LP.VPL) t ON p.[Cod Produs] = t.Cod");
            valori << Lp << data;
            pret = QStringLiteral("coalesce(ts.Pret, t.Pret, 0)");
        }
        discount = QStringLiteral("CASE WHEN ts.Pret IS NULL THEN g.Discount ELSE -ts.Discount END");
        break;
    case Pret::PretVanzare:
        pret = QStringLiteral("p.[Pret Vanzare]");
        discount = QStringLiteral("0");
        break;
    case Pret::Zero:
        pret = discount = QStringLiteral("0");
        break;
    case Pret::UltimaAchizitie:
        pret = QStringLiteral("coalesce((SELECT MAX(l.Pret) FROM LastPrice u"
                              " INNER JOIN CapDocInt d ON d.[Data Documentului] = u.DataMax"
                              " INNER JOIN [Linii DocInt] l ON l.Document = d.Document AND l.[Cod Produs] = u.[Cod Produs]"
                              " WHERE u.[Cod Produs] = p.[Cod Produs]), 0)");
        discount = QStringLiteral("0");
        break;
    }
    const QString stoc = lista->stoc ? QStringLiteral("%1 AS [Disponibil], coalesce(s.Stoc, 0) AS [Stoc Curent],"
                                                      " coalesce(s.C, 0) AS Comenzi")
                                           .arg(Disponibil)
                                     : QStringLiteral("0 AS [Disponibil], 0 AS [Stoc Curent], 0 AS Comenzi");
    // Every column named, so that the list shows a title over each.
    QString sql = QStringLiteral("SELECT p.[Cod Produs], p.[Denumire Produs], %1, p.TVA, %2 AS Pret, tp.Fel,"
                                 " 'Lei' AS Valuta, %3 AS Discount"
                                 " FROM CoduriProdus p INNER JOIN TipuriProduse tp ON p.[Tip Produs] = tp.[Tip Produs]")
                      .arg(stoc, pret, discount);
    if (lista->stoc)
        sql += QStringLiteral(" %1 JOIN %2 s ON p.[Cod Produs] = s.COD")
                   .arg(lista->doarCuRand ? QStringLiteral("INNER") : QStringLiteral("LEFT"), depozit);
    if (lista->pret == Pret::ListaDePreturi)
        sql += QStringLiteral(" INNER JOIN Subgrupeprodus sg ON p.[Subgrupa Produs] = sg.[Subgrupa Produs]"
                              " INNER JOIN GrupeProdus g ON sg.[Grupa Produs] = g.[Grupa Produs]") +
               joinPreturi;
    sql += QStringLiteral(" WHERE p.%1 LIKE ? AND %2 AND p.Inactiv = 0 ORDER BY p.[Denumire Produs]")
               .arg(col, lista->conditie);
    valori << model;
    shell::DeschideCautarea(sql, lista->nume, valori);
}

// ---- quantities and stock --------------------------------------------------------------------

void Facturi::CereMesaj(const QString &Text, int Butoane, bool &Nu)
{
    Nu = ModulSubrutine::objMesaj().Arata(Text, 48, Butoane, Caption(), 3000, 3000) == 7;
}

// The Prod rows of a removed custody or consignment line go, and the later lines' rows move up.
void Facturi::curataProd(int Crt)
{
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString document = ModulSubrutine::Context().DocumentCurent;
    l.Execute(QStringLiteral("DELETE FROM Prod WHERE Document = ? AND Crt = ?"), {document, Crt});
    l.Execute(QStringLiteral("UPDATE Prod SET Crt = Crt - 1 WHERE Document = ? AND Crt >= ?"), {document, Crt});
}

// A custody line's booking brought down to the quantity the line holds.
void Facturi::rezervaCatLinia(int Crt, double Cantitate)
{
    aMdiAlba::instance().Legatura().Execute(QStringLiteral("UPDATE Prod SET Cantitate = ? WHERE Document = ? AND Crt = ?"),
                                            {Cantitate, ModulSubrutine::Context().DocumentCurent, Crt});
}

// The custody and consignment bookings carry the grid's line numbers, so they follow every
// line removed or inserted, text and blank lines included: a line removed without a quantity
// event (a text line) takes the later bookings up one number, a line inserted takes them down.
// A line whose bookings the quantity handler already removed is not counted twice.
void Facturi::urmeazaRezervarile(double Suma, int Crt)
{
    const bool dejaCuratat = ProdCuratat == Crt;
    ProdCuratat = 0;
    if (Suma == -1 && dejaCuratat)
        return;
    try {
        shell::MiscaLinia([&] {
            if (Suma == -1)
                curataProd(Crt);
            else
                aMdiAlba::instance().Legatura().Execute(
                    QStringLiteral("UPDATE Prod SET Crt = Crt + 1 WHERE Document = ? AND Crt >= ?"),
                    {ModulSubrutine::Context().DocumentCurent, Crt});
        });
    } catch (const platform::Eroare &e) {
        ModulSubrutine::ArataEroarea(e);
    }
}

// One line change, one transaction: the custody or consignment booking, the depot's stock and
// the clean-up of a removed line commit together or not at all (run again whole after a
// deadlock). A failure leaves the line with its old quantity and says why.
void Facturi::SchimbareCantitate(bool Restituie, const QString &CodProdus, double CantitateVeche, double &Cantitate,
                                 int Crt)
{
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const bool custodie = clasaCustodie(ec);
    const bool miscaDepozitul = ec != 73 && ec != 82 && ec != 83;
    double cerut = Cantitate;
    bool curatat = false;
    try {
        shell::MiscaLinia([&] {
            cerut = Cantitate;
            curatat = false;
            bool rezervat = false;
            if (custodie && Restituie) {
                curataProd(Crt);
                curatat = true;
            } else if (custodie && cerut != CantitateVeche) {
                const double stocul = ConsStore(true, c.DocumentCurent, txtTert->Text(), CodProdus,
                                                !(ec == 72 || ec == 73), Crt, ec, QString(), 0, 0, 0,
                                                c.DepozitCurent, cerut, CantitateVeche);
                if (stocul != cerut)
                    cerut = stocul;
                rezervat = true;
            }
            const double acordat = cerut;
            if (miscaDepozitul)
                ModulSubrutine::MiscaStocul(Restituie, CodProdus, CantitateVeche, cerut);
            // The depot gave less than the custody booking: the booking keeps what the line holds,
            // or the partner's remaining quantity would stay short by the difference.
            if (rezervat && cerut < acordat)
                rezervaCatLinia(Crt, cerut);
            // A line left with nothing goes from the grid: its bookings go now, and the later
            // lines' bookings move up with the lines.
            if (custodie && !Restituie && cerut == 0 && CantitateVeche != 0) {
                curataProd(Crt);
                curatat = true;
            }
        });
        if (curatat)
            ProdCuratat = Crt;
        if (!Restituie)
            Cantitate = cerut;
    } catch (const platform::Eroare &e) {
        if (!Restituie)
            Cantitate = CantitateVeche;
        ModulSubrutine::ArataEroarea(e);
    }
}

// ---- totals, excise and VAT ------------------------------------------------------------------

void Facturi::Totaluri(double ValoareNeta, double Accize, double Tva)
{
    txtVAlNet->setValoare(ValoareNeta);
    txtAccizeJos->setValoare(Accize);
    txtTVA1->setValoare(Tva);
    txtVAlTOT->setValoare(ValoareNeta + Tva);
}

void Facturi::CereTaxe(double ValoareNeta, double Suma, const QString &Text, bool EsteAcciza)
{
    (void)Text;
    const int ec = ModulSubrutine::Context().EcCurent;
    lblAccize->setValoare(ValoareNeta);
    txtAccize->setValoare(Suma);
    lblAccize->setTag(EsteAcciza ? QStringLiteral("ACCIZE") : QStringLiteral("TVA"));
    (*z)(1)->setCaption(EsteAcciza ? QStringLiteral("din care accize :") : QStringLiteral("Valoare TVA:"));
    (*z)(2)->setCaption(QStringLiteral("Valoare Neta :"));
    lblAccize->show();
    const bool dinAvize = ec == 11 || ec == 12 || ec == 61 || ec == 62;
    const bool preluat = ec == 7 || ec == 8 || ec == 57 || ec == 58;
    if ((DinAviz.isEmpty() && dinAvize) || preluat || (!dinAvize && !preluat && LiniiFacturi->vizualizeaza()))
        txtAccize->setBlocat(true);
    shell::comert::ArataCadrul(*this, frmAccize);
    txtAccize->SetFocus();
}

// ---- end of the lines ------------------------------------------------------------------------

void Facturi::SfarsitLinii(bool &Refuz)
{
    const int ec = ModulSubrutine::Context().EcCurent;
    const auto linii = LiniiFacturi->Linii();
    // 1. the cost-centre split of each line that has one must add up to the line's value;
    // 2. stocked products never carry a negative price
    if (!shell::comert::LiniiCorecte(*LiniiCentre, *linii)) {
        Refuz = true;
        return;
    }
    // 3. the transport frame's VAT box
    txtX->setValoare(linii->TotalTva());
    // 4. a client series of the "Cu chitante" kind takes a cash receipt first
    if (clasaClient(ec)) {
        const QString text = txtDocument->Text();
        const int blanc = text.indexOf(QLatin1Char(' '));
        QString tip;
        if (blanc > 0) {
            bool ok = false;
            const qlonglong numar = text.mid(blanc + 1).trimmed().toLongLong(&ok);
            if (ok) {
                auto rs = aMdiAlba::instance().Legatura().Execute(
                    QStringLiteral("SELECT TipFactura FROM SeriiDocumente WHERE FirstDoc <= ? AND LastDoc >= ? AND Serie = ?"),
                    {numar, numar, text.left(blanc)});
                if (!rs->Eof())
                    tip = rs->Fields(0).Value().toString();
                rs->Close();
            }
        }
        if (tip == QLatin1String("Cu chitante")) {
            CuChitanta = true;
            shell::comert::ArataCadrul(*this, fmeChitante);
            if (!strChitantaId.isEmpty()) {
                txtNumar->setText(strNumarChitanta);
                txtCasierie->setText(strDenumireCasierie);
                txtCasierie->setTag(QStringLiteral("0"));
            } else {
                txtNumar->setText(QString());
                txtCasierie->setText(QString());
            }
            txtValoare->setValoare(txtVAlTOT->Valoare());
            txtNumar->SetFocus();
            return;
        }
    }
    // 5. the transport frame
    arataTransportul();
}

// ---- cost centres ----------------------------------------------------------------------------

void Facturi::ModificaLinii(double Suma, int Crt)
{
    const int ec = ModulSubrutine::Context().EcCurent;
    if (Suma == -1 || Suma == -2) {
        platform::linegrids::UrmeazaLiniile(*LiniiCentre, Suma, Crt);
        if (clasaCustodie(ec))
            urmeazaRezervarile(Suma, Crt);
        return;
    }
    if (Suma < 0)
        return;
    const bool factura = (ec >= 9 && ec <= 12) || (ec >= 72 && ec <= 76) || (ec >= 59 && ec <= 62) || (ec >= 82 && ec <= 86);
    if (!factura)
        return;
    deschideCentrele(Suma, Crt);
}

void Facturi::deschideCentrele(double Suma, int Crt)
{
    using shell::DialogCentre;
    const int ec = ModulSubrutine::Context().EcCurent;
    // An invoice being made from delivery notes keeps its split editable in a view-only grid.
    const bool dinAvize = !DinAviz.isEmpty() && (ec == 11 || ec == 12 || ec == 61 || ec == 62);
    const bool doarCitire = dinAvize ? false : LiniiFacturi->vizualizeaza();
    shell::comert::DeschideCentrele(LaMisto, *LiniiCentre, Crt, Suma, doarCitire, [this, Crt](DialogCentre &d) {
        CrtCentre = Crt;
        connect(&d, &DialogCentre::FaUnload, this, &Facturi::LaMisto_FaUnload);
    });
}

void Facturi::LaMisto_FaUnload(std::shared_ptr<ColectieRanduri> LiniiCV)
{
    shell::comert::InchideCentrele(*this, LaMisto, *LiniiCentre, CrtCentre, LiniiCV);
}
