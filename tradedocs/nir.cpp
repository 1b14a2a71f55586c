/*
 * Takes a goods receipt note through its entry date and sale prices, then saves the prices and
 * prints the note. Lines arrive in one of two ways: PuneNIR takes a collection handed over by an
 * editor and proposes sale prices, while IncarcaNIR reads a stored note by its key. After PuneNIR
 * the calendar keeps the focus until VerificaDataIntrarii accepts and stores a date, and that
 * starts the grid; after IncarcaNIR the grid starts at once. When the grid reports the end of its
 * lines, the command frame appears and leads to Salveaza or PrinteazaNIR. The date, the printed
 * mark and the prices are all written under the key held in lblDocument's caption. On closing, the
 * form's tag decides which screen comes back.
 */
#include "tradedocs/nir.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/application.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/documentecomerciale.h"
#include "shell/salvare.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QApplication>
#include <QHash>
#include <QStringList>
#include <algorithm>

using namespace platform::controls;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::GrilaLiniiReceptie;
namespace vbKey = platform::forms::vbKey;

namespace {

using shell::comert::Verde;
constexpr quint32 Rosu = 0x0000FF;
using shell::comert::GriInchis;
const QString Titlu = QStringLiteral("Note Intrare Receptie");

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }

// Gives back the button the user chose; Salveaza compares it with CutieMesaj::Da, while the calls
// that merely inform drop it.
int mesaj(const QString &text, int icon, int butoane, const QString &titlu, int x, int y)
{
    return ModulSubrutine::objMesaj().Arata(text, icon, butoane, titlu, x, y);
}

void arataEroarea(const platform::Eroare &e)
{
    ModulSubrutine::ArataEroarea(e);
}

// Captions and values share this builder, so font, background and the height of 285 stay alike;
// valoare calls it with no text and then sets the name and the lighter colour.
Label *eticheta(const QString &text, QWidget *parinte, double stanga, double sus, double latime = 1800)
{
    auto *l = new Label(text, parinte);
    l->setFont(QFont(QStringLiteral("Arial"), 9));
    l->setForeColor(Verde);
    l->setBackColor(0);
    l->Move(stanga, sus, latime, 285);
    return l;
}

Label *valoare(const QString &nume, QWidget *parinte, double stanga, double sus, double latime = 2600)
{
    auto *l = eticheta(QString(), parinte, stanga, sus, latime);
    l->setObjectName(nume);
    l->setForeColor(0xFFFFFF);
    return l;
}

// dataDinText reads these captions back by position, so a change to this pattern has to be made
// there too.
QString ddmmyyyy(const QDate &d) { return platform::os::formatDate(d, QStringLiteral("dd/mm/yyyy")); }

// The supplier document's date from its "dd/mm/yyyy" caption, taken apart by position.
QDate dataDinText(const QString &text)
{
    // "05/03/2024" gives 05 from position 0, 03 from position 3 and 2024 from position 6; the
    // separators are not looked at. "31/02/2024" yields three good numbers and still an invalid
    // QDate, so callers test isValid() in either case.
    bool okZi = false, okLuna = false, okAn = false;
    const int zi = text.mid(0, 2).toInt(&okZi);
    const int luna = text.mid(3, 2).toInt(&okLuna);
    const int an = text.mid(6, 4).toInt(&okAn);
    return okZi && okLuna && okAn ? QDate(an, luna, zi) : QDate();
}

// A null column counts as 0, which lets missing prices and amounts go straight into sums and
// displays.
double numar(const QVariant &v) { return v.isValid() && !v.isNull() ? platform::os::cdblVB(v) : 0.0; }

