#include "stock/osbonconsum.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/os/eroare.h"
#include "platform/reports/raportmonografie.h"
#include "shell/contracte.h"
#include "shell/filtru.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/conditieprodus.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/fereastralista.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/numeecrane.h"
#include "shell/stoc.h"
#include "stock/osinventar.h"

#include <QTimer>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace stock {

namespace {

const QString CRLF = QStringLiteral("\r\n");

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
ContextDocument &ctx() { return ModulSubrutine::Context(); }

// A box's text as a bound LIKE pattern: empty means everything, "/" stands for any text.
QString model(const QString &text) { return shell::TiparFiltru(text); }

// A delivery-note series prints 31 lines on "A4" paper, 6 on any other; the paper's name is
// compared as stored ("a4" is another paper), trailing blanks aside.
int limitaHartie(const QString &hartie) { return hartie.trimmed() == QLatin1String("A4") ? 31 : 6; }

// "12-Depozit central" -> 12 and "Depozit central".
int numarDin(const QString &text) { return text.section(u'-', 0, 0).trimmed().toInt(); }
QString numeDin(const QString &text) { return text.section(u'-', 1); }

}  // namespace

OsBonConsum::OsBonConsum() : Forma(QStringLiteral("OsBonConsum"))
{
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    setBackColor(0);
    // F2 opens the utilities window from any field.
    setKeyPreview(true);
}

int OsBonConsum::clasa() const { return ctx().EcCurent; }

bool OsBonConsum::esteAviz() const { return (*txt)(0)->Tag().toUpper() == QStringLiteral("AVIZ"); }

