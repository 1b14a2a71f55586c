#include "fixedassets/mf.h"

#include "fixedassets/planamortizare.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/imagelist.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "shell/asteptareanulabila.h"
#include "shell/amdialba.h"
#include "shell/conturigrila.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

#include <QTimer>
#include <cmath>
#include <optional>

using platform::controls::AfisajSuma;
using platform::controls::CasetaSuma;
using platform::controls::ComboBox;
using platform::controls::DatePicker;
using platform::controls::Frame;
using platform::controls::Image;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::ListGridColumn;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;
namespace Mod = masterdata::Mod;

namespace {

constexpr quint32 Verde = 0x00FF00;
const char *const Stari[] = {"In curs de amortizare", "Amortizat integral", "Casat"};

QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// A cell as the history checks read it: a date, text the user typed that is no date, or nothing.
std::optional<QDate> dataDin(const QVariant &v)
{
    if (v.userType() == QMetaType::QDate)
        return v.toDate();
    if (v.userType() == QMetaType::QDateTime)
        return v.toDateTime().date();
    const QDate d = QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
    if (d.isValid())
        return d;
    for (const char *format : {"dd-MM-yyyy", "dd/MM/yyyy", "dd.MM.yyyy"}) {
        const QDate d2 = QDate::fromString(v.toString().trimmed(), QString::fromLatin1(format));
        if (d2.isValid())
            return d2;
    }
    return std::nullopt;
}

bool gol(const QVariant &v) { return v.isNull() || v.toString().trimmed().isEmpty(); }

bool numeric(const QVariant &v)
{
    bool ok = false;
    const double d = v.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(d);
}

}  // namespace

MF::MF() : FisaMasterData(QStringLiteral("MF"))
{
    setCaption(QStringLiteral("Mijloace Fixe"));
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    txtX = new platform::forms::ControlArray<CasetaSuma>(QStringLiteral("txtX"), this);
    cmb = new platform::forms::ControlArray<ComboBox>(QStringLiteral("cmb"), this);
    Data = new platform::forms::ControlArray<DatePicker>(QStringLiteral("Data"), this);
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    // Enter in a lookup box that was typed into opens its list instead of moving on; connected
    // before the frame's field flow so it sees the key first.
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int) {
        if (k != vbKey::Return || i < 4 || i > 9 || !(*txt)(i)->DataChanged())
            return;
        k = 0;
        cautare(i);
    });
    txt->connectEach(&TextBox::Change, [this](int i) { (*txt)(i)->setDataChanged(true); });
}

QString MF::NumeLuna(int luna)
{
    static const char *const nume[] = {"Ianuarie", "Februarie", "Martie",     "Aprilie",   "Mai",       "Iunie",
                                       "Iulie",    "August",    "Septembrie", "Octombrie", "Noiembrie", "Decembrie"};
    return luna >= 1 && luna <= 12 ? QString::fromLatin1(nume[luna - 1]) : QString();
}