// The sale price of each code's product, 0 for a product without a row or without a price.
// The products are read by key, a few hundred codes to a statement, two columns a row; a code
// is matched to the key it equals exactly. A code that equals none of them exactly (typed in
// another case, or with trailing blanks) is compared by the engine with the key itself, so it
// compares as that key compares.
QList<double> preturiDeVanzare(platform::db::Legatura &legatura, const QStringList &coduri)
{
    // Bounds the placeholders of one statement: 1200 different codes are read as 500, 500 and 200.
    constexpr int CoduriPeInstructiune = 500;
    QHash<QString, double> pret;
    // Repeats are dropped from the reading list alone; `coduri` keeps them, because the result
    // must hold one price for each entry, in the same order.
    QStringList deCitit = coduri;
    deCitit.removeDuplicates();
    for (qsizetype prim = 0; prim < deCitit.size(); prim += CoduriPeInstructiune) {
        const QStringList bucata = deCitit.mid(prim, CoduriPeInstructiune);
        QStringList semne;
        QVariantList valori;
        for (const QString &cod : bucata) {
            semne << QStringLiteral("?");
            valori << cod;
        }
        // The text joined in is just question marks, one per code; the codes themselves go as
        // bound values, so a quote inside a code cannot upset the statement.
        auto rs = legatura.Execute(QStringLiteral("SELECT [Cod Produs], [Pret Vanzare] FROM CoduriProdus WHERE [Cod Produs] IN (") +
                                       semne.join(QStringLiteral(", ")) + QLatin1Char(')'),
                                   valori);
        for (; !rs->Eof(); rs->MoveNext())
            pret.insert(rs->Fields(0).Value().toString(), numar(rs->Fields(1).Value()));
        rs->Close();
    }
    QList<double> preturi;
    preturi.reserve(coduri.size());
    for (const QString &cod : coduri) {
        auto gasit = pret.constFind(cod);
        // The answer is kept under the code as the line spells it, 0 included, so the same
        // spelling met again costs no second query.
        if (gasit == pret.constEnd()) {
            auto rs = legatura.Execute(QStringLiteral("SELECT [Pret Vanzare] FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod});
            gasit = pret.insert(cod, rs->Eof() ? 0.0 : numar(rs->Fields(0).Value()));
        }
        preturi << *gasit;
    }
    return preturi;
}

// The sale prices of a note's stored lines, in their order, read by the note's key alone: the
// lines' own index finds them and each product is joined by its key, so the read does not grow
// with a statement of one value per code. Empty when the stored lines are not `coduri`, one for
// one and in order (the note was not written as given): the caller reads by code then.
QList<double> preturiDinNota(platform::db::Legatura &legatura, const QString &cheieNota, const QStringList &coduri)
{
    // The LEFT JOIN keeps a line whose product has no row: its price comes back null and numar
    // makes it 0. An inner join would drop the line and shift the prices after it.
    auto rs = legatura.Execute(QStringLiteral("SELECT l.[Cod Produs], p.[Pret Vanzare] FROM [Linii Intrari] l"
                                              " LEFT JOIN CoduriProdus p ON p.[Cod Produs] = l.[Cod Produs]"
                                              " WHERE l.IdDocument = ? ORDER BY l.Crt"),
                               {cheieNota});
    QList<double> preturi;
    preturi.reserve(coduri.size());
    for (; !rs->Eof(); rs->MoveNext()) {
        // The size is tested first, since at() must not be asked for a position past the end when
        // more lines are stored than were given. With codes A, B and stored lines A, C the second
        // row ends the comparison and nothing is returned.
        if (preturi.size() >= coduri.size() || rs->Fields(0).Value().toString() != coduri.at(preturi.size()))
            return {};
        preturi << numar(rs->Fields(1).Value());
    }
    rs->Close();
    // Fewer stored lines than codes pass the loop without a mismatch, so the count is compared
    // once more: three codes against two stored lines give an empty list.
    return preturi.size() == coduri.size() ? preturi : QList<double>{};
}

}  // namespace

// The control arrays are created empty here and createControls adds to them by index; a single
// Click and a single KeyDown connection on cmd therefore serve its three buttons, told apart by
// the index.
NIR::NIR() : Forma(QStringLiteral("NIR"))
{
    setCaption(Titlu);
    setBackColor(0);
    setKeyPreview(true);
    setWindowState(2);
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    txt = new platform::forms::ControlArray<AfisajSuma>(QStringLiteral("txt"), this);
    y = new platform::forms::ControlArray<Frame>(QStringLiteral("y"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    connect(cmd, &platform::forms::ControlArrayBase::Click, this, [this](int i) { cmd_Click(i); });
    connect(cmd, &platform::forms::ControlArrayBase::KeyDown, this,
            [this](int i, int &k, int s) { cmd_KeyDown(i, k, s); });
}

void NIR::createControls(QWidget *host)
{
    host->setFont(QFont(QStringLiteral("Arial"), 9));
    QFont titluCadru(QStringLiteral("Arial"), 9);
    titluCadru.setBold(true);

    // This frame holds the document details, the amounts and the calendar, so disabling y(0)
    // closes the whole header in one step. IncarcaNIR and VerificaDataIntrarii both rely on that.
    Frame *antet = y->add(0, new Frame(host));
    antet->setBackColor(0);
    antet->setBorderStyle(0);
    antet->Move(120, 60, 11400, 2900);
    // The labels are wider than drawn at first, so "Document Transport:" shows whole at our
    // font; the values start after them.
    constexpr double LatimeEtichete = 1950, ColoanaValori = 2080;
    Frame *document = y->add(1, new Frame(QStringLiteral("Antet Document"), antet));
    document->setFont(titluCadru);
    document->setBackColor(0);
    document->setForeColor(Verde);
    document->Move(0, 0, 5400, 2860);
    eticheta(QStringLiteral("Furnizor:"), document, 120, 300, LatimeEtichete);
    lblClient = valoare(QStringLiteral("lblClient"), document, ColoanaValori, 300, 3250);
    eticheta(QStringLiteral("Data Document:"), document, 120, 600, LatimeEtichete);
    lblDataDocument = valoare(QStringLiteral("lblDataDocument"), document, ColoanaValori, 600);
    eticheta(QStringLiteral("Data N.I.R:"), document, 120, 900, LatimeEtichete);
    lblDataNIR = valoare(QStringLiteral("lblDataNIR"), document, ColoanaValori, 900);
    lblDataNIR->setBackStyle(1);   // opaque: dark grey while the entry date waits
    eticheta(QStringLiteral("Numar N.I.R:"), document, 120, 1200, LatimeEtichete);
    lblNIR = valoare(QStringLiteral("lblNIR"), document, ColoanaValori, 1200);
    lblTipDoc = eticheta(QStringLiteral(" Document:"), document, 120, 1500, LatimeEtichete);
    lblTipDoc->setObjectName(QStringLiteral("lblTipDoc"));
    lblDocument = valoare(QStringLiteral("lblDocument"), document, ColoanaValori, 1500);
    // The order fixes the indexes of lbl: 0 transport document, 1 delegate, 2 vehicle, 3
    // storekeeper. Facturi::predaNota, IncarcaNIR and PrinteazaNIR address them by number, so a
    // reordering here has to be followed there.
    const char *titluri[] = {"Document Transport:", "Delegat:", "Masina Transport:", "Gestionar:"};
    for (int i = 0; i < 4; ++i) {
        eticheta(QString::fromLatin1(titluri[i]), document, 120, 1800 + i * 250, LatimeEtichete);
        auto *l = valoare(QString(), document, ColoanaValori, 1800 + i * 250, 3250);
        lbl->add(i, l);
    }

    Frame *provenienta = y->add(2, new Frame(QStringLiteral("Detalii Document Provenienta"), antet));
    provenienta->setFont(titluCadru);
    provenienta->setBackColor(0);
    provenienta->setForeColor(Verde);
    provenienta->Move(5520, 0, 3000, 2860);
    // The order fixes the indexes of txt: 0 net value, 1 customs duties, 2 expenses invoice, 3
    // their total, 4 VAT. IncarcaNIR and Facturi::predaNota fill them by these numbers.
    const char *sume[] = {"Valaloare Neta:", "Taxe Vamale:", "Val. Fact Chelt.:", "Val. Net Tot:", "TVA deductibil :"};
    for (int i = 0; i < 5; ++i) {
        eticheta(QString::fromLatin1(sume[i]), provenienta, 120, 300 + i * 450, 1400);
        auto *a = txt->add(i, new AfisajSuma(provenienta));
        a->setZecimale(2);
        a->Move(1500, 300 + i * 450, 1400, 285);
    }

    Calendar = new MonthView(antet);
    Calendar->setObjectName(QStringLiteral("Calendar"));
    Calendar->Move(8640, 60, 2700, 2800);
    // A click on a day and Enter lead to the same check, so choosing a date already tries to store
    // it; there is no separate confirmation.
    connect(Calendar, &MonthView::DateClick, this, [this](const QDate &) { VerificaDataIntrarii(); });
    connect(Calendar, &MonthView::KeyDown, this, [this](int &k, int s) {
        if (k == vbKey::Return && s == 0) {
            k = 0;
            VerificaDataIntrarii();
        }
    });
    // The focus stays in the calendar until an entry date is accepted (which disables it).
    connect(Calendar, &MonthView::Validate, this, [](bool &Cancel) { Cancel = true; });

    const char *coloane[] = {"Crt", "Cod Produs", "Denumire Produs", "Cantitate", "Pret  Achizitie", "Pret Vanzare",
                             " % ", "Valoare Neta Vanzare"};
    double x = 120;
    // The widths add up to 11600, so the captions end at 11720, counting from 120. The grid below
    // starts at 120 too and is 12200 wide, which leaves 600 on the right; widening a column uses
    // up that reserve.
    const double latimi[] = {500, 1300, 3300, 1200, 1300, 1300, 900, 1800};
    QList<QWidget *> titluriColoane;
    for (int i = 0; i < 8; ++i) {
        titluriColoane.append(eticheta(QString::fromLatin1(coloane[i]), host, x, 3050, latimi[i]));
        x += latimi[i];
    }
    LiniiNir = new GrilaLiniiReceptie(host);
    LiniiNir->setObjectName(QStringLiteral("LiniiNir"));
    // As wide as the column captions above it, with room for its scroll bar: every column
    // shows without scrolling sideways.
    LiniiNir->Move(120, 3350, 12200, 3600);
    LiniiNir->setTitluriDeasupra(titluriColoane);
    // The grid reports net and markup separately and their sum is made here: a net of 100 with a
    // markup of 25 shows 125.
    connect(LiniiNir, &GrilaLiniiReceptie::Totaluri, this, [this](double net, double adaos) {
        txtValNet->setValoare(net);
        txtAdaos->setValoare(adaos);
        txtValTO->setValoare(net + adaos);
    });
    // The grid is switched off before the commands appear, so no price changes while they are
    // offered; Escape in cmd_KeyDown undoes this. The frame lies over the right part of the grid
    // and has to be raised to be seen.
    connect(LiniiNir, &GrilaLiniiReceptie::SfarsitLinii, this, [this] {
        LiniiNir->Activeaza(false);
        frmTip->show();
        frmTip->raise();
        (*cmd)(0)->setFocus();
    });

    eticheta(QStringLiteral("Val. Neta:"), host, 120, 7050, 900);
    txtValNet = new AfisajSuma(host);
    txtValNet->setObjectName(QStringLiteral("txtValNet"));
    txtValNet->setFormatare(QStringLiteral(" Lei"));
    txtValNet->Move(1050, 7050, 1900, 285);
    eticheta(QStringLiteral("Val. Adaos:"), host, 3100, 7050, 1000);
    txtAdaos = new AfisajSuma(host);
    txtAdaos->setObjectName(QStringLiteral("txtAdaos"));
    txtAdaos->Move(4100, 7050, 1700, 285);
    eticheta(QStringLiteral("Valoare Neta Vanzare:"), host, 6000, 7050, 1900);
    txtValTO = new AfisajSuma(host);
    txtValTO->setObjectName(QStringLiteral("txtValTO"));
    txtValTO->Move(7900, 7050, 1900, 285);

    frmTip = new Frame(host);
    frmTip->setObjectName(QStringLiteral("frmTip"));
    frmTip->setBackColor(0);
    frmTip->Move(9600, 4000, 2200, 1650);
    const char *butoane[] = {"Salveaza NIR", "Salveaza si Tipareste ", "Tipareste pe Ecran"};
    // The buttons are stacked from the bottom up: index 0 lies at 1150, index 1 at 650 and index 2
    // at 150. The arrow keys in cmd_KeyDown depend on it, where moving up means a higher index.
    for (int i = 0; i < 3; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(butoane[i]), frmTip))->Move(100, 1150 - i * 500, 2000, 420);
    frmTip->hide();

    // Shared by three users: arataAsteptarea for reading and printing, Salveaza, which hands it to
    // SalvareDocument, and Facturi::predaNota, which shows it before the lines are passed on.
    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->setBackColor(0);
    frmAsteapta->Move(3480, 3787, 4725, 800);
    auto *asteptati = new Label(QStringLiteral("Asteptati Va Rog !!"), frmAsteapta);
    asteptati->setForeColor(Rosu);
    asteptati->setBackColor(0);
    asteptati->setTextAlignment(2);
    asteptati->Move(180, 240, 4365, 330);
    frmAsteapta->hide();
}

// Limits the entry date to the working year and the January after it: for 2024 the calendar runs
// from 1 January 2024 to 31 January 2025. Without a working year the calendar's limits are left
// alone. IncarcaNIR tests stored dates against the same limits.
void NIR::Form_Load()
{
    const qint16 an = ModulSubrutine::Sesiune().AnLucru;
    if (an > 0) {
        Calendar->setMinDate(QDate(an, 1, 1));
        Calendar->setMaxDate(QDate(an + 1, 1, 31));
    }
}

// The refresh comes last so that the change is drawn before the caller goes on with its reads,
// which keep the user interface busy.
void NIR::arataAsteptarea(bool on)
{
    frmAsteapta->setVisible(on);
    if (on)
        frmAsteapta->raise();
    Refresh();
}

// Fills the grid with the lines handed over and leaves the user in the calendar. The proposed
// prices are written into the given collection itself, so the caller must pass one it can let
// change; Facturi::scrieNota makes a copy for this reason. A database error is shown, but the
// steps after the catch still run, otherwise the wait frame would stay up and the main window
// could stay disabled.
void NIR::PuneNIR(std::shared_ptr<ColectieRanduri> LiniiNirului, const QString &cheieNota)
{
    try {
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiNir);
        // Every line proposes its product's sale price.
        QStringList coduri;
        for (int i = 1; i <= LiniiNirului->NumarElemente(); ++i)
            coduri << LiniiNirului->Element(i)->CodProdus();
        QList<double> preturi;
        // The stored note is tried first, with one query for all its prices. An empty result, from
        // a missing key or from lines that do not match, fails the size test below and the prices
        // are read by code. With no lines at all both sizes are 0 and nothing is read.
        if (!cheieNota.isEmpty() && !coduri.isEmpty())
            preturi = preturiDinNota(legatura(), cheieNota, coduri);
        if (preturi.size() != coduri.size())
            preturi = preturiDeVanzare(legatura(), coduri);
        for (int i = 1; i <= LiniiNirului->NumarElemente(); ++i) {
            platform::linegrids::RandDocument *r = LiniiNirului->Element(i);
            // On a receipt line the Accize value carries the sale price, not an excise: it is set
            // here, passed to the grid as the price, saved by Salveaza as PretV and printed in the
            // Pret column. The collection counts from 1 and the list from 0, hence i - 1.
            r->setAccize(preturi.at(i - 1));
            LiniiNir->PuneLinie(r->CodProdus(), r->DenumireProdus(), r->Cantitate(), r->Pret(), r->Accize());
        }
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
    }
    arataAsteptarea(false);
    // The working date is a mere proposal; nothing is stored until VerificaDataIntrarii accepts a
    // date.
    const QDate lucru = ModulSubrutine::Sesiune().DataLucru;
    if (lucru.isValid())
        Calendar->setSelectedDate(lucru);
    Refresh();
    // Enabled before the focus is set, because a control in a disabled window cannot take it.
    aMdiAlba::instance().setEnabled(true);
    Calendar->setFocus();
}

// Entry for a caller that hands over lines, class and fiscal code together. lblDocument must
// already show the note's key, since the prices are looked up under it and the later updates use
// it as well.
void NIR::PrimesteLiniile(std::shared_ptr<ColectieRanduri> linii, quint8 clasa, const QString &codFiscal)
{
    EcV = clasa;
    CFTert = codFiscal;
    PuneNIR(std::move(linii), lblDocument->Caption());
}

// Ends a load whose header or lines are no longer in the database. The form is unloaded on return,
// so the caller has to leave at once and touch no control.
void NIR::stearsa()
{
    arataAsteptarea(false);
    mesaj(QStringLiteral("Acest document a fost sters!!"), 16, 0, QStringLiteral("Inregistrare Stearsa"), 3000, 3000);
    Unload();
}

// Opens a stored note from the list. The header is disabled from the start, so the entry date
// cannot be changed here and VerificaDataIntrarii, which needs the depot in lblNIR's tag, has no
// part in this path. Clearing the tag makes Form_Unload go back to the browser and not to an
// editor.
void NIR::IncarcaNIR(const shell::DocumentDeschis &document)
{
    document.activeaza();
    arataAsteptarea(true);
    (*y)(0)->setEnabled(false);
    setTag(QString());
    frmTip->hide();
    shell::AscundeBrowserul(*this);
    const QString cheie = document.cheie;
    try {
        auto rs = legatura().Execute(
            QStringLiteral("SELECT [Denumire Furnizor], [Data Documentului], [Data Intrare Gestiune], [Tip Document],"
                           " Document, [Document Transport], [Nr Masina Transport], Delegat, Gestionar, [Valoare Neta],"
                           " [Valoare Taxe Vamale], [Valoare Transport], [Valoare TVA], Validat"
                           " FROM [Cap INTRARI] WHERE IdDocument = ?"),
            {cheie});
        if (rs->Eof()) {
            stearsa();
            return;
        }
        lblClient->setCaption(rs->Fields(0).Value().toString());
        lblDataDocument->setCaption(ddmmyyyy(rs->Fields(1).Value().toDate()));
        const QDate intrare = rs->Fields(2).Value().toDate();
        lblDataNIR->setCaption(ddmmyyyy(intrare));
        // A date outside the calendar's limits is shown in lblDataNIR alone and the calendar keeps
        // its own selection.
        if (intrare.isValid() && intrare >= Calendar->MinDate() && intrare <= Calendar->MaxDate())
            Calendar->setSelectedDate(intrare);
        // Trimmed before comparing, so trailing blanks in the column do not matter.
        // Facturi::scrieNota stores "A" or "F"; a type that matches none of the three leaves the
        // caption as it was.
        const QString tip = rs->Fields(3).Value().toString().trimmed();
        if (tip == QLatin1String("A"))
            lblTipDoc->setCaption(QStringLiteral("Aviz Nr:"));
        else if (tip == QLatin1String("F"))
            lblTipDoc->setCaption(QStringLiteral("Factura Nr:"));
        else if (tip == QLatin1String("FE"))
            lblTipDoc->setCaption(QStringLiteral("Factura Externa Nr:"));
        lblDocument->setCaption(cheie);
        // The columns below do not follow the labels' order: the vehicle is read before the
        // delegate, so column 6 goes to lbl(2) and column 7 to lbl(1).
        lblNIR->setCaption(rs->Fields(4).Value().toString());
        (*lbl)(0)->setCaption(rs->Fields(5).Value().toString());
        (*lbl)(2)->setCaption(rs->Fields(6).Value().toString());
        (*lbl)(1)->setCaption(rs->Fields(7).Value().toString());
        (*lbl)(3)->setCaption(rs->Fields(8).Value().toString());
        // Columns 9 to 11 go to the first three amounts and the fourth is their sum, not a stored
        // value: 1000 net, 0 duties and 50 transport show 1050. Column 12, the VAT, stays outside
        // the sum.
        for (int i = 0; i < 3; ++i)
            (*txt)(i)->setValoare(numar(rs->Fields(9 + i).Value()));
        (*txt)(3)->setValoare((*txt)(0)->Valoare() + (*txt)(1)->Valoare() + (*txt)(2)->Valoare());
        (*txt)(4)->setValoare(numar(rs->Fields(12).Value()));
        // A null mark counts as not validated. A validated note is still loaded, but for viewing:
        // Salveaza sees vizualizeaza() and closes without writing.
        const bool validat = numar(rs->Fields(13).Value()) != 0;
        rs->Close();
        if (validat) {
            mesaj(QStringLiteral("Acest Document nu poate fi modificat !!"), 16, 0, Caption(), 0, 0);
            LiniiNir->setVizualizeaza(true);
            LiniiNir->Vizul();
        }
        // Shows the sale price stored on each line (PretV), not the product's current one, so a
        // reopened note keeps the prices it was saved with.
        rs = legatura().Execute(QStringLiteral("SELECT [Cod Produs], [Denumire Produs], Cantitatea, [Pret Achizitie], PretV"
                                               " FROM [Linii Intrari] WHERE IdDocument = ? ORDER BY Crt"),
                                {cheie});
        // A header without lines is treated like a deleted note, since there is nothing to price.
        if (rs->Eof()) {
            stearsa();
            return;
        }
        const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiNir);
        for (; !rs->Eof(); rs->MoveNext())
            LiniiNir->PuneLinie(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                                numar(rs->Fields(2).Value()), numar(rs->Fields(3).Value()),
                                numar(rs->Fields(4).Value()));
        rs->Close();
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        Unload();
        return;
    }
    arataAsteptarea(false);
    // Started once the lines are in and the wait frame is gone, because from here on the user
    // works in the grid.
    LiniiNir->Porneste();
}