void OsBonConsum::createControls(QWidget *host)
{
    // Arrays made anew with this load's controls: the handlers joined below would otherwise
    // pile up from one load to the next and run once more per load.
    platform::forms::makeAnew(txt, this);
    platform::forms::makeAnew(cmd, this);

    frmAntet = new Frame(QStringLiteral("Antet Document"), host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 11800, 1500);
    auto eticheta = [this](const QString &text, double x, double y, double w) {
        auto *l = new Label(text, frmAntet);
        l->Move(x, y, w, 255);
        return l;
    };
    auto *z0 = eticheta(QStringLiteral("Depozit:"), 120, 300, 1300);
    z0->setObjectName(QStringLiteral("z0"));
    txt->add(0, new TextBox(frmAntet))->Move(1700, 270, 3300, 315);
    eticheta(QStringLiteral("Data:"), 5200, 300, 700);
    DataInv = new platform::controls::DatePicker(frmAntet);
    DataInv->setObjectName(QStringLiteral("DataInv"));
    DataInv->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    DataInv->Move(6000, 270, 1600, 315);
    auto *z16 = eticheta(QStringLiteral("Terta Persoana:"), 120, 700, 1300);
    z16->setObjectName(QStringLiteral("z16"));
    txt->add(1, new TextBox(frmAntet))->Move(1700, 670, 3300, 315);
    eticheta(QStringLiteral("Descriere Document:"), 5200, 700, 1950);
    txt->add(2, new TextBox(frmAntet))->Move(7200, 670, 3300, 315);
    eticheta(QStringLiteral("Numar Document:"), 120, 1100, 1550);
    txt->add(3, new TextBox(frmAntet))->Move(1700, 1070, 3300, 315);
    // The receiver (or the target depot) and the typed number go to the document's header
    // columns of 50 characters: a longer text is refused as typed, never at the start.
    (*txt)(1)->setMaxLength(50);
    (*txt)(3)->setMaxLength(50);
    if (clasa() == 4) {
        z0->setCaption(QStringLiteral("Din Depozit:"));
        z16->setCaption(QStringLiteral("La Depozit:"));
    }

    // The column captions stand above the grid, its columns lined up under them.
    const struct { const char *text; double stanga, latime; } coloane[] = {
        {"Crt", 120, 500}, {"Cod Produs", 620, 1650}, {"Denumire Produs", 2270, 4500},
        {"Cantitate", 6770, 1350}, {"Pret ", 8120, 1350}, {"Valoare Neta", 9470, 1800}};
    QList<QWidget *> titluriColoane;
    for (const auto &c : coloane) {
        auto *t = new Label(QString::fromLatin1(c.text), host);
        t->Move(c.stanga, 1620, c.latime, 255);
        titluriColoane.append(t);
    }
    LiniiBon = new platform::linegrids::GrilaLiniiMiscare(host);
    LiniiBon->setObjectName(QStringLiteral("LiniiBon"));
    LiniiBon->Move(120, 1890, 11800, 4610);
    LiniiBon->setTitluriDeasupra(titluriColoane);
    auto *hint = new Label(QStringLiteral("In cazul in care pretul se lasa 0 lei  evaluarea  se va face la preturile "
                                          "calculate la sfarsitul lunii"), host);
    // Two lines at our font.
    hint->Move(120, 6600, 8000, 510);
    (new Label(QStringLiteral(" Pentru terminare apasati tasta ESC"), host))->Move(120, 7150, 4000, 255);
    (new Label(QStringLiteral("Valoare Neta:"), host))->Move(8300, 6600, 1300, 255);
    txtVAlNET = new platform::controls::AfisajSuma(host);
    txtVAlNET->setObjectName(QStringLiteral("txtVAlNET"));
    txtVAlNET->setZecimale(2);
    txtVAlNET->Move(9700, 6600, 2200, 285);

    frmTrans = new Frame(host);
    frmTrans->setObjectName(QStringLiteral("frmTrans"));
    frmTrans->Move(3500, 2500, 4000, 2200);
    const char *titluri[] = {"    Salveaza si tipareste", "      Salveaza document", "Vizualizeaza document",
                             "       Revino la document"};
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(titluri[i]), frmTrans))->Move(200, 200 + i * 480, 3600, 420);
    frmTrans->hide();
    // A header box is dark grey while it holds the focus (the black form writes its captions and
    // boxes green at load).
    shell::ColoreazaFocusul(*txt, this);
    frmAsteapta = shell::FaAsteptarea(host, QRectF(4000, 3000, 3500, 700), QRectF(300, 250, 3000, 255)).cadru;

    // Header keys: the lookups and the fixed order of the boxes are the only moves.
    txt->connectEach(&TextBox::KeyPress, [this](int i, int &a) {
        if (a == '\'' || a == ';' || a == ':' || (i == 3 && a == ' ' && clasa() == 2 && esteAviz()))
            a = 0;
    });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int) {
        if (k != vbKey::Return && k != vbKey::Escape)
            return;
        if (shell::ReactiveazaCautarea()) {
            k = 0;
            return;
        }
        if (k == vbKey::Escape) {
            k = 0;
            inchide();
            return;
        }
        k = 0;
        switch (i) {
        case 0: cautaDepozit(false); break;
        case 1:
            if (clasa() == 4) {
                ctx().DataDocCurent = DataInv->Value().date();
                ctx().DataPlatiiCurenta = ctx().DataDocCurent;
                cautaDepozit(true);
            } else {
                ctx().DataPlatiiCurenta = ctx().DataDocCurent;
                (*txt)(2)->setFocus();
            }
            break;
        case 2: cautaTipul(); break;
        case 3:
            if (clasa() != 2) {
                cautaSeria();
            } else if ((*txt)(3)->text().trimmed().isEmpty()) {
                ModulSubrutine::objMesaj().Arata(QStringLiteral("Introduceti un document valid!"), 16, 0,
                                                 QStringLiteral("Document Gresit"), 3000, 3000);
                (*txt)(3)->setFocus();
            } else {
                ctx().DocumentCurent = (*txt)(3)->text();
                porneste(7, 0, (*txt)(3)->text(), 200);
            }
            break;
        }
    });
    // The header is entered in its fixed order only: no box gives up the focus to Tab or a
    // click (the depot, the type and the number come from their lookups, the date from Enter).
    txt->connectEach(&TextBox::Validate, [](int, bool &Cancel) { Cancel = true; });
    connect(DataInv, &platform::controls::DatePicker::Validate, this, [](bool &Cancel) { Cancel = true; });
    connect(DataInv, &platform::controls::DatePicker::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Return) {
            k = 0;
            if (verificaData())
                (*txt)(1)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });

    using platform::linegrids::GrilaLiniiMiscare;
    connect(LiniiBon, &GrilaLiniiMiscare::CereMesaj, this, [this](const QString &text, int butoane, bool &nu) {
        nu = ModulSubrutine::objMesaj().Arata(text, 48, butoane, Caption(), 3000, 3000) == 7;
    });
    connect(LiniiBon, &GrilaLiniiMiscare::SchimbaCantitatea, this,
            [this](bool r, const QString &cod, double veche, double &c) { schimbaCantitatea(r, cod, veche, c); });
    connect(LiniiBon, &GrilaLiniiMiscare::Total, this, [this](double v) { txtVAlNET->setValoare(v); });
    connect(LiniiBon, &GrilaLiniiMiscare::SfarsitLinii, this, [this] {
        LiniiBon->Activeaza(false);
        frmTrans->show();
        (*cmd)(0)->setFocus();
    });
    connect(LiniiBon, &GrilaLiniiMiscare::CautaProdus, this, [this](const QString &f) { cautaProdus(f); });

    connect((*cmd)(0), &CommandButton::Click, this, [this] { SalveazaSiTipareste(); });
    connect((*cmd)(1), &CommandButton::Click, this, [this] { Salveaza(); });
    connect((*cmd)(2), &CommandButton::Click, this, [this] { PrinteazaDocumentStoc(false); });
    connect((*cmd)(3), &CommandButton::Click, this, [this] { RevinoLaDocument(); });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) {
        const bool inainte = (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Right || k == vbKey::Down;
        const bool inapoi = (k == vbKey::Tab && (s & platform::forms::ShiftMask)) || k == vbKey::Left || k == vbKey::Up;
        if (inainte) {
            (*cmd)(qMin(i + 1, 3))->setFocus();
        } else if (inapoi) {
            (*cmd)(qMax(i - 1, 0))->setFocus();
        } else if (k == vbKey::Escape) {
            RevinoLaDocument();
        } else {
            return;
        }
        k = 0;
    });
}