void MF::construireCampuri(QWidget *host)
{
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime) {
        auto *l = new Label(text, parinte);
        l->setForeColor(Verde);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    eticheta(QStringLiteral("Cod  :"), fraSus, 120, 150, 700);
    txtCodProdus = new TextBox(fraSus);
    txtCodProdus->setObjectName(QStringLiteral("txtCodProdus"));
    txtCodProdus->setMaxLength(11);
    txtCodProdus->Move(900, 120, 1700, 315);
    eticheta(QStringLiteral("Denumire Mijloc Fix :"), fraSus, 2800, 150, 1900);
    txt->add(0, new TextBox(fraSus))->Move(4800, 120, 4200, 315);
    (*txt)(0)->setMaxLength(30);

    // Page 1: the left column the acquisition, the right one depreciation, accounts, location.
    // The right column's boxes are narrower than the left's, so its longest label ("Durata Normala
    // De Functionare:") fits on one line; both columns end where the header's name box ends.
    const double stE = 120, stC = 2700, drE = 4650, drC = 7250, capat = 9000;
    auto rand = [](int r) { return 150.0 + r * 430; };
    auto latime = [&](double xc) { return xc == drC ? capat - drC : 1900.0; };
    auto text = [&](int i, const char *eticheta_, double xe, double xc, int r, int lungime) {
        auto *l = eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *t = txt->add(i, new TextBox(fraInfGenerale));
        t->setMaxLength(lungime);
        t->Move(xc, rand(r), latime(xc), 315);
        return l;
    };
    auto lista = [&](int i, const char *eticheta_, double xe, double xc, int r) {
        eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *c = cmb->add(i, new ComboBox(fraInfGenerale));
        c->setListStyle(ComboBox::DropDownList);
        c->Move(xc, rand(r), latime(xc), 315);
    };
    auto suma = [&](int i, const char *eticheta_, const char *unitate, double xe, double xc, int r, int zecimale) {
        eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *s = txtX->add(i, new CasetaSuma(fraInfGenerale));
        s->setZecimale(zecimale);
        s->setFormatare(QString::fromLatin1(unitate));
        s->Move(xc, rand(r), latime(xc), 315);
    };
    auto data = [&](int i, const char *eticheta_, double xe, double xc, int r) {
        eticheta(QString::fromLatin1(eticheta_), fraInfGenerale, xe, rand(r) + 30, xc - xe - 60);
        auto *d = Data->add(i, new DatePicker(fraInfGenerale));
        d->setCustomFormat(QStringLiteral("dd/MMM/yy"));
        d->Move(xc, rand(r), latime(xc), 315);
    };
    text(1, "Numar Inv.", stE, stC, 0, 30);
    lista(0, "Tip:", stE, stC, 1);
    lista(1, "Tip Amortizare:", stE, stC, 2);
    data(0, "Data Achizitie:", stE, stC, 3);
    suma(0, "Valoare Achizitie:", "Lei", stE, stC, 4, 2);
    text(2, "Document:", stE, stC, 5, 30);
    text(3, "Furnizor:", stE, stC, 6, 30);
    data(1, "Data Intrarii In Functiune:", stE, stC, 7);
    suma(1, "Valoarea Intrarii In Gestiune:", "Lei", stE, stC, 8, 2);
    text(4, "Grupa:", drE, drC, 0, 30);
    suma(2, "Durata Normala De Functionare:", "Luni", drE, drC, 1, 0);
    suma(3, "Durata Uzura Morala:", "Luni", drE, drC, 2, 0);
    lista(2, "Stare:", drE, drC, 3);
    text(5, "Cont Imobilizare:", drE, drC, 4, 30);
    lbl->add(6, text(6, "Cont Amortizare:", drE, drC, 5, 30));
    lbl->add(7, text(7, "Cont Cheltuiala:", drE, drC, 6, 30));
    lbl->add(8, text(8, "Cont Reevaluare:", drE, drC, 7, 30));
    text(9, "Locatie:", drE, drC, 8, 30);

    // Page 2: the plan on the left, the revaluations on the right, the residual value and the
    // last closed month under them.
    fraGruparari = new Frame(host);
    fraGruparari->setObjectName(QStringLiteral("fraGruparari"));
    fraGruparari->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    eticheta(QStringLiteral("Amortizari:"), fraGruparari, 120, 120, 2000);
    GridA = new ListGrid(fraGruparari);
    GridA->setObjectName(QStringLiteral("GridA"));
    GridA->setGroupByBoxVisible(false);
    GridA->Move(120, 420, 4200, 5600);
    eticheta(QStringLiteral("Reevaluari:"), fraGruparari, 4500, 120, 2000);
    GridR = new ListGrid(fraGruparari);
    GridR->setObjectName(QStringLiteral("GridR"));
    GridR->setGroupByBoxVisible(false);
    GridR->setRowHeaders(true);
    GridR->Move(4500, 420, 4600, 3800);
    eticheta(QStringLiteral("Valoare Reziduala:"), fraGruparari, 4500, 4800, 2000);
    lblX = new AfisajSuma(fraGruparari);
    lblX->setObjectName(QStringLiteral("lblX"));
    lblX->Move(6600, 4800, 2400, 255);
    eticheta(QStringLiteral("Ultima Luna Inchisa:"), fraGruparari, 4500, 5200, 2000);
    lblLuna = eticheta(QString(), fraGruparari, 6600, 5200, 2400);
    lblLuna->setObjectName(QStringLiteral("lblLuna"));

    // Page 3: the transactions.
    fraTranzactii = new Frame(host);
    fraTranzactii->setObjectName(QStringLiteral("fraTranzactii"));
    fraTranzactii->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    eticheta(QStringLiteral("Tranzactii Mijloc Fix:"), fraTranzactii, 120, 120, 3000);
    GridT = new ListGrid(fraTranzactii);
    GridT->setObjectName(QStringLiteral("GridT"));
    GridT->setGroupByBoxVisible(false);
    GridT->setRowHeaders(true);
    GridT->Move(120, 420, 8950, 4800);
    eticheta(QStringLiteral("*  Prin bifarea coloanei Vi+ se intelege cresterea valorii de intrare a mijlocului fix"),
             fraTranzactii, 120, 5750, 8900);
    legaEditareaIstoricului();

    // The page arrows under the button column, each with the page it leads to.
    imgPaginaInapoi = new Image(host);
    imgPaginaInapoi->setObjectName(QStringLiteral("imgPaginaInapoi"));
    imgPaginaInapoi->setPicture(platform::forms::vizor().ListImages(QStringLiteral("paginainapoi")).pixmap(32, 32));
    imgPaginaInapoi->Move(120, 7440, 480, 480);
    lblPaginaInapoi = eticheta(QStringLiteral("Pagina 1"), host, 120, 7950, 900);
    lblPaginaInapoi->setObjectName(QStringLiteral("lblPaginaInapoi"));
    imgPaginaInainte = new Image(host);
    imgPaginaInainte->setObjectName(QStringLiteral("imgPaginaInainte"));
    imgPaginaInainte->setPicture(platform::forms::vizor().ListImages(QStringLiteral("paginainainte")).pixmap(32, 32));
    imgPaginaInainte->Move(1200, 7440, 480, 480);
    lblPaginaInainte = eticheta(QStringLiteral("Pagina 2"), host, 1200, 7950, 900);
    lblPaginaInainte->setObjectName(QStringLiteral("lblPaginaInainte"));
    connect(imgPaginaInapoi, &Image::Click, this, [this] { imgPaginaInapoi_Click(); });
    connect(lblPaginaInapoi, &Label::Click, this, [this] { imgPaginaInapoi_Click(); });
    connect(imgPaginaInainte, &Image::Click, this, [this] { imgPaginaInainte_Click(); });
    connect(lblPaginaInainte, &Label::Click, this, [this] { imgPaginaInainte_Click(); });

    legaCodul(txtCodProdus, (*txt)(0));
    legaTextBox(txtCodProdus);
    for (auto *t : txt->elements())
        legaTextBox(t);
    for (auto *c : cmb->elements())
        legaNavigare(c, true, false);
    for (auto *d : Data->elements())
        legaNavigare(d, false, true);
    for (auto *s : txtX->elements())
        connect(s, &CasetaSuma::KeyDown, this, [this, s](int &k, int sh) { pasCamp(s, k, sh); });
    connect((*cmb)(0), &ComboBox::Change, this, [this] { schimbaTipul(); });
}