// Gate between the calendar and the grid. The date has to pass the depot's last validation and the
// supplier document's date, then it is stored, and only after that is the grid opened for prices.
// Any refusal or error returns early with the calendar still usable.
void NIR::VerificaDataIntrarii()
{
    const QDate E = Calendar->Value();
    QDate V;
    try {
        // The depot number travels in the tag of lblNIR, set by whoever opened the note, as
        // Facturi::predaNota does; the caption beside it is the note's own number.
        auto rs = legatura().Execute(QStringLiteral("SELECT Furnizori FROM Depozite WHERE Depozit = ?"),
                                     {lblNIR->Tag().toInt()});
        // A depot never validated (or unknown) bounds nothing.
        if (!rs->Eof())
            V = rs->Fields(0).Value().toDate();
        rs->Close();
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        return;
    }
    // The day of the validation itself is closed too: after a validation on 15/03/2024, the 15th
    // is refused and the 16th passes.
    if (V.isValid() && E <= V) {
        mesaj(QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                             "Data ultimei validari : ") +
                  ddmmyyyy(V) + QStringLiteral("\r\nData document introdus : ") + ddmmyyyy(E) +
                  QStringLiteral("\r\nAlegeti alta data !"),
              48, 0, QStringLiteral("DATA GRESITA"), 3000, 3000);
        Calendar->setFocus();
        return;
    }
    // For a document of 10/01/2024, 15/01/2024 passes; 05/01/2024 is refused as earlier and
    // 10/02/2024 as another month. A caption that does not read as a date refuses every choice.
    const QDate D = dataDinText(lblDataDocument->Caption());
    // The years are not compared: a January document may enter in January of the next year.
    if (!D.isValid() || D.month() != E.month() || E < D) {
        mesaj(QStringLiteral("Data invalida !"), 16, 0, Caption(), 0, 0);
        Calendar->setFocus();
        return;
    }
    ContextDocument &c = ModulSubrutine::Context();
    try {
        // Stored at once and apart from the prices, so the date remains even if the user leaves
        // without saving them. It is written before the screen and the context change: after a
        // failure both still show the old state and the grid stays closed.
        legatura().Execute(QStringLiteral("UPDATE [Cap INTRARI] SET [Data Intrare Gestiune] = ? WHERE IdDocument = ?"),
                           {E, lblDocument->Caption()});
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
        return;
    }
    lblDataNIR->setCaption(ddmmyyyy(E));
    // The order matters: the former document date has to move to DataPlatiiCurenta before E
    // replaces it, or both would end up as the entry date.
    c.DataPlatiiCurenta = c.DataDocCurent;
    c.DataDocCurent = E;
    // From here the date is settled: the background returns to black and the header is disabled
    // together with its calendar, so the check cannot be run a second time for this note.
    lblDataNIR->setBackColor(0);
    (*y)(0)->setEnabled(false);
    // Lifts the view-only state before the start, so that prices can be typed and Salveaza does
    // not take the note for one opened just to look at.
    LiniiNir->setVizualizeaza(false);
    LiniiNir->Porneste();
}