void OsBonConsum::Form_Load()
{
    document_ = {};
    document_.clasa = ctx().EcCurent;
    (*txt)(0)->setTag(QString());
    (*txt)(3)->setTag(QString());
    const auto &vizor = platform::forms::vizor();
    (*cmd)(0)->setPicture(vizor.ListImages(QStringLiteral("printeaza")));
    (*cmd)(1)->setPicture(vizor.ListImages(QStringLiteral("salveaza")));
    (*cmd)(2)->setPicture(vizor.ListImages(QStringLiteral("vizualizeaza")));
    (*cmd)(3)->setPicture(vizor.ListImages(QStringLiteral("x")));
    // The browser opens this screen from its own key handler: it is hidden now and unloaded
    // once that handler has returned, never under its own feet.
    shell::AscundeBrowserul(*this);
    const auto &s = ModulSubrutine::Sesiune();
    DataInv->setMinDate(QDate(s.AnLucru, 1, 1));
    DataInv->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
    DataInv->setValue(s.DataLucru);
    switch (clasa()) {
    case 2: setCaption(QStringLiteral("Alte Intrari")); break;
    case 3: setCaption(QStringLiteral("Alte Iesiri")); break;
    default: setCaption(QStringLiteral("Transfer Intre Depozite")); break;
    }
    ctx().InModificare = false;
    pornit_ = false;
    tastaInchidere_ = 0;
    LiniiBon->setVizualizeaza(false);
    LiniiBon->setClasaDoc(clasa());
}

void OsBonConsum::Form_KeyDown(int &KeyCode, int)
{
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

void OsBonConsum::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    // Only the screen closes itself: the lock of a started document goes through a release first.
    if (UnloadMode != platform::forms::UnloadMode::Code)
        Cancel = true;
}

void OsBonConsum::Form_Unload(bool &)
{
    pornit_ = false;
    ModulSubrutine::GolesteDocumentul();
    shell::DeschideBrowserul();
}

void OsBonConsum::inchide() { Unload(); }