void MF::legaNavigare(QWidget *camp, bool lista, bool data)
{
    auto pas = [this, camp, lista, data](int &k, int s) {
        // Up and Down choose in a list and change a date's part; Left and Right move a date's
        // caret. Those keys stay with the control.
        if (lista && (k == vbKey::Up || k == vbKey::Down))
            return;
        if (data && k != vbKey::Tab && k != vbKey::Return)
            return;
        pasCamp(camp, k, s);
    };
    if (auto *c = qobject_cast<ComboBox *>(camp)) {
        connect(c, &ComboBox::KeyDown, this, pas);
        connect(c, &ComboBox::GotFocus, this, [c] { c->setStyleSheet(QStringLiteral("background-color: rgb(64,64,64);")); });
        connect(c, &ComboBox::LostFocus, this, [c] { c->setStyleSheet(QString()); });
    } else if (auto *d = qobject_cast<DatePicker *>(camp)) {
        connect(d, &DatePicker::KeyDown, this, pas);
    }
}

void MF::Form_Load()
{
    (*cmb)(0)->Clear();
    (*cmb)(0)->AddItem(QStringLiteral("Mijloc Fix"));
    (*cmb)(0)->AddItem(QStringLiteral("Obiect De Inventar"));
    (*cmb)(1)->Clear();
    for (const char *m : {"Liniara", "Degresiva fara uzura", "Degresiva cu uzura", "Accelerata"})
        (*cmb)(1)->AddItem(QString::fromLatin1(m));
    umpleStari();
    (*cmb)(0)->setListIndex(0);
    (*cmb)(1)->setListIndex(0);
    schimbaTipul();
    const auto &s = ModulSubrutine::Sesiune();
    for (auto *d : Data->elements()) {
        d->setMaxDate(QDate(s.AnLucru + 1, 1, 31));
        if (s.DataLucru.isValid())
            d->setValue(s.DataLucru);
    }
    ArataPagina(0);
}

void MF::umpleStari()
{
    (*cmb)(2)->Clear();
    for (const char *s : Stari)
        (*cmb)(2)->AddItem(QString::fromLatin1(s));
    (*cmb)(2)->setListIndex(0);
}

bool MF::obiectInventar() const { return (*cmb)(0)->ListIndex() == 1; }

void MF::schimbaTipul()
{
    const bool oi = obiectInventar();
    (*lbl)(6)->setCaption(oi ? QStringLiteral("Cont Cheltuiala:") : QStringLiteral("Cont Amortizare:"));
    for (int i : {7, 8}) {
        (*txt)(i)->setVisible(!oi);
        (*lbl)(i)->setVisible(!oi);
        // Hidden accounts are not asked for; shown again they keep that state.
        if (oi)
            (*txt)(i)->setDataChanged(false);
    }
}

void MF::ArataPagina(int index)
{
    pagina_ = index;
    fraInfGenerale->setVisible(index == 0);
    fraGruparari->setVisible(index == 1);
    fraTranzactii->setVisible(index == 2);
    static const char *const titluri[] = {"Informatii Generale", "Amortizari", "Tranzactii"};
    lblPaginaCurenta->setCaption(QString::fromLatin1(titluri[index]));
    lblPaginaNumar->setCaption(QStringLiteral("Pagina %1").arg(index + 1));
    imgPaginaInapoi->setVisible(index > 0);
    lblPaginaInapoi->setVisible(index > 0);
    lblPaginaInapoi->setCaption(QStringLiteral("Pagina %1").arg(index));
    imgPaginaInainte->setVisible(index < 2);
    lblPaginaInainte->setVisible(index < 2);
    lblPaginaInainte->setCaption(QStringLiteral("Pagina %1").arg(index + 2));
}

void MF::mergiLaPagina(int index)
{
    ArataPagina(index);
    // In view mode the keyboard goes with the page: the plan, the transactions, or the side
    // buttons on page 1 (whose fields are not editable then).
    if (ModFisa != Mod::Vizualizare)
        return;
    if (index == 1)
        GridA->setFocus();
    else if (index == 2)
        GridT->setFocus();
    else
        (*cmdAction)(0)->setFocus();
}

void MF::imgPaginaInainte_Click()
{
    // The history pages only for a stored asset that is not being changed.
    if (ModFisa != Mod::Vizualizare)
        return;
    const QString c = lblPaginaInainte->Caption();
    if (c == QLatin1String("Pagina 2"))
        mergiLaPagina(1);
    else if (c == QLatin1String("Pagina 3"))
        mergiLaPagina(2);
}

void MF::imgPaginaInapoi_Click()
{
    const QString c = lblPaginaInapoi->Caption();
    if (c == QLatin1String("Pagina 2"))
        mergiLaPagina(1);
    else if (c == QLatin1String("Pagina 1"))
        mergiLaPagina(0);
}