void NIR::cmd_KeyDown(int Index, int &KeyCode, int Shift)
{
    // The arrows count with any modifier, but Tab moves down without Shift and up with Shift
    // alone; Ctrl+Tab matches neither.
    const bool jos = (KeyCode == vbKey::Down || KeyCode == vbKey::Right || KeyCode == vbKey::Tab) &&
                     (Shift == 0 || KeyCode != vbKey::Tab);
    const bool sus = KeyCode == vbKey::Up || KeyCode == vbKey::Left ||
                     (KeyCode == vbKey::Tab && Shift == platform::forms::ShiftMask);
    // Up means a higher index because button 2 is the topmost. There is no wrapping: at either end
    // the key is used up and the focus stays where it is.
    if (sus) {
        KeyCode = 0;
        if (Index < 2)
            (*cmd)(Index + 1)->setFocus();
    } else if (jos) {
        KeyCode = 0;
        if (Index > 0)
            (*cmd)(Index - 1)->setFocus();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        // A save the server's rules refused (the period closed meanwhile) can never succeed from
        // here: the way back offers to drop the prices typed.
        if (shell::IesireDupaSalvareRefuzata(*this))
            return;
        // Reverses what the end of the lines did: the grid takes input again and the commands go
        // away, with the typed prices kept.
        LiniiNir->Activeaza(true);
        frmTip->hide();
    }
}