bool OsBonConsum::verificaData()
{
    ctx().DataDocCurent = DataInv->Value().date();
    QDate validare;
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Altele FROM Depozite WHERE Depozit = ?"),
                                     {int(ctx().DepozitCurent)});
        if (!rs->Eof())
            validare = QDate::fromString(rs->Fields(0).Value().toString().left(10), Qt::ISODate);
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return false;
    }
    if (!validare.isValid() || ctx().DataDocCurent > validare)
        return true;
    ModulSubrutine::objMesaj().Arata(
        QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari ") + CRLF +
            QStringLiteral("Data ultimei validari : ") + validare.toString(QStringLiteral("dd/MM/yyyy")) + CRLF +
            QStringLiteral("Data document introdus : ") + ctx().DataDocCurent.toString(QStringLiteral("dd/MM/yyyy")) +
            CRLF + QStringLiteral("Alegeti alta data !"),
        48, 0, QStringLiteral("DATA GRESITA"), 3000, 3000);
    DataInv->setFocus();
    return false;
}

void OsBonConsum::cautaDepozit(bool destinatie)
{
    const QString sql = QStringLiteral("SELECT Depozite.Depozit, Depozite.[Denumire Depozit] FROM Depozite WHERE ") +
                        (destinatie ? QStringLiteral("Depozite.Depozit <> ? AND ") : QString()) +
                        QStringLiteral("Depozite.Custodie = 0 AND Depozite.[Denumire Depozit] LIKE ?"
                                       " ORDER BY Depozite.Depozit");
    QVariantList valori;
    if (destinatie)
        valori << int(ctx().DepozitCurent);
    valori << model((*txt)(destinatie ? 1 : 0)->text());
    shell::DeschideCautarea(sql, destinatie ? QStringLiteral("Depozit Destinatie") : QStringLiteral("Depozit Plecare"),
                            valori);
}

static QString numeListaTip(int clasa)
{
    switch (clasa) {
    case 2: return QStringLiteral("Alte Documente Intrare");
    case 3: return QStringLiteral("Alte Documente Iesire");
    default: return QStringLiteral("Documente de Transfer");
    }
}

void OsBonConsum::cautaTipul()
{
    shell::DeschideCautarea(QStringLiteral("SELECT TipuriBonConsum.Descriere, TipuriBonConsum.[Forma Tiparire],"
                                           " TipuriBonConsum.Cont, TipuriBonConsum.NumarBonConsum FROM TipuriBonConsum"
                                           " WHERE TipuriBonConsum.Descriere LIKE ? AND TipuriBonConsum.Ec = ?"
                                           " ORDER BY TipuriBonConsum.NumarBonConsum"),
                            numeListaTip(clasa()), {model((*txt)(2)->text()), clasa()});
}

void OsBonConsum::cautaSeria()
{
    QString sql = QStringLiteral(
        "SELECT SeriiDocumente.Descriere, SeriiDocumente.Serie, SeriiDocumente.CurrentDoc AS [Document in curs],"
        " SeriiDocumente.LastDoc AS [Ultimul document], SeriiDocumente.DataDoc, SeriiDocumente.TipHartie,"
        " SeriiDocumente.IdSerie FROM SeriiDocumente"
        " WHERE SeriiDocumente.Tip = 'A' AND (SeriiDocumente.CurrentDoc IS NULL OR SeriiDocumente.CurrentDoc <> SeriiDocumente.LastDoc)");
    QVariantList valori;
    if (!(*txt)(3)->text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND SeriiDocumente.Descriere LIKE ?");
        valori << QString((*txt)(3)->text()).replace(u'/', u'%');
    }
    sql += QStringLiteral(" ORDER BY SeriiDocumente.Descriere");
    shell::DeschideCautarea(sql, QStringLiteral("Serii Avize"), valori);
}

void OsBonConsum::aleDepozitPlecare(const QStringList &c)
{
    (*txt)(0)->setText(c.value(1) + u'-' + c.value(2));
    ctx().DepozitCurent = quint8(c.value(1).toInt());
    DataInv->setFocus();
}

void OsBonConsum::aleDepozitDestinatie(const QStringList &c)
{
    (*txt)(1)->setText(c.value(1) + u'-' + c.value(2));
    (*txt)(2)->setFocus();
}