void MF::Form_KeyDown(int &KeyCode, int Shift)
{
    if (aMdiAlba::instance().Enabled()) {
        if (KeyCode == vbKey::PageDown) {
            KeyCode = 0;
            if (ModFisa == Mod::Vizualizare && pagina_ < 2)
                mergiLaPagina(pagina_ + 1);
            return;
        }
        if (KeyCode == vbKey::PageUp) {
            KeyCode = 0;
            if (pagina_ > 0)
                mergiLaPagina(pagina_ - 1);
            return;
        }
    }
    FisaMasterData::Form_KeyDown(KeyCode, Shift);
}

void MF::Form_Unload(bool &Cancel)
{
    // The work dates of the plan and of the closed month belong to the asset shown.
    ModulSubrutine::GolesteDocumentul();
    FisaMasterData::Form_Unload(Cancel);
}

QList<QWidget *> MF::ordineCampuri() const
{
    QList<QWidget *> c;
    // In modify mode the code is fixed: the flow starts at the name.
    if (ModFisa != Mod::Modificare)
        c << txtCodProdus;
    c << (*txt)(0) << (*txt)(1) << (*cmb)(0) << (*cmb)(1) << (*Data)(0) << (*txt)(2) << (*txtX)(0) << (*txt)(3)
      << (*Data)(1) << (*txtX)(1) << (*txt)(4) << (*txtX)(2) << (*txtX)(3) << (*cmb)(2) << (*txt)(5) << (*txt)(6);
    if (!obiectInventar())
        c << (*txt)(7) << (*txt)(8);
    c << (*txt)(9) << cmdAccepta << cmdRenunta;
    return c;
}

QWidget *MF::campDupaRenunta() const
{
    return pagina_ == 0 && fraInfGenerale->isEnabled() ? (*txt)(9) : nullptr;
}

QWidget *MF::campInainteDeAccepta() const
{
    return pagina_ == 0 && fraInfGenerale->isEnabled() ? (*txt)(9) : static_cast<QWidget *>(cmdAccepta);
}

void MF::dupaActivareCampuri(bool activ)
{
    // Editing works on page 1 only; the history pages and the side buttons wait for view mode.
    fraGruparari->setEnabled(!activ);
    fraTranzactii->setEnabled(!activ);
    if (activ)
        ArataPagina(0);
}

void MF::AdaugaProdus()
{
    ModFisa = Mod::Nou;
    ArataPagina(0);
    AdaugaProdusFrame();
    txtCodProdus->SetFocus();
}

void MF::golesteCampuri()
{
    ArataPagina(0);
    for (int i = 0; i <= 9; ++i) {
        (*txt)(i)->setText(QString());
        (*txt)(i)->setDataChanged(true);
    }
    schimbaTipul();   // the accounts an inventory object hides stay confirmed
    (*cmb)(0)->setLocked(false);
    (*cmb)(1)->setLocked(false);
    (*Data)(0)->setEnabled(true);
    (*Data)(1)->setEnabled(true);
    for (auto *s : txtX->elements()) {
        s->setBlocat(false);
        s->setValoare(0);
    }
    txtCodProdus->setLocked(false);
    txtCodProdus->setText(QString());
    umpleStari();
    lblLuna->setCaption(QString());
    lblX->setValoare(0);
    for (ListGrid *g : {GridA.data(), GridR.data(), GridT.data()})
        g->setDataSource(nullptr);
}

void MF::PreiaCampuri(std::shared_ptr<platform::db::Recordset> pr, QString Cod)
{
    PreiaCampuriFrame(std::move(pr), Cod.isEmpty() ? QVariant() : QVariant(Cod));
}

QString MF::criteriuCautare(const QVariant &cheie) const
{
    return QStringLiteral("[Cod] = '%1'").arg(cheie.toString());
}

QVariant MF::cheieAfisata() const { return txtCodProdus->Text(); }

QVariant MF::cheieRand() const { return rsNavigare->Fields(0).Value(); }