void NIR::cmd_Click(int Index)
{
    switch (Index) {
    case 2:
        PrinteazaNIR(false);
        return;
    case 1: {
        // Printing comes before the save and takes its lines from the grid, so the paper shows the
        // prices as typed even though they are not stored yet.
        PrinteazaNIR(true);
        // The printed mark follows the print whatever became of it, and stays even when the
        // save that follows fails.
        try {
            // When the mark cannot be written the save is not tried: the note stays open with its
            // prices and the command can be given again.
            legatura().Execute(QStringLiteral("UPDATE [Cap INTRARI] SET Printat = 1 WHERE IdDocument = ?"),
                               {lblDocument->Caption()});
        } catch (const platform::Eroare &e) {
            arataEroarea(e);
            return;
        }
        Salveaza();
        return;
    }
    case 0:
        Salveaza();
        return;
    default:
        return;
    }
}

// Writes the typed sale prices to the stored lines and, if the user agrees, to the products. The
// note's lines already exist, so they are updated and never inserted here. A note opened for
// viewing just closes.
void NIR::Salveaza()
{
    if (LiniiNir->vizualizeaza()) {
        Unload();
        return;
    }
    // Asked before the write begins: a message box inside the transaction would keep the other
    // computers waiting for the database file.
    const bool actualizeaza = mesaj(QStringLiteral("Doriti actualizarea preturilor ?"), 32, 4,
                                    QStringLiteral("Actualizare Preturi"), 3000, 3000) ==
                              platform::components::CutieMesaj::Da;
    const QString cheie = lblDocument->Caption();
    auto linii = LiniiNir->Linii();
    shell::SalvareDocument salvare(frmAsteapta);
    const bool scris = salvare.scrie(cheie, [&](shell::ScriereDocument &s) {
        auto rs = s.legatura.Execute(QStringLiteral("SELECT Crt FROM [Linii Intrari] WHERE IdDocument = ? ORDER BY Crt"),
                                     {s.cheie});
        QList<qlonglong> crt;
        for (; !rs->Eof(); rs->MoveNext())
            crt.append(rs->Fields(0).Value().toLongLong());
        rs->Close();
        // Someone changed or deleted the note meanwhile: no price goes to another line.
        if (crt.size() != linii->NumarElemente())
            throw shell::RefuzSalvare{
                QStringLiteral("Liniile acestui NIR au fost modificate intre timp.\r\nPreturile nu au fost salvate!"), 16,
                Caption()};
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const platform::linegrids::RandDocument *r = linii->Element(i);
            s.legatura.Execute(QStringLiteral("UPDATE [Linii Intrari] SET PretV = ? WHERE IdDocument = ? AND Crt = ?"),
                               {r->Accize(), s.cheie, crt.at(i - 1)});
            // The note keeps the price as typed while the product takes it rounded to two
            // decimals: 12.346 stays so in PretV and becomes 12.35 for the product. If a product
            // stands on several lines, the last one gives its price.
            if (actualizeaza)
                s.legatura.Execute(QStringLiteral("UPDATE CoduriProdus SET [Pret Vanzare] = ? WHERE [Cod Produs] = ?"),
                                   {platform::os::roundVB(r->Accize(), 2), r->CodProdus()});
        }
    });
    // The form stays open with the typed prices, so the user can try again or go back with Escape.
    if (!scris)
        return;
    salvare.dupaSalvare([&] {
        // Finished before unloading, because Form_Unload brings up the next screen and may place
        // the focus there, which is lost while the main window is disabled.
        salvare.incheie();
        Unload();
    });
}