void OsBonConsum::aleTipul(const QStringList &c)
{
    (*txt)(2)->setText(c.value(1));
    (*txt)(0)->setTag(c.value(2));
    (*txt)(1)->setTag(c.value(4));
    ctx().DocumentCurent.clear();
    if (esteAviz())
        (*txt)(3)->setFocus();
    else
        porneste(clasa() == 4 ? 8 : 7, 0, QString(), 200);
}

void OsBonConsum::aleSeria(const QStringList &c)
{
    ctx().DocumentCurent.clear();
    const int limita = limitaHartie(c.value(6));
    porneste(clasa() == 4 ? 3 : 2, c.value(7).toInt(), QString(), limita);
}

void OsBonConsum::porneste(int operatiune, int idTop, const QString &document, int limita)
{
    // A refused Start clears the session's date with the rest of the header; a type or series
    // picked again before the date box was passed again takes the date from that box, checked,
    // so Start never receives a document without its date.
    if (ctx().DataDocCurent == DataZero) {
        if (!verificaData())
            return;
        ctx().DataPlatiiCurenta = ctx().DataDocCurent;
    }
    const bool transfer = clasa() == 4;
    ctx().DocumentCurent = document;
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = operatiune, .IdTop = idTop,
        .DescriereDepozit = numeDin((*txt)(0)->text()), .Primitor = transfer ? QString() : (*txt)(1)->text(),
        .CatreDep = transfer ? numarDin((*txt)(1)->text()) : 0,
        .DesDepozit = transfer ? numeDin((*txt)(1)->text()) : QString(), .TipBon = (*txt)(1)->Tag().toInt()});
    if (r != 0) {
        ctx().DataDocCurent = DataZero;
        ctx().DataPlatiiCurenta = DataZero;
        ctx().DocumentCurent.clear();
        for (int i = 0; i < 4; ++i)
            (*txt)(i)->setText(QString());
        // The whole header is entered again: nothing of the refused type or series is kept.
        (*txt)(0)->setTag(QString());
        (*txt)(1)->setTag(QString());
        (*txt)(3)->setTag(QString());
        (*txt)(0)->setFocus();
        return;
    }
    pornit_ = true;
    // Start took the header as the session holds it: from here on the document is the editor's.
    document_ = shell::DocumentDeschis::dinSesiune();
    (*txt)(3)->setText(document_.cheie);
    LiniiBon->PuneLinie(QString(), QString(), 0, 0, true);
    LiniiBon->setNrLiniiDoc(limita);
    frmAntet->setEnabled(false);
    LiniiBon->Foc(0);
}

void OsBonConsum::cautaProdus(const QString &filtru)
{
    if (shell::ReactiveazaCautarea())
        return;
    // The column comes from a fixed list; the pattern is bound.
    QString coloana, tipar;
    if (!shell::ConditieProdus(filtru, coloana, tipar))
        return;
    shell::DeschideCautarea(
        QStringLiteral("SELECT CoduriProdus.[Cod Produs], CoduriProdus.[Denumire Produs], StatisticaProduse.PretDescarcare"
                       " FROM CoduriProdus INNER JOIN TipuriProduse ON CoduriProdus.[Tip Produs] = TipuriProduse.[Tip Produs]"
                       " INNER JOIN StatisticaProduse ON CoduriProdus.[Cod Produs] = StatisticaProduse.[Cod Produs]"
                       " WHERE CoduriProdus.") + coloana +
            QStringLiteral(" LIKE ? AND TipuriProduse.Fel IN (0,1,3,4,7,8) AND StatisticaProduse.IdDepozit = ?"
                           " AND StatisticaProduse.Luna = ? AND CoduriProdus.Inactiv = 0"
                           " ORDER BY CoduriProdus.[Cod Produs]"),
        QStringLiteral("Produse"), {tipar, int(ctx().DepozitCurent), ctx().DataDocCurent.month()});
}

void OsBonConsum::aleProdusul(const QStringList &c)
{
    LiniiBon->PuneLinie(c.value(1), c.value(2), 0, c.value(3).toDouble(), false);
    LiniiBon->Foc(2);
}

void OsBonConsum::schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate)
{
    const QString text = ModulSubrutine::SchimbaCantitatea(restituie, cod, veche, cantitate);
    if (!text.isEmpty())
        shell::EsecInAsteptare(frmAsteapta, text);
}