bool MF::citesteInregistrarea()
{
    ArataPagina(0);
    const QString codLista = cheieRand().toString();
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT Cod, NrInventar, Descriere, TipMf, Grupa, Ani, Functionare, DAtaInt, DataA, VA, VI,"
                       " Invoice, Furnizor, TipAmo, Stare, Sectie, LastClose, ContA, ContAm, ContC, ContR"
                       " FROM mf_Coduri WHERE Cod = ?"),
        {codLista});
    if (rs->Eof()) {
        mesaj(QStringLiteral("Codul %1 a fost deja sters").arg(codLista), 48, 0, QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    auto v = [&](int i) { return rs->Fields(i).Value(); };
    for (int i : {5, 6, 9, 10})
        if (v(i).isNull())
            throw platform::Eroare(platform::err::UtilizareNull, QStringLiteral("Invalid use of Null"));
    txtCodProdus->setLocked(true);
    (*cmb)(0)->setLocked(true);
    (*cmb)(1)->setLocked(true);
    (*Data)(0)->setEnabled(false);
    (*Data)(1)->setEnabled(false);
    for (auto *s : txtX->elements())
        s->setBlocat(true);

    txtCodProdus->setText(v(0).toString());
    (*txt)(1)->setText(v(1).toString());
    (*txt)(0)->setText(v(2).toString());
    (*cmb)(0)->setListIndex(v(3).toString() == QLatin1String("Obiect De Inventar") ? 1 : 0);
    schimbaTipul();
    (*txt)(4)->setText(v(4).toString());
    (*txtX)(2)->setValoare(v(5).toDouble());
    (*txtX)(3)->setValoare(v(6).toDouble());
    const QDate dataInt = QDate::fromString(v(7).toString(), Qt::ISODate);
    const QDate dataA = QDate::fromString(v(8).toString(), Qt::ISODate);
    // The pickers keep their bounds; a stored date outside them shows at the bound.
    auto puneData = [](DatePicker *d, const QDate &data) {
        if (!data.isValid())
            return;
        d->setValue(data < d->MinDate() && d->MinDate().isValid() ? d->MinDate()
                    : (d->MaxDate().isValid() && data > d->MaxDate() ? d->MaxDate() : data));
    };
    puneData((*Data)(1), dataInt);
    puneData((*Data)(0), dataA);
    (*txtX)(0)->setValoare(v(9).toDouble());
    (*txtX)(1)->setValoare(v(10).toDouble());
    (*txt)(2)->setText(v(11).toString());
    (*txt)(3)->setText(v(12).toString());
    const int metoda = (*cmb)(1)->findText(v(13).toString());
    (*cmb)(1)->setListIndex(metoda < 0 ? 0 : metoda);
    (*cmb)(2)->Clear();
    (*cmb)(2)->AddItem(v(14).toString());
    (*cmb)(2)->setListIndex(0);
    (*txt)(9)->setText(v(15).toString());
    (*txt)(5)->setText(v(17).toString());
    (*txt)(6)->setText(obiectInventar() ? v(19).toString() : v(18).toString());
    (*txt)(7)->setText(v(19).toString());
    (*txt)(8)->setText(v(20).toString());

    auto &context = ModulSubrutine::Context();
    const QDate inchisa = QDate::fromString(v(16).toString().left(10), Qt::ISODate);
    if (v(16).isNull() || !inchisa.isValid()) {
        lblLuna->setCaption(QString());
        context.DataPlatiiCurenta = QDate(ModulSubrutine::Sesiune().AnLucru - 1, 12, 31);
    } else {
        lblLuna->setCaption(NumeLuna(inchisa.month()));
        context.DataPlatiiCurenta = inchisa;
    }
    for (int i = 0; i <= 9; ++i)
        (*txt)(i)->setDataChanged(false);
    IncarcaIstoric(v(0).toString());
    if ((*cmb)(2)->Text() == QLatin1String("In curs de amortizare"))
        (*cmb)(2)->AddItem(QStringLiteral("Casat"));
    return true;
}

// ---- validation and saving ---------------------------------------------------------------------

bool MF::refuza(const QString &text, QWidget *camp)
{
    mesaj(text, 16, 0, titlu());
    if (camp)
        camp->setFocus();
    return false;
}

bool MF::valideaza()
{
    if (ModFisa == Mod::Nou && txtCodProdus->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Codul  este obligatoriu!!"), txtCodProdus);
    if ((*txt)(0)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Descrierea  este obligatorie !"), (*txt)(0));
    const double ani = (*txtX)(2)->Valoare(), uzura = (*txtX)(3)->Valoare();
    if (ani <= 0)
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(2));
    if (uzura != 0 && ani <= uzura)
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(3));
    // A new plan only for a life its method's yearly loops fit (a change never replans).
    if (ModFisa == Mod::Nou && !fixedassets::DurataPotrivita((*cmb)(1)->ListIndex(), ani, uzura))
        return refuza(QStringLiteral("Introduceti o valoare corecta!"), (*txtX)(2));
    if ((*txt)(4)->DataChanged())
        return refuza(QStringLiteral("Introduceti o grupa valaida !"), (*txt)(4));
    for (int i = 5; i <= 8; ++i)
        if ((*txt)(i)->DataChanged())
            return refuza(QStringLiteral("Introduceti un cont valid!"), (*txt)(i));
    if ((*txt)(9)->DataChanged())
        return refuza(QStringLiteral("Introduceti o locatie valida!"), (*txt)(9));
    if ((*Data)(0)->Value().date() > (*Data)(1)->Value().date())
        return refuza(QStringLiteral("Data achizitiei mai mica ca data intrarii in functiune !"), (*Data)(0));
    return true;
}

bool MF::salveazaNou()
{
    const QString cod = txtCodProdus->Text().trimmed();
    const bool oi = obiectInventar();
    const QDate dataInt = (*Data)(1)->Value().date();
    std::vector<fixedassets::RandPlan> plan;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("INSERT INTO mf_Coduri (Cod, NrInventar, Descriere, TipMF, Grupa, Ani, DataInt, DataA,"
                                 " VA, VI, Invoice, Furnizor, TipAmo, Stare, Sectie, ContA, ContAm, ContC, ContR, Functionare)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {cod, (*txt)(1)->Text().trimmed(), (*txt)(0)->Text(), (*cmb)(0)->Text(), (*txt)(4)->Text(),
                   (*txtX)(2)->Valoare(), iso(dataInt), iso((*Data)(0)->Value().date()), (*txtX)(0)->Valoare(),
                   (*txtX)(1)->Valoare(), (*txt)(2)->Text(), (*txt)(3)->Text(), (*cmb)(1)->Text(), (*cmb)(2)->Text(),
                   (*txt)(9)->Text(), (*txt)(5)->Text(), oi ? (*txt)(5)->Text() : (*txt)(6)->Text(),
                   oi ? (*txt)(6)->Text() : (*txt)(7)->Text(), oi ? (*txt)(6)->Text() : (*txt)(8)->Text(),
                   (*txtX)(3)->Valoare()});
        plan = fixedassets::CalculeazaPlan((*cmb)(1)->ListIndex(), (*txtX)(1)->Valoare(), (*txtX)(2)->Valoare(),
                                           (*txtX)(3)->Valoare(), dataInt);
        // A long plan counts its rows in the wait frame and stops on Escape or "Renunta".
        shell::AsteptareAnulabila asteptare(frmAsteapta, nullptr, frmAsteapta->findChild<platform::controls::Label *>());
        fixedassets::ScriePlan(l, cod, plan, [&asteptare](int scrise, int total) { return asteptare.continua(scrise, total); });
    });
    if (eroare && *eroare == shell::AsteptareAnulabila::Anulare().Descriere) {
        txtCodProdus->SetFocus();   // stopped by the user: nothing written, nothing to say
        return false;
    }
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare !!") + *eroare, 16, 0, titlu());
        txtCodProdus->SetFocus();
        return false;
    }
    // The running plan date stays on the last month written.
    ModulSubrutine::Context().DataDocCurent = plan.empty() ? dataInt : plan.back().Data;
    return true;
}