// Builds a recordset in memory, one row per line with the company and header values repeated in
// each, and hands it to the report; true prints, false previews. Errors are shown here and not
// passed on, so the caller continues either way.
void NIR::PrinteazaNIR(bool tipareste)
{
    arataAsteptarea(true);
    // Keeps the user from changing lines or giving a second command while the report is prepared.
    // It is lifted after the catch, so a failure does not leave the form disabled.
    setEnabled(false);
    try {
        auto linii = LiniiNir->Linii();
        auto soc = legatura().Execute(
            QStringLiteral("SELECT DenumireS, CodFiscal, J, Banca, ContBanca FROM AdmTessel.Societati WHERE ID = ?"),
            {ModulSubrutine::Sesiune().IdSocietate});
        QStringList societate;
        // Five entries are added even when the company has no row, so the loop over societate
        // below always finds its positions.
        for (int i = 0; i < 5; ++i)
            societate.append(soc->Eof() ? QString() : soc->Fields(i).Value().toString());
        soc->Close();

        using namespace platform::db;
        auto rs = std::make_shared<Recordset>();
        // The order of the fields is what the filling relies on, since values are set by position.
        // pune and puneData count from 1 and rs->Fields from 0, so pune(15) and Fields(14) both
        // mean CodProdus; a field inserted in the middle shifts every number after it.
        const struct {
            const char *nume;
            int tip;
            int marime;
        } campuri[] = {{"DenSoc", adChar, 50},    {"CodF", adChar, 20},          {"NrReg", adChar, 20},
                       {"Banca", adChar, 50},     {"Cont", adChar, 50},          {"DataNir", adDate, 0},
                       {"Furnizor", adChar, 50},  {"CodFF", adChar, 20},         {"TipDoc", adChar, 20},
                       {"Document", adChar, 50},  {"DataDoc", adDate, 0},        {"NrMasina", adChar, 50},
                       {"NrNIR", adChar, 50},     {"CRT", adInteger, 0},         {"CodProdus", adChar, 50},
                       {"DenumireProdus", adChar, 50}, {"UnitV", adChar, 50},    {"Cantitatea", adDouble, 0},
                       {"PretA", adDouble, 0},    {"Adaos", adDouble, 0},        {"TVA", adDouble, 0},
                       {"Pret", adDouble, 0},     {"ValNet", adDouble, 0},       {"Max", adInteger, 0}};
        for (const auto &c : campuri)
            rs->Fields().Append(QString::fromLatin1(c.nume), c.tip, c.marime);
        rs->Open();
        // Texts longer than their field are cut to it rather than refused.
        const auto pune = [&rs](int pozitie, const QString &text) {
            rs->Fields(pozitie - 1).setValue(text.left(int(rs->Fields(pozitie - 1).DefinedSize())));
        };
        // Text that does not read as a date leaves the field unset, as with a note printed without
        // an entry date in lblDataNIR.
        const auto puneData = [&rs](int pozitie, const QString &text) {
            const QDate d = dataDinText(text);
            if (d.isValid())
                rs->Fields(pozitie - 1).setValue(d);
        };
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const platform::linegrids::RandDocument *r = linii->Element(i);
            rs->AddNew();
            for (int k = 0; k < 5; ++k)
                pune(k + 1, societate.at(k));
            puneData(6, lblDataNIR->Caption());
            pune(7, lblClient->Caption());
            pune(8, CFTert);
            pune(9, lblTipDoc->Caption());
            pune(10, lblDocument->Caption());
            puneData(11, lblDataDocument->Caption());
            pune(12, (*lbl)(2)->Caption());
            pune(13, lblNIR->Caption());
            rs->Fields(13).setValue(r->Crt());
            pune(15, r->CodProdus());
            pune(16, r->DenumireProdus());
            // Unit and VAT rate are not taken from the line but read from the product as it stands
            // now; a product without a row prints an empty unit and a rate of 0.
            auto produs = legatura().Execute(
                QStringLiteral("SELECT [Unitate De Vanzare], TVA FROM CoduriProdus WHERE [Cod Produs] = ?"), {r->CodProdus()});
            pune(17, produs->Eof() ? QString() : produs->Fields(0).Value().toString());
            rs->Fields(20).setValue(produs->Eof() ? 0.0 : numar(produs->Fields(1).Value()));
            produs->Close();
            rs->Fields(17).setValue(r->Cantitate());
            rs->Fields(18).setValue(r->Pret());
            // Two values travel under other names: the line's Discount fills the markup column
            // and, below, its Accize the sale price. ValNet is quantity times purchase price, so
            // 10 pieces at 4 give 40 whatever the sale price.
            rs->Fields(19).setValue(r->Discount());
            rs->Fields(21).setValue(r->Accize());
            rs->Fields(22).setValue(r->Cantitate() * r->Pret());
            rs->Fields(23).setValue(linii->NumarElemente());
            rs->Update();
        }
        // After the last AddNew the cursor stands on the last row, so it goes back to the first
        // for the report; a note without lines has no row to move to.
        if (rs->RecordCount() > 0)
            rs->MoveFirst();
        // The report is called by name and takes its arguments by position: print or preview, the
        // rows, then the parent widget.
        QVariantList args{QVariant(tipareste), QVariant::fromValue(rs), QVariant::fromValue<QWidget *>(host())};
        platform::reports::ReportFactory::standard().createAndCall(QStringLiteral("RaportReceptie"), QStringLiteral("NrView"),
                                                                    args);
    } catch (const platform::Eroare &e) {
        arataEroarea(e);
    }
    setEnabled(true);
    arataAsteptarea(false);
}