// A stored transfer's lines entered the destination depot when they were saved; lowering them
// takes the difference back from there. What the destination has issued since cannot come back:
// the save is refused (and rolled back) rather than leave that depot's stock below zero.
void OsBonConsum::verificaDestinatia(platform::db::Legatura &l, const QString &cheie)
{
    auto antet = l.Execute(QStringLiteral("SELECT CatreDepozit FROM CapTransF WHERE IdTransfer = ?"), {cheie});
    const int destinatie = antet->Eof() ? 0 : antet->Fields(0).Value().toInt();
    antet->Close();
    // What is stored goes back out of the destination, what the lines hold now comes in.
    QList<shell::CantitateRetrasa> retras;
    for (auto rs = l.Execute(QStringLiteral("SELECT [Cod Produs], Cantitatea FROM LiniiTransfer WHERE Document = ?"), {cheie});
         !rs->Eof(); rs->MoveNext())
        retras.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble()});
    auto linii = LiniiBon->Linii();
    for (int i = 1; i <= linii->NumarElemente(); ++i) {
        const auto *r = linii->Element(i);
        if (!r->esteGol() && !r->CodProdus().isEmpty())
            retras.append({r->CodProdus(), -r->Cantitate()});
    }
    const QString lipsa = shell::RetragereNeacoperita(l, destinatie, retras);
    if (!lipsa.isEmpty()) {
        const auto m = shell::MesajLipsaMarfa(lipsa);
        throw shell::RefuzSalvare{m.text, m.icon, m.titlu};
    }
}

bool OsBonConsum::SalveazaDocumentStoc()
{
    auto linii = LiniiBon->Linii();
    // A stored document left as it was has nothing to store; a new one is saved even with no
    // line, so that it is kept as a saved document.
    if (LiniiBon->vizualizeaza() || (!linii->Modificat() && document_.inModificare))
        return true;
    const bool transfer = document_.clasa == 4;
    shell::SalvareDocument salvare(frmAsteapta);
    const bool scris = salvare.scrie(document_.cheie, [&](shell::ScriereDocument &s) {
        shell::DocumentSalvat(s.legatura, s.cheie);
        s.legatura.Execute(QStringLiteral("DELETE FROM [Linii_Text] WHERE Document = ?"), {s.cheie});
        const QString tabelLinii = transfer ? QStringLiteral("LiniiTransfer") : QStringLiteral("LiniiBonC");
        // The header first: on a server it takes the note's period, so a validation of it finds
        // this save holding none of the destination's stock rows, which other documents of that
        // depot need.
        s.legatura.Execute(transfer ? QStringLiteral("UPDATE CapTransF SET Valoare = ? WHERE IdTransfer = ?")
                                    : QStringLiteral("UPDATE CapBonConsum SET Valoare = ? WHERE IdBonConsum = ?"),
                           {txtVAlNET->Valoare(), s.cheie});
        if (document_.inModificare && transfer)
            verificaDestinatia(s.legatura, s.cheie);
        if (document_.inModificare)
            s.legatura.Execute(QStringLiteral("DELETE FROM %1 WHERE Document = ?").arg(tabelLinii), {s.cheie});
        for (int i = 1; i <= linii->NumarElemente(); ++i) {
            const auto *r = linii->Element(i);
            if (r->esteGol())
                continue;
            if (r->CodProdus().isEmpty())
                s.legatura.Execute(QStringLiteral("INSERT INTO [Linii_Text] (Document, Crt, [Text]) VALUES (?, ?, ?)"),
                                   {s.cheie, r->Crt(), r->Text()});
            else
                s.legatura.Execute(QStringLiteral("INSERT INTO %1 (Document, [Cod Produs], [Denumire Produs], Cantitatea,"
                                                  " Pret, Crt) VALUES (?, ?, ?, ?, ?, ?)")
                                       .arg(tabelLinii),
                                   {s.cheie, r->CodProdus(), r->DenumireProdus(), r->Cantitate(), r->pretNeconvertit(),
                                    r->Crt()});
        }
        // The lines now explain the stock they moved: the lock and the record of those moves go
        // in the same commit, so a program ending before its next step gives nothing back.
        ModulSubrutine::ElibereazaDocument(s.cheie);
    });
    if (scris)
        linii->setModificat(false);
    return scris;
}