bool MF::salveazaModificat()
{
    const bool oi = obiectInventar();
    // A row deleted meanwhile on another computer is said; the typed values stay.
    const bool scris = scrieModificarea(
        [&](platform::db::Legatura &l, long &randuri) {
            l.Execute(QStringLiteral("UPDATE mf_Coduri SET NrInventar = ?, Descriere = ?, Invoice = ?, Furnizor = ?,"
                                     " Stare = ?, Sectie = ?, ContA = ?, ContAm = ?, ContC = ?, ContR = ? WHERE Cod = ?"),
                      {(*txt)(1)->Text().trimmed(), (*txt)(0)->Text(), (*txt)(2)->Text(), (*txt)(3)->Text(),
                       (*cmb)(2)->Text(), (*txt)(9)->Text(), (*txt)(5)->Text(),
                       oi ? (*txt)(5)->Text() : (*txt)(6)->Text(), oi ? (*txt)(6)->Text() : (*txt)(7)->Text(),
                       oi ? (*txt)(6)->Text() : (*txt)(8)->Text(), txtCodProdus->Text()},
                      &randuri);
        },
        (*txt)(0), QStringLiteral("Codul %1 a fost deja sters").arg(txtCodProdus->Text()));
    if (scris)
        ArataPagina(0);
    return scris;
}

// ---- lookups -----------------------------------------------------------------------------------

void MF::cautare(int index)
{
    const QString tipar = shell::TiparFiltru((*txt)(index)->Text());
    const QString conturi = QStringLiteral("Select Cont , [Titlu Cont] FROM zConta_Plan WHERE Cont Like ?");
    switch (index) {
    case 4:
        deschideCautarea(QStringLiteral("SELECT  Cod, Descriere, Amortizare  FROM mf_Grupe WHERE Descriere Like ?"),
                         QStringLiteral("Grupe Amortizari"), {tipar});
        break;
    case 5: deschideCautarea(conturi, QStringLiteral("Conturi Imobilizari"), {tipar}); break;
    case 6: deschideCautarea(conturi, QStringLiteral("Conturi Amortizare"), {tipar}); break;
    case 7: deschideCautarea(conturi, QStringLiteral("Conturi Cheltuiala"), {tipar}); break;
    case 8: deschideCautarea(conturi, QStringLiteral("Conturi Reevaluare"), {tipar}); break;
    case 9:
        deschideCautarea(QStringLiteral(" SELECT Sectie, Descriere FROM mf_SECTII WHERE Sectie Like ?"),
                         QStringLiteral("Locatii"), {tipar});
        break;
    default: break;
    }
}

// ---- history pages -----------------------------------------------------------------------------

void MF::IncarcaIstoric(const QString &cod)
{
    auto &l = aMdiAlba::instance().Legatura();
    auto coloana = [](ListGrid *g, int i, const char *titlu_, double latime, const char *format, int aliniere) {
        ListGridColumn &c = g->Columns(i);
        if (!titlu_) {
            c.setVisible(false);
            return;
        }
        c.setCaption(QString::fromLatin1(titlu_));
        if (latime > 0)
            c.setWidth(latime);
        if (format)
            c.setFormat(QString::fromLatin1(format));
        c.setTextAlignment(aliniere);
    };
    citestePlanul();
    GridR->prepareBinding();
    GridR->clearColumns();
    // Updatable, so the grids can hold a new row; the card's checks write it.
    auto deschide = [&l](const QString &sql, const QString &cod_) {
        auto rs = std::make_shared<platform::db::Recordset>();
        rs->Open(sql, {cod_}, &l, platform::db::adOpenDynamic, platform::db::adLockOptimistic);
        return rs;
    };
    GridR->setDataSource(deschide(
        QStringLiteral("SELECT id, Cod, Data, Coef, Aj FROM mf_reevaluari WHERE Cod = ? ORDER BY Data"), cod));
    coloana(GridR, 1, nullptr, 0, nullptr, 0);
    coloana(GridR, 2, nullptr, 0, nullptr, 0);
    coloana(GridR, 3, "Data", 1500, "dd-mm-yyyy", ListGridColumn::AlignCenter);
    coloana(GridR, 4, "Coeficient", 1000, "#,#00.00", ListGridColumn::AlignRight);
    coloana(GridR, 5, "Valoare Ajustare", 2000, "#,#00.00", ListGridColumn::AlignRight);
    GridT->prepareBinding();
    GridT->clearColumns();
    GridT->setDataSource(deschide(QStringLiteral("SELECT Cod, Document, Data, ContD, ContC, Valoare, Tip, Observatii,"
                                                 " rowid FROM mf_tranzactii WHERE Cod = ? ORDER BY Data"),
                                  cod));
    coloana(GridT, 1, nullptr, 0, nullptr, 0);
    coloana(GridT, 2, "Document", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 3, "Data", 0, "dd-mm-yyyy", ListGridColumn::AlignCenter);
    coloana(GridT, 4, "Cont Debitor", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 5, "Cont Creditor", 0, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 6, "Valoare", 2000, "#,#00.00", ListGridColumn::AlignRight);
    coloana(GridT, 7, "Vi+", 700, nullptr, ListGridColumn::AlignRight);
    coloana(GridT, 8, "Observatii", 4500, nullptr, ListGridColumn::AlignLeft);
    coloana(GridT, 9, nullptr, 0, nullptr, 0);
    editareIstoric(cod);
    citesteReziduala();
}