void NIR::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
        return;
    }
    // Enter in the calendar (its inner table holds the focus): the entry date check.
    QWidget *focus = QApplication::focusWidget();
    // While the header is disabled the calendar counts as disabled too, so Enter does not repeat
    // the check on a loaded note or after a date was accepted.
    if (KeyCode == vbKey::Return && Shift == 0 && Calendar && Calendar->isEnabled() && focus &&
        (focus == Calendar || Calendar->isAncestorOf(focus))) {
        KeyCode = 0;
        VerificaDataIntrarii();
    }
}

void NIR::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Closings that come from outside the form are refused, so the note is left through its own
    // commands and Form_Unload can hand control to the right screen.
    if (UnloadMode == platform::forms::UnloadMode::TaskManager || UnloadMode == platform::forms::UnloadMode::MdiFrameClosing ||
        UnloadMode == platform::forms::UnloadMode::OwnerClosing)
        Cancel = true;
}

// Chooses the next screen by the tag. "Facturi" brings back the hidden invoice editor with the
// class kept in EcV; "FurnizoriEFacturi" restores the class and opens the browser; any other tag
// sets class 64 and opens the browser.
void NIR::Form_Unload(bool &Cancel)
{
    (void)Cancel;
    ContextDocument &c = ModulSubrutine::Context();
    // Copied before it is cleared, since the choice below needs it and the next opening must not
    // inherit it.
    const QString dinEditor = Tag();
    setTag(QString());
    CFTert.clear();
    // Back in an editor, its next note is built ahead, while the user types the next document.
    if (dinEditor == QLatin1String("Facturi") || dinEditor == QLatin1String("FurnizoriEFacturi"))
        PregatesteLaRepaus();
    if (dinEditor == QLatin1String("Facturi")) {
        c.EcCurent = EcV;
        ModulSubrutine::GolesteDocumentul();
        // The editor is looked up afresh, and the cast gives null for a form that is not a
        // DocumentNou; then it is shown without moving the focus.
        if (platform::forms::Forma *editor = shell::ecran(shell::numeecrane::Facturi)) {
            editor->Show();
            if (auto *document = dynamic_cast<shell::DocumentNou *>(editor))
                document->FocusPrimulCamp();
        }
        return;
    }
    if (dinEditor == QLatin1String("FurnizoriEFacturi")) {
        c.EcCurent = EcV;
        ModulSubrutine::GolesteDocumentul();
    } else {
        // The same class that Facturi::predaNota sets while the note is open, so the browser
        // opened next is asked for with the class of the notes.
        c.EcCurent = 64;
    }
    shell::DeschideBrowserul();
}