void OsBonConsum::SalveazaSiTipareste()
{
    // Printed and marked only once the lines are safely stored (or had nothing to store); the
    // mark follows the print whatever became of it.
    if (!SalveazaDocumentStoc())
        return;
    PrinteazaDocumentStoc(true);
    try {
        legatura().Execute(document_.clasa == 4 ? QStringLiteral("UPDATE CapTransF SET Printat = 1 WHERE IdTransfer = ?")
                                                : QStringLiteral("UPDATE CapBonConsum SET Printat = 1 WHERE IdBonConsum = ?"),
                           {document_.cheie});
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
    ModulSubrutine::ElibereazaDocument(document_.cheie);
    pornit_ = false;
    inchide();
}

void OsBonConsum::Salveaza()
{
    if (!SalveazaDocumentStoc())
        return;
    ModulSubrutine::ElibereazaDocument(document_.cheie);
    pornit_ = false;
    inchide();
}

void OsBonConsum::RevinoLaDocument()
{
    // Back to a document another computer took over, to a new one the user abandons, or to a
    // stored one whose changes the user drops once its save was refused: out of it instead.
    if (shell::IesireDinDocument(*this, pornit_))
        return;
    frmTrans->hide();
    LiniiBon->Revino(true);
}

void OsBonConsum::IncarcaAviz(const shell::DocumentDeschis &document)
{
    if (!isLoaded())
        return;
    document_ = document;
    document_.inModificare = true;
    document_.activeaza();
    pornit_ = true;
    const bool transfer = clasa() == 4;
    const QString cheie = document_.cheie;
    auto iesire = [this](const QString &text, int icon, const QString &titlu) {
        pornit_ = false;
        shell::IncarcareOprita(frmAsteapta, text, icon, titlu);
    };
    frmAsteapta->show();
    frmTrans->hide();
    frmAntet->setEnabled(false);
    try {
        auto cap = legatura().Execute(
            transfer ? QStringLiteral("SELECT h.IdTransfer, h.Data, h.Depozit, h.[Descriere Depozit], h.TipTransfer,"
                                      " h.CatreDepozit, h.DesDepozitPrimit, h.Validat, t.Descriere, t.[Forma Tiparire], h.Valoare"
                                      " FROM CapTransF h LEFT JOIN TipuriBonConsum t ON t.NumarBonConsum = h.TipTransfer"
                                      " WHERE h.IdTransfer = ?")
                     : QStringLiteral("SELECT h.IdBonConsum, h.Data, h.Depozit, h.[Descriere Depozit], h.[Tip Bon Consum],"
                                      " h.Primitor, '', h.Validat, t.Descriere, t.[Forma Tiparire], h.Valoare"
                                      " FROM CapBonConsum h LEFT JOIN TipuriBonConsum t ON t.NumarBonConsum = h.[Tip Bon Consum]"
                                      " WHERE h.IdBonConsum = ?"),
            {cheie});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"), 16, QStringLiteral("Inregistrare Stearsa"));
            inchide();
            return;
        }
        auto v = [&](int i) { return cap->Fields(i).Value(); };
        document_.depozit = v(2).toInt();
        document_.data = QDate::fromString(v(1).toString().left(10), Qt::ISODate);
        document_.dataPlatii = document_.data;
        document_.activeaza();
        (*txt)(0)->setText(v(2).toString() + u'-' + v(3).toString());
        (*txt)(0)->setTag(v(9).toString());
        (*txt)(1)->setText(transfer ? v(5).toString() + u'-' + v(6).toString() : v(5).toString());
        (*txt)(1)->setTag(v(4).toString());
        (*txt)(2)->setText(v(8).toString());
        (*txt)(3)->setText(cheie);
        DataInv->setValue(ctx().DataDocCurent);
        const bool validat = v(7).toInt() != 0;

        auto linii = legatura().Execute(
            QStringLiteral("SELECT Crt, [Cod Produs], [Denumire Produs], Cantitatea, Pret, '' FROM %1 WHERE Document = ?"
                           " UNION ALL SELECT Crt, '', '', 0, 0, [Text] FROM [Linii_Text] WHERE Document = ?"
                           " ORDER BY 1")
                .arg(transfer ? QStringLiteral("LiniiTransfer") : QStringLiteral("LiniiBonC")),
            {cheie, cheie});
        if (linii->Eof()) {
            iesire(QStringLiteral("Acest document nu contine linii!!"), 16, QStringLiteral("Inregistrare Stearsa"));
            inchide();
            return;
        }
        {
            const platform::linegrids::GrilaLiniiBaza::UmplereInBloc umplere(LiniiBon);
            for (; !linii->Eof(); linii->MoveNext()) {
                const QString cod = linii->Fields(1).Value().toString();
                if (cod.isEmpty())
                    LiniiBon->PuneLinie(linii->Fields(5).Value().toString(), QStringLiteral(";"), 0, 0, true);
                else
                    LiniiBon->PuneLinie(cod, linii->Fields(2).Value().toString(), linii->Fields(3).Value().toDouble(),
                                        linii->Fields(4).Value().toDouble(), true);
            }
        }
        // A series-numbered key is the series, a blank and the number: its paper sets the limit.
        int limita = 200;
        if (esteAviz() && clasa() != 2) {
            const QString serie = cheie.section(u' ', 0, 0);
            const qlonglong numar = cheie.section(u' ', 1).trimmed().toLongLong();
            auto hartie = legatura().Execute(QStringLiteral("SELECT TipHartie FROM SeriiDocumente"
                                                            " WHERE Serie = ? AND FirstDoc <= ? AND LastDoc >= ?"),
                                             {serie, numar, numar});
            limita = limitaHartie(hartie->Eof() ? QString() : hartie->Fields(0).Value().toString());
        }
        LiniiBon->setNrLiniiDoc(limita);
        LiniiBon->IncheieUmplerea();
        txtVAlNET->setValoare(v(10).toDouble());
        frmAsteapta->hide();
        if (validat) {
            iesire(QStringLiteral("Acest Document nu poate fi modificat !"), 48, QStringLiteral("Vizualizare Document"));
            LiniiBon->setVizualizeaza(true);
            LiniiBon->Vizul();
        }
        LiniiBon->Foc(0);
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
    }
}