// ---- editing in the history grids ----------------------------------------------------------------
// Only a new row takes typed values; stored rows are changed by deleting them. The grid never
// writes a row itself: leaving the new row hands its values to the card's checks, which write
// it and read the history again, and a delete goes through the card's own delete.

namespace {
bool randNou(ListGrid *g)
{
    const auto rs = g->DataSource();
    return rs && rs->EditMode() == platform::db::adEditAdd && g->AbsolutePosition() == rs->AbsolutePosition();
}
QVariant camp(ListGrid *g, int i)
{
    const QVariant v = g->DataSource()->Fields(i).Value();
    return v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty() ? QVariant() : v;
}
}  // namespace

void MF::legaEditareaIstoricului()
{
    for (ListGrid *g : {GridR.data(), GridT.data()}) {
        connect(g, &ListGrid::BeforeColEdit, this, [g](int, bool &Cancel) { Cancel = !randNou(g); });
        connect(g, &ListGrid::BeforeDelete, this, [this, g](bool &Cancel) {
            Cancel = true;
            StergeRandCurent(g);
        });
    }
    connect(GridR, &ListGrid::BeforeUpdate, this, [this](bool &Cancel) {
        Cancel = true;
        const QVariant coef = camp(GridR, 3), aj = camp(GridR, 4);
        if (AdaugaReevaluare(camp(GridR, 2), coef, aj))
            return;
        // A refused row comes back without its date; the other values stay for correction.
        QTimer::singleShot(0, this, [this, coef, aj] {
            if (GridR)
                GridR->restoreRow({{4, coef}, {5, aj}});
        });
    });
    connect(GridT, &ListGrid::BeforeUpdate, this, [this](bool &Cancel) {
        Cancel = true;
        RandTranzactie rand = TranzactieNoua();
        rand.Document = camp(GridT, 1);
        rand.Data = camp(GridT, 2);
        rand.ContD = camp(GridT, 3);
        rand.ContC = camp(GridT, 4);
        rand.Valoare = camp(GridT, 5);
        const QVariant tip = camp(GridT, 6);
        rand.Tip = tip.isNull() || tip.toString().trimmed() != QStringLiteral("0");
        rand.Observatii = GridT->DataSource()->Fields(7).Value();
        if (AdaugaTranzactie(rand))
            return;
        QList<QPair<int, QVariant>> valori;
        for (int i = 2; i <= 8; ++i)
            valori.append({i, GridT->DataSource()->Fields(i - 1).Value()});
        QTimer::singleShot(0, this, [this, valori] {
            if (GridT)
                GridT->restoreRow(valori);
        });
    });
}

void MF::editareIstoric(const QString &cod)
{
    for (ListGrid *g : {GridR.data(), GridT.data()}) {
        g->setAllowEdit(true);
        g->setAllowAddNew(true);
        g->setAllowDelete(true);
    }
    auto editabil = [](ListGrid *g, std::initializer_list<int> coloane) {
        for (int c : coloane)
            g->Columns(c).setEditType(ListGridColumn::EditTextBox);
    };
    GridR->Columns(2).setDefaultValue(cod);
    editabil(GridR, {3, 4, 5});
    GridT->Columns(1).setDefaultValue(cod);
    GridT->Columns(7).setDefaultValue(1);   // a new transaction increases the entry value unless told otherwise
    editabil(GridT, {2, 3, 6, 7, 8});
    GridT->Columns(2).setMaxLength(50);
    GridT->Columns(8).setMaxLength(100);
    // The accounts are picked from the chart, shown as code, " - " and title.
    shell::ListaConturi(*GridT, {4, 5});
}

void MF::citestePlanul()
{
    GridA->prepareBinding();
    GridA->clearColumns();
    GridA->setDataSource(aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT id, Cod, Data, ValoareA FROM mf_amortizari WHERE Cod = ? ORDER BY Data"),
        {txtCodProdus->Text()}));
    GridA->Columns(1).setVisible(false);
    GridA->Columns(2).setVisible(false);
    GridA->Columns(3).setCaption(QStringLiteral("Data"));
    GridA->Columns(3).setWidth(1500);
    GridA->Columns(3).setFormat(QStringLiteral("dd-mm-yyyy"));
    GridA->Columns(3).setTextAlignment(ListGridColumn::AlignCenter);
    GridA->Columns(4).setCaption(QStringLiteral("Valoare Amortizare"));
    GridA->Columns(4).setWidth(2200);
    GridA->Columns(4).setFormat(QStringLiteral("#,#00.00"));
    GridA->Columns(4).setTextAlignment(ListGridColumn::AlignRight);
}

