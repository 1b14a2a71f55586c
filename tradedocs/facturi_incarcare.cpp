// Documents that come from the server: a stored document opened by the browser, the lines of
// the document a new one is made from (a delivery note taken into an invoice, a reversal, an
// order), and the client series pick that reserves a number.
#include "tradedocs/facturi.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/politicastoc.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/documentecomerciale.h"
#include "shell/documentlock.h"
#include "shell/liniicomanda.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"

using namespace platform::controls;
using namespace tradedocs;

namespace tradedocs {

QDate dataDinCamp(const QVariant &v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

}  // namespace tradedocs

namespace {

// The series picked takes a cash receipt with each document (its invoice kind).
bool serieCuChitante(int idSerie)
{
    auto rs = aMdiAlba::instance().Legatura().Execute(QStringLiteral("SELECT TipFactura FROM SeriiDocumente WHERE IdSerie = ?"),
                                                      {idSerie});
    const bool cu = !rs->Eof() && rs->Fields(0).Value().toString() == QLatin1String("Cu chitante");
    rs->Close();
    return cu;
}

// One row of a line query: 0 line number, 1 code (or a text line's text), 2 name (";" for a
// text line), 3 quantity, 4 price, 5 discount, 6 VAT %, 7 excise, 8 kind, 9 purchase price.
struct RandLinie {
    QString cod, denumire;
    double cantitate = 0, pret = 0, discount = 0, tva = 0, accize = 0, pretAchizitie = 0;
    int fel = 0;
    bool text() const { return denumire == QLatin1String(";"); }
};

QList<RandLinie> citesteLinii(const QString &sql, const QVariantList &valori)
{
    QList<RandLinie> randuri;
    auto rs = aMdiAlba::instance().Legatura().Execute(sql, valori);
    const int coloane = rs->Fields().Count();
    for (; !rs->Eof(); rs->MoveNext()) {
        RandLinie r;
        r.cod = rs->Fields(1).Value().toString();
        r.denumire = rs->Fields(2).Value().toString();
        r.cantitate = rs->Fields(3).Value().toDouble();
        r.pret = rs->Fields(4).Value().toDouble();
        r.discount = rs->Fields(5).Value().toDouble();
        r.tva = rs->Fields(6).Value().toDouble();
        r.accize = rs->Fields(7).Value().toDouble();
        r.fel = rs->Fields(8).Value().toInt();
        if (coloane > 9)
            r.pretAchizitie = rs->Fields(9).Value().toDouble();
        randuri << r;
    }
    rs->Close();
    return randuri;
}

bool felStocat(int fel) { return fel == 0 || fel == 1 || fel == 3 || fel == 4 || fel == 7; }

// The lines of a document that exists (a stored one, or the origin of a new one, such as an
// order of more than 200 lines) all go in, whatever the grid's limit is at that moment: the
// limit is for typing, and a line refused here would be lost at the next save, its goods
// already moved. The caller sets the limit for typing afterwards.
void faLocPentru(platform::linegrids::GrilaLiniiFactura &grila, int linii)
{
    const int necesare = grila.Linii()->NumarElemente() + linii;
    if (grila.NrLiniiDoc() < necesare)
        grila.setNrLiniiDoc(necesare);
}

// The client returns carry each line's purchase price (what the returned goods cost), as the
// origin or the stored return had it.
bool cuPretAchizitie(int ec) { return ec == 10 || ec == 12; }

// One stored or origin line into the grid, with `cantitate` as its quantity.
void puneRand(platform::linegrids::GrilaLiniiFactura &grila, const RandLinie &r, double cantitate, bool pretAchizitie)
{
    if (pretAchizitie)
        grila.PuneLinie(r.cod, r.denumire, cantitate, r.pret, r.discount, r.accize, r.tva, quint8(r.fel), true, QString(),
                        r.pretAchizitie);
    else
        grila.PuneLinie(r.cod, r.denumire, cantitate, r.pret, r.discount, r.accize, r.tva, quint8(r.fel), true);
}

// A document's stored lines into the grid, in one fill (one layout and one totals event).
void puneLiniile(platform::linegrids::GrilaLiniiFactura &grila, const QList<RandLinie> &randuri, bool pretAchizitie)
{
    const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(&grila);
    faLocPentru(grila, int(randuri.size()));
    for (const RandLinie &r : randuri)
        puneRand(grila, r, r.cantitate, pretAchizitie);
}

}  // namespace

QString Facturi::interogareLinii(bool client)
{
    if (client)
        return QStringLiteral(
            "SELECT l.Crt, l.[Cod Produs], l.[Denumire Produs], l.Cantitatea, l.Pret, l.Discount, l.TVA, l.Accize,"
            " tp.Fel, l.PretAchizitie FROM Linii_IESIRI l, CoduriProdus p, TipuriProduse tp"
            " WHERE l.[Cod Produs] = p.[Cod Produs] AND p.[Tip Produs] = tp.[Tip Produs] AND l.Document = ?"
            " UNION ALL SELECT Crt, Text, ';', 3, 4, 5, 6, 7, 8, 0 FROM [Linii_Text] WHERE Document = ?"
            " ORDER BY 1");
    return QStringLiteral(
        "SELECT l.Crt, l.[Cod Produs], l.[Denumire Produs], l.Cantitatea, l.Pret, l.Discount, l.TVA, l.Accize, tp.Fel"
        " FROM [Linii DocInt] l, CoduriProdus p, TipuriProduse tp"
        " WHERE l.[Cod Produs] = p.[Cod Produs] AND p.[Tip Produs] = tp.[Tip Produs] AND l.Document = ?"
        " UNION ALL SELECT Crt, Text, ';', 3, 4, 5, 6, 7, 8 FROM [Linii_Text] WHERE Document = ?"
        " ORDER BY 1");
}

// ---- a stored document -----------------------------------------------------------------------

void Facturi::IncarcaAviz(const shell::DocumentDeschis &document)
{
    PreiaDocumentul(document);
    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    const QString cheie = c.DocumentCurent;
    const bool client = clasaClient(c.EcCurent);
    // The browser locked the document before it loaded the editor.
    documentPornit_ = true;

    AranjeazaTipDocument();
    frmAsteapta->show();
    frmAsteapta->raise();
    frmTrans->hide();

    auto sters = [this](const QString &text) {
        mesaj(text, 16, QStringLiteral("Inregistrare Stearsa"));
        ModulSubrutine::ParasesteDocumentul();
        documentPornit_ = false;
        Unload();
    };

    auto cap = l.Execute(client ? QStringLiteral("SELECT * FROM CAP_IESIRI WHERE Document = ?")
                                : QStringLiteral("SELECT * FROM CapDocInt WHERE Document = ?"),
                         {cheie});
    if (cap->Eof()) {
        cap->Close();
        sters(QStringLiteral("Acest document a fost sters!!"));
        return;
    }
    auto camp = [&cap](const QString &nume) { return cap->Fields(nume).Value(); };

    txtTert->setText(cap->Fields(6).Value().toString());
    txtAgent->setText(camp(QStringLiteral("Denumire Agent")).toString());
    txtAgent->setTag(camp(QStringLiteral("Agent")).toString());
    (*cmbDepozit)(0)->AddItem(QString::number(c.DepozitCurent) + QStringLiteral("- Depozit Marfa"));
    (*cmbDepozit)(0)->setListIndex((*cmbDepozit)(0)->ListCount() - 1);
    document_.data = dataDinCamp(camp(QStringLiteral("Data Documentului")));
    document_.dataPlatii = dataDinCamp(camp(QStringLiteral("Data Platii")));
    c.DataDocCurent = document_.data;
    c.DataPlatiiCurenta = document_.dataPlatii;
    lblDataDocument->setCaption(c.DataDocCurent.toString(QStringLiteral("dd/MM/yyyy")));
    lblDataPlata->setCaption(c.DataPlatiiCurenta.toString(QStringLiteral("dd/MM/yyyy")));
    txtSerie->hide();
    txtDocument->setLeft(txtSerie->Left());
    txtDocument->setWidth(2625);
    txtDocument->setText(cheie);
    const double tva = camp(QStringLiteral("Valoare TVA")).toDouble();
    txtX->setValoare(tva);
    txtClient->setCaption(cap->Fields(7).Value().toString());
    CuChitanta = false;
    if (client) {
        const QVariant chitanta = camp(QStringLiteral("ChitantaId"));
        if (!chitanta.isNull() && !chitanta.toString().isEmpty()) {
            CuChitanta = true;
            strChitantaId = chitanta.toString();
        }
    }
    if (CuChitanta) {
        auto rs = l.Execute(QStringLiteral("SELECT Banca, DenumireBanca, DocumentTert FROM CapIncasari WHERE Document = ?"),
                            {strChitantaId});
        if (!rs->Eof()) {
            strCasierieId = rs->Fields(0).Value().toString();
            strDenumireCasierie = rs->Fields(1).Value().toString();
            strNumarChitanta = rs->Fields(2).Value().toString();
        } else {
            strDenumireCasierie.clear();
        }
        rs->Close();
    }
    QString codFiscal;
    {
        auto rs = client ? l.Execute(QStringLiteral("SELECT [Cod Fiscal], Lp FROM Magazine WHERE Magazin = ?"), {txtTert->Text()})
                         : l.Execute(QStringLiteral("SELECT [Cod Fiscal] FROM Furnizori WHERE Furnizor = ?"), {txtTert->Text()});
        if (!rs->Eof()) {
            codFiscal = rs->Fields(0).Value().toString();
            if (client) {
                const QString lp = rs->Fields(1).Value().toString();
                Lp = lp == QLatin1String("LP - Normal") ? QStringLiteral("LP") : lp;
            }
        }
        rs->Close();
    }
    const double neta = camp(QStringLiteral("Valoare Neta")).toDouble();
    txtAccizeJos->setValoare(camp(QStringLiteral("Accize")).toDouble());
    txtVAlNet->setValoare(neta);
    txtTVA1->setValoare(tva);
    txtVAlTOT->setValoare(neta + tva);
    txtCodFiscal->setCaption(codFiscal);
    txtCredit->setValoare(camp(QStringLiteral("Debit Maxim")).toDouble());
    document_.clasa = camp(QStringLiteral("EC")).toInt();
    c.EcCurent = quint8(document_.clasa);
    const int ec = c.EcCurent;
    LiniiFacturi->setClasaDoc(c.EcCurent);

    // The transport details, each part followed by ":" as the save writes them.
    const QStringList parti = shell::comert::PieseDateFactura(camp(QStringLiteral("DateFactura")).toString());
    for (int i = 0; i < parti.size() && i + 2 <= 9; ++i) {
        (*txt)(i + 2)->setText(parti.at(i));
        (*txt)(i + 2)->setDataChanged(false);
    }
    const QDate dinData = dataDinCamp(camp(QStringLiteral("DinData")));
    const QDate dataInv = dinData.isValid() ? dinData : s.DataLucru;
    if (dataInv.isValid())
        DataInv->setValue(std::clamp(dataInv, DataInv->MinDate(), DataInv->MaxDate()));
    DataInv->setDataChanged(false);
    (*txt)(1)->setText(camp(QStringLiteral("NrEx")).toString());
    (*txt)(1)->setDataChanged(false);
    if (ec == 70 || ec == 71) {
        (*cmbDepozit)(1)->AddItem(camp(QStringLiteral("DepCust")).toString() + QStringLiteral("-Dep Custodie"));
        (*cmbDepozit)(1)->setListIndex((*cmbDepozit)(1)->ListCount() - 1);
    }

    bool vizualizare = false;
    const bool validat = camp(QStringLiteral("Validat")).toInt() != 0;
    switch (ec) {
    case 7: case 8: case 11: case 12: case 74: case 72: case 73: case 82: case 83:
    case 57: case 58: case 61: case 62: case 84:
        vizualizare = true;
        break;
    case 5: case 6: case 9: case 10: case 70: case 71: case 75: case 76:
        vizualizare = validat;
        break;
    default: {
        vizualizare = shell::comert::DoarVizualizare(validat, client ? QString() : camp(QStringLiteral("Transferat")).toString());
        break;
    }
    }
    cap->Close();
    LiniiFacturi->setVizualizeaza(vizualizare);
    if (vizualizare) {
        DataInv->setEnabled(false);
        for (TextBox *t : txt->elements())
            t->setLocked(true);
        txtX->setBlocat(true);
        // An invoice return keeps its lock while it is shown; every other document gives it
        // back at once.
        switch (ec) {
        case 10: case 12: case 60: case 62: case 73: case 76: case 83: case 86:
            break;
        default:
            ModulSubrutine::ElibereazaDocument();
            documentPornit_ = false;
            break;
        }
        mesaj(QStringLiteral("Acest Document nu poate fi modificat !"), 48, QStringLiteral("Vizualizare Document"));
        LiniiFacturi->Vizul();
    }

    if (!(*txt)(9)->Text().isEmpty()) {
        shell::comert::CitesteServiciile(l, *(*txt)(9), *ValServ, TvaServicii);
    }

    const QList<RandLinie> randuri = citesteLinii(interogareLinii(client), {cheie, cheie});
    if (randuri.isEmpty()) {
        frmAsteapta->hide();
        sters(QStringLiteral("Acest document nu contine linii!!"));
        return;
    }
    c.InModificare = true;
    document_.inModificare = true;
    puneLiniile(*LiniiFacturi, randuri, cuPretAchizitie(ec));

    // The cost-centre rows, two per split row: the centre code, then the second code.
    shell::comert::IncarcaCentre(l, cheie, *LiniiCentre, 1);

    shell::comert::IncheieIncarcarea(*LiniiFacturi, *frmAntet, *txtTert, *frmAsteapta, 200, vizualizare);
}

// ---- origin lines ----------------------------------------------------------------------------

void Facturi::IncarcaLiniiFactura()
{
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const bool client = clasaClient(ec);
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    auto cap = l.Execute(client ? QStringLiteral("SELECT [Valoare Neta], Accize, [Valoare TVA] FROM CAP_IESIRI WHERE Document = ?")
                                : QStringLiteral("SELECT [Valoare Neta], Accize, [Valoare TVA] FROM CapDocInt WHERE Document = ?"),
                         {c.DocumentCurent});
    double neta = 0, accize = 0, tva = 0;
    if (!cap->Eof()) {
        neta = cap->Fields(0).Value().toDouble();
        accize = cap->Fields(1).Value().toDouble();
        tva = cap->Fields(2).Value().toDouble();
    }
    cap->Close();
    txtVAlNet->setValoare(neta);
    txtAccizeJos->setValoare(accize);
    txtTVA1->setValoare(tva);
    txtVAlTOT->setValoare(neta + tva);
    puneLiniile(*LiniiFacturi, citesteLinii(interogareLinii(client), {c.DocumentCurent, c.DocumentCurent}),
                cuPretAchizitie(ec));
}

void Facturi::StergeLinii()
{
    // In one step: the grid lays itself out once, not once a line.
    LiniiFacturi->Linii()->Goleste();
}

// The lines of the document this one is made from, once its number is reserved: a delivery
// note taken into an invoice (view only), a reversal (a supplier reversal takes the goods from
// stock again; a client reversal brings them back into the depot, as its lines would have,
// typed, so that the stock agrees with the lines that a later change or delete takes back), an
// order (its goods taken from stock; Start already took the order itself, under its lock, with
// the number). The reads and the stock moves are one transaction; a failure undoes them all and
// puts no line in. The totals are those of the origin's rows.
void Facturi::PreiaLiniileOriginii()
{
    ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const bool client = clasaClient(ec);
    const QString d = DinAviz;
    const QString linii = client ? QStringLiteral("Linii_IESIRI") : QStringLiteral("[Linii DocInt]");
    // Only the client lines keep a purchase price.
    const QString pretAchizitie = client ? QStringLiteral(", l.PretAchizitie") : QString();
    const QString pretText = client ? QStringLiteral(", 0") : QString();
    QString text, sql;
    QVariantList valori{d, d};
    bool iaDinStoc = false;
    switch (EsteStorno) {
    case 1:
        text = QStringLiteral("Acesta Factura  Provine din Avizul cu Nr :  ") + d;
        sql = QStringLiteral("SELECT Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, Discount, TVA, Accize, 100%2"
                             " FROM %1 l WHERE Document = ?"
                             " UNION ALL SELECT Crt, Text, ';', 3, 4, 5, 6, 7, 100%3 FROM [Linii_Text] WHERE Document = ?"
                             " ORDER BY 1")
                  .arg(linii, pretAchizitie, pretText);
        break;
    case 2:
        // A reversed delivery note says so; any other reversed document is an invoice.
        text = QStringLiteral("Acest Storno Provine din ") +
               ((ec == 6 || ec == 56) ? QStringLiteral(" Avizul ") : QStringLiteral(" Factura ")) +
               QStringLiteral(" cu Nr :  ") + d;
        sql = QStringLiteral("SELECT l.Crt, l.[Cod Produs], l.[Denumire Produs], l.Cantitatea, l.Pret, l.Discount, l.TVA,"
                             " l.Accize, tp.Fel%2 FROM %1 l, CoduriProdus p, TipuriProduse tp"
                             " WHERE p.[Cod Produs] = l.[Cod Produs] AND p.[Tip Produs] = tp.[Tip Produs] AND l.Document = ?"
                             " UNION ALL SELECT Crt, Text, ';', 3, 4, 5, 6, 7, 8%3 FROM [Linii_Text] WHERE Document = ?"
                             " ORDER BY 1")
                  .arg(linii, pretAchizitie, pretText);
        iaDinStoc = ec == 56 || ec == 60;
        break;
    case 3:
        text = QStringLiteral("Acesta Factura  Provine din   ") + d;
        // The order's text lines come along as the invoice's text lines, in their places: the
        // order goes with the invoice's save, and its texts would be lost with it. Start took the
        // order for this document, under its lock: its rows are the copy kept until the save.
        sql = QStringLiteral("SELECT CL.Crt, CL.Cod, CL.Denumire, CL.Cantitate, CL.Pret * LpVal.Curs, 0, p.TVA, 0, tp.Fel"
                             " FROM CoduriProdus p INNER JOIN LiniiComenziPreluate CL ON p.[Cod Produs] = CL.Cod"
                             " INNER JOIN TipuriProduse tp ON p.[Tip Produs] = tp.[Tip Produs]"
                             " INNER JOIN ComenziPreluate CC ON CL.Document = CC.Document"
                             " INNER JOIN LpVal ON CC.Valuta = LpVal.Valuta"
                             " WHERE CL.Document = ?"
                             " UNION ALL SELECT CL.Crt, CL.Denumire, ';', 3, 4, 5, 6, 7, 100 FROM LiniiComenziPreluate CL"
                             " WHERE CL.Document = ? AND %1 ORDER BY 1")
                  .arg(shell::ConditieLinieTextComanda(QStringLiteral("CL")));
        iaDinStoc = client;
        break;
    default:
        return;
    }

    // Named by the question from here on, whether or not the lines come: the note's lock is
    // already this document's.
    origine_ = origineLuata(d);
    QList<RandLinie> randuri;
    QList<double> acordate;
    try {
        // Read under the transaction and moved whole on each run: a rerun after a deadlock
        // starts from the lines as they are then.
        shell::MiscaLinia([&] {
            platform::db::Legatura &l = aMdiAlba::instance().Legatura();
            acordate.clear();
            randuri = citesteLinii(sql, valori);
            const auto ia = [&](const RandLinie &r) { return iaDinStoc && !r.text() && felStocat(r.fel); };
            const auto aduce = [&](const RandLinie &r) {
                return EsteStorno == 2 && !r.text() &&
                       platform::linegrids::SemnMiscareStoc(quint8(ec), quint8(r.fel)) > 0;
            };
            QStringList miscate;
            for (const RandLinie &r : randuri)
                if (ia(r) || aduce(r))
                    miscate << r.cod;
            shell::BlocheazaStocul(l, ModulSubrutine::Context().DepozitCurent, miscate);
            for (const RandLinie &r : randuri) {
                double q = r.cantitate;
                if (ia(r)) {
                    ModulSubrutine::MiscaStocul(false, r.cod, 0, q);
                } else if (aduce(r)) {
                    double adus = q;
                    ModulSubrutine::MiscaStocul(true, r.cod, q, adus);
                }
                acordate << q;
            }
        });
    } catch (const platform::Eroare &e) {
        ModulSubrutine::ArataEroarea(e);
        // Start took the order with the number: an invoice that could not take its lines gives
        // both back, or a save of it would keep the order as invoiced.
        if (EsteStorno == 3 && ModulSubrutine::RenuntaLaDocument()) {
            documentPornit_ = false;
            Unload();
        }
        return;
    }
    if (EsteStorno == 2 || EsteStorno == 3)
        DinAviz.clear();

    StergeLinii();
    faLocPentru(*LiniiFacturi, int(randuri.size()) + 1);
    LiniiFacturi->PuneLinie(text, QStringLiteral(";"), 0, 0, 0, 0, 0, 100, true);
    double accize = 0, neta = 0, tva = 0;
    for (int i = 0; i < randuri.size(); ++i) {
        const RandLinie &r = randuri.at(i);
        if (r.text()) {
            LiniiFacturi->PuneLinie(r.cod, r.denumire, 0, 0, 0, 0, 0, quint8(r.fel), true);
            continue;
        }
        if (acordate.at(i) > 0)
            puneRand(*LiniiFacturi, r, acordate.at(i), cuPretAchizitie(ec));
        const double valoare = platform::linegrids::ColectieRanduri::ValoareNeta(r.cantitate, r.pret, r.discount);
        accize += r.cantitate * r.accize;
        neta += valoare;
        tva += r.tva * (valoare - r.cantitate * r.accize) / 100;
    }
    if (EsteStorno == 1) {
        LiniiFacturi->setVizualizeaza(true);
        LiniiFacturi->Vizul();
    }
    c.InModificare = false;
    document_.inModificare = false;
    txtAccizeJos->setValoare(accize);
    txtVAlNet->setValoare(neta);
    txtTVA1->setValoare(tva);
    txtVAlTOT->setValoare(neta + tva);
}

// What giving this document up gives back of the stored document `d` it was made from: the
// order whose rows its reservation deleted (given back by the server with the header), the
// delivery note it locked, nothing of a reversed document, which stays as it was.
shell::OrigineDocument Facturi::origineLuata(const QString &d) const
{
    switch (EsteStorno) {
    case 1:
        return {QStringLiteral("Avizul %1 din care provine este eliberat, neschimbat.").arg(d), d};
    case 2:
        return {QStringLiteral("Documentul stornat %1 ramane neschimbat.").arg(d), {}};
    case 3:
        return {QStringLiteral("Comanda %1 din care provine revine cum era, cu liniile ei.").arg(d), {}};
    default:
        return {};
    }
}

// A new document, once numbered: one blank line on an empty grid to start from, totals 0.
void Facturi::DocumentGol()
{
    StergeLinii();
    LiniiFacturi->PuneLinie(QString(), QString(), 0, 0, 0, 0, 0, 100, true);
    for (AfisajSuma *a : {txtVAlNet.data(), txtTVA1.data(), txtVAlTOT.data(), txtAccizeJos.data()})
        a->setValoare(0);
}

// The client series pick: Start reserves the next number of the series and locks it; a new
// document gets one empty line, one made from another takes its origin's lines.
void Facturi::SerieAleasa(int IdTop, const QString &TipHartie)
{
    ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    int operatiune = 0;
    QString transferat;
    int catreDep = 0;
    bool cerere = true;
    if (!c.InModificare) {
        if (ec == 70 || ec == 71) {
            const QString t = (*cmbDepozit)(1)->Text();
            catreDep = t.left(t.indexOf(QLatin1Char('-'))).trimmed().toInt();
        }
    } else if (EsteStorno == 1) {
        operatiune = 1;
        transferat = DinAviz;
    } else if (EsteStorno == 2 || EsteStorno == 3) {
        // Start checks the order or the document reversed as it takes the number.
        transferat = DinAviz;
    } else {
        cerere = false;
    }
    // A series that takes a cash receipt is refused here, before Start takes its number, when
    // the receipt could not be saved on the chosen date: the user chooses the date again, then
    // a series, or leaves.
    if (cerere && serieCuChitante(IdTop) && !chitantaPermisa(c.DataDocCurent)) {
        shell::comert::NumarSerieRefuzat(3, *txtDocument, *lblDataDocument, *lblDataPlata, *Calendar);
        return;
    }
    const int r = cerere ? pornesteDocumentul(operatiune, IdTop, transferat, catreDep) : 0;
    if (origineRefuzata(r) ||
        shell::comert::NumarSerieRefuzat(r, *txtDocument, *lblDataDocument, *lblDataPlata, *Calendar))
        return;
    if (r != 0)
        return;
    documentRezervat();
    if (!isLoaded())
        return;
    txtDocument->setText(c.DocumentCurent);
    IncepeLiniile(TipHartie == QLatin1String("A4") ? 200 : 6);
}

// The number is reserved: the header closes and line work starts on the first line. The reset
// for a new document stopped the grid while the header was entered; it is given back here.
void Facturi::IncepeLiniile(int NrLinii)
{
    frmAntet->setEnabled(false);
    LiniiFacturi->setNrLiniiDoc(NrLinii);
    LiniiFacturi->Activeaza(true);
    LiniiFacturi->Foc(0);
}