void inregistreazaEcranele()
{
    inregistreazaEcranulInventar();
    platform::reports::registerRaportMonografie();
    shell::inregistreazaEcran(shell::numeecrane::OsBonConsum,
                              []() -> platform::forms::Forma & { return platform::forms::instance<OsBonConsum>(); });
    auto ecran = []() -> OsBonConsum * {
        auto &e = platform::forms::instance<OsBonConsum>();
        return e.isLoaded() ? &e : nullptr;
    };
    shell::inregistreazaRamuraCautare(QStringLiteral("Depozit Plecare"), [ecran](const shell::RandAles &r) {
        if (auto *e = ecran())
            e->aleDepozitPlecare(r.celule);
    });
    shell::inregistreazaRamuraCautare(QStringLiteral("Depozit Destinatie"), [ecran](const shell::RandAles &r) {
        if (auto *e = ecran())
            e->aleDepozitDestinatie(r.celule);
    });
    for (int c = 2; c <= 4; ++c) {
        shell::inregistreazaRamuraCautare(numeListaTip(c), [ecran](const shell::RandAles &r) {
            if (auto *e = ecran())
                e->aleTipul(r.celule);
        });
    }
    shell::inregistreazaRamuraCautare(QStringLiteral("Serii Avize"), [ecran](const shell::RandAles &r) {
        if (auto *e = ecran())
            e->aleSeria(r.celule);
    });
    // "Produse" is shared with the trade editors: a pick goes to this screen only when it is
    // in front, otherwise to whoever registered the list before.
    auto anterior = shell::ramuraCautare(QStringLiteral("Produse"));
    shell::inregistreazaRamuraCautare(QStringLiteral("Produse"), [ecran, anterior](const shell::RandAles &r) {
        auto *e = ecran();
        if (e && r.ecran == e)
            e->aleProdusul(r.celule);
        else if (anterior)
            anterior(r);
    });
}

}  // namespace stock