void MF::citesteReziduala()
{
    // Every plan month after the last closed one: the months are dated on their last day, so
    // "after the closed month's end" counts the same rows whether LastClose is that last day or
    // any day of its month.
    const QDate inchisa = ModulSubrutine::Context().DataPlatiiCurenta;
    const QDate sfarsit(inchisa.year(), inchisa.month(), inchisa.daysInMonth());
    auto rs = aMdiAlba::instance().Legatura().Execute(
        QStringLiteral("SELECT IFNULL(SUM(ValoareA), 0) FROM mf_amortizari WHERE Cod = ? AND Data > ?"),
        {txtCodProdus->Text(), iso(sfarsit)});
    lblX->setValoare(rs->Eof() ? 0 : rs->Fields(0).Value().toDouble());
}

QDate MF::ultimaData() const { return QDate(ModulSubrutine::Sesiune().AnLucru + 1, 1, 31); }

bool MF::DataDeschisa(const QDate &data) const
{
    const QDate inchisa = ModulSubrutine::Context().DataPlatiiCurenta;
    if (!data.isValid() || data > ultimaData())
        return false;
    return data.year() * 12 + data.month() > inchisa.year() * 12 + inchisa.month();
}

bool MF::refuzaRand(const QString &text)
{
    mesaj(text, 16, 0, QStringLiteral("Date Eronate"));
    return false;
}

bool MF::AdaugaReevaluare(const QVariant &data, const QVariant &coef, const QVariant &aj)
{
    if (obiectInventar())
        return refuzaRand(QStringLiteral("Obiectele de inventar nu au reevaluari! "));
    const std::optional<QDate> d = gol(data) ? std::nullopt : dataDin(data);
    if (!d || !DataDeschisa(*d))
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    if (gol(coef) || !numeric(coef))
        return refuzaRand(QStringLiteral("Coeficient Invalid! "));
    if (!aj.isNull() && !numeric(aj))
        return refuzaRand(QStringLiteral("Valoare Invalida! "));
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES (?, ?, ?, ?)"),
                  {txtCodProdus->Text(), iso(*d), coef.toString().trimmed().toDouble(),
                   aj.isNull() ? QVariant() : QVariant(aj.toString().trimmed().toDouble())});
    });
    if (eroare)
        mesaj(QStringLiteral("Inregistrare Incompleta"), 64, 0, QStringLiteral("Date Eroanate"));
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}

bool MF::AdaugaTranzactie(const RandTranzactie &rand)
{
    if (rand.Data.isNull())
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    const std::optional<QDate> d = dataDin(rand.Data);
    if (!d) {
        // Text the grid kept as text is refused without a word.
        if (!rand.Data.toString().isEmpty())
            return false;
        return refuzaRand(QStringLiteral("Data Invalida ! "));
    }
    if (!DataDeschisa(*d))
        return refuzaRand(QStringLiteral("Data Invalida  ! Acesta Operatie Necesita Inchiderea Exercitiului Financiar "));
    if (gol(rand.Document))
        return refuzaRand(QStringLiteral("Document Invalid "));
    if (gol(rand.ContD))
        return refuzaRand(QStringLiteral("Cont Debitor Invalid! "));
    if (gol(rand.ContC))
        return refuzaRand(QStringLiteral("Cont Creditor Invalid! "));
    if (!rand.Valoare.isNull() && !numeric(rand.Valoare))
        return refuzaRand(QStringLiteral("Valoare Invalida! "));
    int numar = 0;
    std::optional<QString> eroare;
    {
        arataAsteptare(true);
        try {
            auto &l = aMdiAlba::instance().Legatura();
            platform::db::Tranzactie t(l);
            l.Execute(QStringLiteral("INSERT INTO mf_tranzactii (Cod, Document, Data, ContD, ContC, Valoare, Tip, Observatii)"
                                     " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {txtCodProdus->Text(), rand.Document.toString().trimmed(), iso(*d), rand.ContD.toString(),
                       rand.ContC.toString(),
                       rand.Valoare.isNull() ? QVariant() : QVariant(rand.Valoare.toString().trimmed().toDouble()),
                       rand.Tip ? 1 : 0, rand.Observatii});
            t.commit();
        } catch (const platform::Eroare &e) {
            numar = e.Numar;
            eroare = e.Descriere;
        }
        arataAsteptare(false);
    }
    if (eroare && numar == platform::err::IncalcareIntegritate) {
        // Another row already holds the document (or the row lacks a value the table needs).
        mesaj(QStringLiteral("Document deja existent in baza de date "), 64, 0, QStringLiteral("Date Eroanate"));
        return false;
    }
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}

bool MF::StergeRandCurent(ListGrid *grid)
{
    if (!grid || grid->Row() <= 0 || (grid != GridR && grid != GridT))
        return false;
    const QVariant data = grid->Value(3);
    const std::optional<QDate> d = dataDin(data);
    if (d && !DataDeschisa(*d) && *d <= ultimaData())
        return refuzaRand(QStringLiteral("Perioada Validata ! "));
    if (mesaj(QStringLiteral("Doriti Stergerea Inregistrarii ?"), 32, 4, QStringLiteral("Stergere Inregistrare")) !=
        platform::components::CutieMesaj::Da)
        return false;
    const bool reevaluare = grid == GridR;
    const QVariant cheie = reevaluare ? grid->Value(1) : grid->Value(9);
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        l.Execute(reevaluare ? QStringLiteral("DELETE FROM mf_reevaluari WHERE id = ?")
                             : QStringLiteral("DELETE FROM mf_tranzactii WHERE rowid = ?"),
                  {cheie});
    });
    IncarcaIstoric(txtCodProdus->Text());
    return !eroare;
}
