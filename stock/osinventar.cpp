#include "stock/osinventar.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listbox.h"
#include "platform/controls/progressbar.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/recordsetmemorie.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/reportfactory.h"
#include "shell/asteptareanulabila.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/stoc.h"
#include "stock/stocscriptic.h"

#include <QCoreApplication>
#include <QTimer>

using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::ListBox;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

namespace stock {

namespace {

const QString CRLF = QStringLiteral("\r\n");
const QString Tot = QStringLiteral("SELECTEAZA TOT");
constexpr quint32 Negru = 0x000000;
constexpr quint32 GriInchis = 0x404040;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
ContextDocument &ctx() { return ModulSubrutine::Context(); }

bool inainte(int k, int s)
{
    return k == vbKey::Down || (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Right;
}

bool inapoi(int k, int s)
{
    return k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask)) || k == vbKey::Left;
}

// A validation date as read, a missing one as 1 January 1900 (before any fiscal year).
QDate dataValidare(const QVariant &v)
{
    const QDate d = QDate::fromString(v.toString().left(10), Qt::ISODate);
    return d.isValid() ? d : QDate(1900, 1, 1);
}

}  // namespace

OSInventar::OSInventar() : Forma(QStringLiteral("OSInventar"))
{
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    cmd = new platform::forms::ControlArray<CommandButton>(QStringLiteral("cmd"), this);
    lbl = new platform::forms::ControlArray<Label>(QStringLiteral("lbl"), this);
    setCaption(QStringLiteral("Inventar"));
    setKeyPreview(true);
}

void OSInventar::createControls(QWidget *host)
{
    frmAntet = new Frame(QStringLiteral("Antet Document"), host);
    frmAntet->setObjectName(QStringLiteral("frmAntet"));
    frmAntet->Move(120, 60, 11800, 800);
    (new Label(QStringLiteral("Depozit:"), frmAntet))->Move(120, 330, 900, 255);
    txtCod = new TextBox(frmAntet);
    txtCod->setObjectName(QStringLiteral("txtCod"));
    txtCod->Move(1050, 300, 4000, 315);
    (new Label(QStringLiteral("Data Document:"), frmAntet))->Move(5400, 330, 1400, 255);
    DataInv = new Label(QString(), frmAntet);
    DataInv->setObjectName(QStringLiteral("DataInv"));
    DataInv->Move(6900, 330, 1500, 255);

    LiniiInv = new platform::linegrids::GrilaLiniiNumarare(host);
    LiniiInv->setObjectName(QStringLiteral("LiniiInv"));
    LiniiInv->Move(120, 960, 11800, 4900);
    (new Label(QStringLiteral(" Pentru a cauta un produs apasati Alt + F"), host))->Move(120, 6000, 4000, 255);
    (new Label(QStringLiteral(" Pentru terminare apasati tasta ESC"), host))->Move(120, 6300, 4000, 255);
    const char *eticheteSub[] = {"Gestionar:", "Contabilitate:", "Comisie Inventariere:"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(eticheteSub[i]), host))->Move(4300, 6000 + i * 300, 1800, 255);
        lbl->add(i, new Label(QString(), host))->Move(6100, 6000 + i * 300, 2400, 255);
    }
    auto suma = [host](const char *nume, const char *eticheta, double y) {
        (new Label(QString::fromLatin1(eticheta), host))->Move(8600, y, 1700, 255);
        auto *a = new platform::controls::AfisajSuma(host);
        a->setObjectName(QLatin1String(nume));
        a->setZecimale(2);
        a->setFormatare(QStringLiteral(" Lei"));
        a->Move(10300, y, 1600, 255);
        return a;
    };
    lblPlus = suma("lblPlus", "Plus :", 6000);
    lblMinus = suma("lblMinus", "Minus:", 6300);
    lblValStoc = suma("lblValStoc", "Valoare Totala Stoc:", 6600);

    frmFiltru = new Frame(QStringLiteral("Filtrari Produse"), host);
    frmFiltru->setObjectName(QStringLiteral("frmFiltru"));
    frmFiltru->Move(600, 1100, 10800, 4500);
    const char *titluri[] = {"Tip Produs", "Grupa Produs", "Subgrupa Produs"};
    ListBox **liste[] = {&lstTipProdus, &lstGrupa, &lstSubgrupa};
    const char *numeListe[] = {"lstTipProdus", "lstGrupa", "lstSubgrupa"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(titluri[i]), frmFiltru))->Move(200 + i * 3500, 300, 3200, 255);
        *liste[i] = new ListBox(frmFiltru);
        (*liste[i])->setObjectName(QLatin1String(numeListe[i]));
        (*liste[i])->setListStyle(ListBox::CheckBoxStyle);
        (*liste[i])->Move(200 + i * 3500, 600, 3200, 3100);
    }
    cmdOK = new CommandButton(QStringLiteral("Accepta"), frmFiltru);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->Move(3600, 3850, 1600, 420);
    cmdCancel = new CommandButton(QStringLiteral("Renunta"), frmFiltru);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->Move(5600, 3850, 1600, 420);
    frmFiltru->hide();

    frmTrans = new Frame(host);
    frmTrans->setObjectName(QStringLiteral("frmTrans"));
    frmTrans->Move(2500, 1500, 7000, 3300);
    const char *eticheteTxt[] = {"Nume Gestionar:", "Contabilitate:", "Comisie Inventariere"};
    for (int i = 0; i < 3; ++i) {
        (new Label(QString::fromLatin1(eticheteTxt[i]), frmTrans))->Move(200, 200 + i * 650, 3000, 255);
        txt->add(i, new TextBox(frmTrans))->Move(200, 450 + i * 650, 6600, 315);
    }
    const char *butoane[] = {"    Salveaza si tipareste", "      Salveaza document", "Vizualizeaza document",
                             "       Revino la document"};
    // cmd(0) and cmd(2) on the upper row, cmd(1) and cmd(3) on the lower one.
    for (int i = 0; i < 4; ++i)
        cmd->add(i, new CommandButton(QString::fromLatin1(butoane[i]), frmTrans))
            ->Move(i % 2 == 0 ? 200 + (i / 2) * 3400 : 200 + (i / 2) * 3400, i % 2 == 0 ? 2200 : 2700, 3200, 420);
    frmTrans->hide();

    frmAsteapta = new Frame(host);
    frmAsteapta->setObjectName(QStringLiteral("frmAsteapta"));
    frmAsteapta->Move(4000, 2500, 4000, 1000);
    (new Label(QStringLiteral("Asteptati Va Rog !!"), frmAsteapta))->Move(300, 150, 3400, 255);
    Bar = new platform::controls::ProgressBar(frmAsteapta);
    Bar->setObjectName(QStringLiteral("Bar"));
    Bar->Move(300, 500, 3400, 300);
    frmAsteapta->hide();

    // The depot: only a lookup pick sets it.
    connect(txtCod, &TextBox::KeyPress, this, [](int &a) {
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    connect(txtCod, &TextBox::KeyDown, this, [this](int &k, int s) {
        if (k == vbKey::Escape) {
            k = 0;
            inchide();
        } else if ((k == vbKey::Return || k == vbKey::Tab) && !(s & platform::forms::ShiftMask)) {
            k = 0;
            cautaDepozit();
        }
    });
    connect(txtCod, &TextBox::GotFocus, this, [this] { txtCod->setBackColor(GriInchis); });
    connect(txtCod, &TextBox::LostFocus, this, [this] { txtCod->setBackColor(Negru); });
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa}) {
        connect(l, &ListBox::GotFocus, this, [l] { l->setBackColor(GriInchis); });
        connect(l, &ListBox::LostFocus, this, [l] { l->setBackColor(Negru); });
    }

    // The filter lists: their check rules and keys.
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa})
        connect(l, &ListBox::ItemCheck, this, [this, l](int i) { bifa(l, i); });
    connect(lstTipProdus, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right || k == vbKey::Return) {
            k = vbKey::Return;
            lstTipProdus->setListIndex(-1);
            focusLista(lstGrupa);
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(lstGrupa, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right || k == vbKey::Return) {
            k = vbKey::Return;
            lstGrupa->setListIndex(-1);
            focusLista(lstSubgrupa);
        } else if (k == vbKey::Left) {
            k = vbKey::Return;
            lstGrupa->setListIndex(-1);
            focusLista(lstTipProdus);
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(lstSubgrupa, &ListBox::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Left) {
            k = vbKey::Return;
            lstSubgrupa->setListIndex(-1);
            focusLista(lstGrupa);
        } else if (k == vbKey::Return) {
            k = 0;
            cmdOK->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(cmdOK, &CommandButton::Click, this, [this] { Accepta(); });
    connect(cmdCancel, &CommandButton::Click, this, [this] { Renunta(); });
    connect(cmdOK, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Right) {
            k = 0;
            cmdCancel->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });
    connect(cmdCancel, &CommandButton::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Left) {
            k = 0;
            cmdOK->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            inchide();
        }
    });

    // The lines.
    using platform::linegrids::GrilaLiniiNumarare;
    connect(LiniiInv, &GrilaLiniiNumarare::Totaluri, this, [this](double stoc, double plus, double minus) {
        lblValStoc->setValoare(stoc);
        lblPlus->setValoare(plus);
        lblMinus->setValoare(minus);
    });
    connect(LiniiInv, &GrilaLiniiNumarare::SfarsitLinii, this, [this](int v) {
        if (v == -1) {
            arata(QStringLiteral("Filtrare incorecta. Va rugam sa introduceti alte date"), 48, QStringLiteral("Filtrare"));
            return;
        }
        frmTrans->show();
        (*txt)(0)->setFocus();
        LiniiInv->Activeaza(false);
    });

    // The save frame's fields and buttons.
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*lbl)(i)->setCaption((*txt)(i)->text());
        (*txt)(i)->setDataChanged(true);
    });
    txt->connectEach(&TextBox::GotFocus, [this](int i) {
        (*txt)(i)->setBackColor(GriInchis);
        (*txt)(i)->setSelStart(0);
        (*txt)(i)->setSelLength(9999);
    });
    txt->connectEach(&TextBox::LostFocus, [this](int i) { (*txt)(i)->setBackColor(Negru); });
    txt->connectEach(&TextBox::KeyPress, [](int, int &a) {
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) {
        TextBox *t = (*txt)(i);
        const bool laSfarsit = t->SelStart() >= t->text().size();
        const bool laInceput = t->SelStart() == 0;
        if (k == vbKey::Return || (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) || k == vbKey::Down ||
            (k == vbKey::Right && laSfarsit)) {
            k = 0;
            if (i < 2)
                (*txt)(i + 1)->setFocus();
            else
                (*cmd)(0)->setFocus();
        } else if (k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask)) ||
                   (k == vbKey::Left && laInceput)) {
            k = 0;
            if (i == 2)
                (*txt)(1)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            RevinoLaLinii();
        }
    });
    cmd->connectEach(&CommandButton::KeyDown, [this](int i, int &k, int s) {
        if (inainte(k, s)) {
            if (i == 3)
                return;
            k = 0;
            (*cmd)(i + 1)->setFocus();
        } else if (inapoi(k, s)) {
            k = 0;
            if (i == 0)
                (*txt)(2)->setFocus();
            else
                (*cmd)(i - 1)->setFocus();
        } else if (k == vbKey::Escape) {
            k = 0;
            RevinoLaLinii();
        }
    });
    connect((*cmd)(0), &CommandButton::Click, this, [this] { SalveazaSiTipareste(); });
    connect((*cmd)(1), &CommandButton::Click, this, [this] { SalveazaDocument(); });
    connect((*cmd)(2), &CommandButton::Click, this, [this] { Vizualizeaza(); });
    connect((*cmd)(3), &CommandButton::Click, this, [this] { RevinoLaLinii(); });
}

void OSInventar::Form_Load()
{
    // The browser opens this screen from its own key handler: it is hidden now and unloaded
    // once that handler has returned, never under its own feet.
    if (auto *browser = shell::ecran(QStringLiteral("aDocGrid")); browser && browser->isLoaded()) {
        browser->Hide();
        QTimer::singleShot(0, this, [this, browser] {
            if (isLoaded() && browser->isLoaded() && !browser->Visible())
                browser->Unload();
        });
    }
    ctx().InModificare = false;
    blocat_ = false;
    LiniiInv->setVizualizeaza(false);
    // Until the list is built the depot box is the only place to be: the depot comes from the
    // lookup's pick alone.
    LiniiInv->Activeaza(false);
}

void OSInventar::Form_KeyDown(int &KeyCode, int Shift)
{
    if (KeyCode == vbKey::F2 && Shift == 0) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
    }
}

void OSInventar::Form_QueryUnload(bool &Cancel, int UnloadMode)
{
    if (UnloadMode != platform::forms::UnloadMode::Code)
        Cancel = true;
}

void OSInventar::Form_Unload(bool &)
{
    ctx().InModificare = false;
    blocat_ = false;
    ModulSubrutine::GolesteDocumentul();
    shell::DeschideEcran(QStringLiteral("aDocGrid"));
}

void OSInventar::inchide() { Unload(); }

void OSInventar::arata(const QString &text, int icon, const QString &titlu, int x, int y)
{
    ModulSubrutine::objMesaj().Arata(text, icon, 0, titlu, x, y);
}

void OSInventar::eroare(const QString &text)
{
    arataAsteptarea(false);
    aMdiAlba::instance().setEnabled(true);
    arata(text, 16, QStringLiteral("Eroare"));
}

void OSInventar::arataAsteptarea(bool da)
{
    frmAsteapta->setVisible(da);
    if (da)
        frmAsteapta->repaint();
}

void OSInventar::cautaDepozit()
{
    // "/" is the user's wildcard; no other is added, so a plain text must match the whole name.
    const QString t = txtCod->text();
    const QString tipar = t.trimmed().isEmpty() ? QStringLiteral("%") : QString(t).replace(u'/', u'%');
    shell::DeschideCautarea(QStringLiteral("SELECT Depozite.Depozit, Depozite.[Denumire Depozit] FROM Depozite "
                                           " WHERE Depozite.Custodie =  0 AND   Depozite.[Denumire Depozit] LIKE ?"),
                            QStringLiteral("Depozite"), {tipar});
}

void OSInventar::aleDepozitul(const QStringList &c)
{
    ctx().DepozitCurent = quint8(c.value(1).toInt());
    txtCod->setText(c.value(1) + u'-' + c.value(2));
    ArataLst();
}

void OSInventar::ArataLst()
{
    const int an = ModulSubrutine::Sesiune().AnLucru;
    QDate data;
    try {
        auto rs = legatura().Execute(QStringLiteral("SELECT Clienti, Furnizori, Altele FROM Depozite WHERE Depozit = ?"),
                                     {int(ctx().DepozitCurent)});
        if (rs->Eof())
            return;
        data = qMin(dataValidare(rs->Fields(0).Value()),
                    qMin(dataValidare(rs->Fields(1).Value()), dataValidare(rs->Fields(2).Value())));
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
        return;
    }
    if (data.year() < an) {
        arata(QStringLiteral("Nu aveti nici o perioada validata pentru depozitul ales !! ") + CRLF +
                  QStringLiteral(" Acest Inventar este considerat inventar de redeschidere."),
              16, QStringLiteral("Documente nevalidate"));
        data = QDate(an, 1, 1);
    } else {
        data = data.addDays(1);
    }
    if (data.year() > an) {
        arata(QStringLiteral("Exercitiu incheiat!!"), 16, QStringLiteral("Documente validate"));
        txtCod->setText(QString());
        txtCod->setFocus();
        return;
    }
    DataInv->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
    ctx().DataDocCurent = data;
    ctx().DataPlatiiCurenta = data;

    inBifare_ = true;
    for (ListBox *l : {lstTipProdus, lstGrupa, lstSubgrupa}) {
        l->Clear();
        l->AddItem(Tot);
        l->setSelected(0, true);
    }
    try {
        for (auto rs = legatura().Execute(QStringLiteral("SELECT [Tip Produs] FROM TipuriProduse WHERE Fel IN (0,1,3,4,7)"));
             !rs->Eof(); rs->MoveNext())
            lstTipProdus->AddItem(rs->Fields(0).Value().toString());
        for (auto rs = legatura().Execute(QStringLiteral("SELECT [Grupa Produs] FROM GrupeProdus")); !rs->Eof();
             rs->MoveNext())
            lstGrupa->AddItem(rs->Fields(0).Value().toString());
    } catch (const platform::Eroare &e) {
        inBifare_ = false;
        eroare(e.Descriere);
        return;
    }
    for (ListBox *l : {lstTipProdus, lstGrupa})
        for (int i = 0; i < l->ListCount(); ++i)
            l->setSelected(i, true);
    lstTipProdus->setListIndex(0);
    lstGrupa->setListIndex(0);
    incarcaSubgrupe();
    inBifare_ = false;
    frmFiltru->show();
    frmAntet->setEnabled(false);
    lstTipProdus->setFocus();
}

void OSInventar::incarcaSubgrupe()
{
    const bool guard = inBifare_;
    inBifare_ = true;
    lstSubgrupa->Clear();
    lstSubgrupa->AddItem(Tot);
    try {
        if (lstGrupa->ListCount() > 0 && lstGrupa->Selected(0)) {
            lstSubgrupa->setSelected(0, true);
            for (auto rs = legatura().Execute(QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus")); !rs->Eof();
                 rs->MoveNext())
                lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
        } else {
            lstSubgrupa->setSelected(0, false);
            for (int g = 1; g < lstGrupa->ListCount(); ++g) {
                if (!lstGrupa->Selected(g))
                    continue;
                for (auto rs = legatura().Execute(
                         QStringLiteral("SELECT [Subgrupa Produs] FROM Subgrupeprodus WHERE [Grupa Produs] = ?"),
                         {lstGrupa->List(g)});
                     !rs->Eof(); rs->MoveNext())
                    lstSubgrupa->AddItem(rs->Fields(0).Value().toString());
            }
        }
    } catch (const platform::Eroare &e) {
        inBifare_ = guard;
        eroare(e.Descriere);
        return;
    }
    for (int i = 1; i < lstSubgrupa->ListCount(); ++i)
        lstSubgrupa->setSelected(i, true);
    lstSubgrupa->setListIndex(0);
    inBifare_ = guard;
}

// The check rules: "SELECTEAZA TOT" checks every entry; unchecking an entry unchecks it;
// checking the last unchecked entry checks it again. The subgroups follow the checked groups,
// and their "SELECTEAZA TOT" holds only while every group is checked.
void OSInventar::bifa(ListBox *l, int i)
{
    if (inBifare_ || i < 0 || i >= l->ListCount())
        return;
    inBifare_ = true;
    const bool bifat = l->Selected(i);
    bool toateGrupele = true;
    for (int g = 0; g < lstGrupa->ListCount(); ++g)
        toateGrupele = toateGrupele && lstGrupa->Selected(g);
    if (l == lstSubgrupa && i == 0 && bifat && !toateGrupele) {
        l->setSelected(0, false);
    } else if (i == 0) {
        if (bifat) {
            for (int k = 1; k < l->ListCount(); ++k)
                l->setSelected(k, true);
            l->setListIndex(0);
        }
    } else if (!bifat) {
        l->setSelected(0, false);
    } else {
        bool toate = true;
        for (int k = 1; k < l->ListCount(); ++k)
            toate = toate && l->Selected(k);
        if (toate && (l != lstSubgrupa || toateGrupele))
            l->setSelected(0, true);
    }
    if (l == lstGrupa)
        incarcaSubgrupe();
    inBifare_ = false;
}

void OSInventar::focusLista(ListBox *lista)
{
    lista->setFocus();
    if (lista->ListCount() > 0)
        lista->setListIndex(0);
}

bool OSInventar::filtru(FiltruProduse &f)
{
    f.toateTipurile = lstTipProdus->Selected(0);
    f.tipuri.clear();
    for (int i = 1; i < lstTipProdus->ListCount(); ++i)
        if (lstTipProdus->Selected(i))
            f.tipuri << lstTipProdus->List(i);
    if (!f.toateTipurile && f.tipuri.isEmpty()) {
        arataAsteptarea(false);
        arata(QStringLiteral("Trebuie sa alegeti cel putin un tip de produse !"), 16, Caption(), 0, 0);
        focusLista(lstTipProdus);
        return false;
    }
    f.toateSubgrupele = lstSubgrupa->Selected(0);
    f.subgrupe.clear();
    for (int i = 1; i < lstSubgrupa->ListCount(); ++i)
        if (lstSubgrupa->Selected(i))
            f.subgrupe << lstSubgrupa->List(i);
    if (!f.toateSubgrupele && f.subgrupe.isEmpty()) {
        arataAsteptarea(false);
        arata(QStringLiteral("Trebuie sa alegeti cel putin o subgrupa de produse !"), 16, Caption(), 0, 0);
        focusLista(lstSubgrupa);
        return false;
    }
    return true;
}

void OSInventar::Accepta()
{
    if (lstSubgrupa->ListCount() <= 1) {
        arata(QStringLiteral("Trebuie sa alegeti cel putin o grupa de produse !"), 16, Caption(), 0, 0);
        lstGrupa->setFocus();
        return;
    }
    Bar->setValue(0);
    arataAsteptarea(true);
    FiltruProduse f;
    if (!filtru(f))
        return;
    QList<LinieStocScriptic> linii;
    try {
        StocScriptic stoc(legatura());
        if (stoc.numaraProduse(f) == 0) {
            arataAsteptarea(false);
            arata(QStringLiteral("In selectia facuta nu exista coduri de produs !"), 16, Caption());
            focusLista(lstTipProdus);
            return;
        }
        const int an = ModulSubrutine::Sesiune().AnLucru;
        // The build shows its progress in Bar and stops on Escape or "Renunta".
        shell::AsteptareAnulabila asteptare(frmAsteapta, Bar);
        linii = stoc.listeaza(ctx().DepozitCurent, ctx().DataDocCurent,
                              DataInv->text() == QDate(an, 1, 1).toString(QStringLiteral("dd/MM/yyyy")), f,
                              [&asteptare](int facute, int total) { return asteptare.continua(facute, total); });
    } catch (const platform::Eroare &e) {
        if (shell::AsteptareAnulabila::esteAnulare(e)) {
            arataAsteptarea(false);   // stopped by the user: the filter stays as it was
            return;
        }
        eroare(e.Descriere);
        return;
    }
    if (linii.isEmpty()) {
        arataAsteptarea(false);
        arata(QStringLiteral("In selectia facuta nu exista coduri de produs! "), 16, Caption());
        focusLista(lstTipProdus);
        return;
    }
    Bar->setMin(0);
    Bar->setMax(linii.size() + 100);
    for (const LinieStocScriptic &l : linii) {
        LiniiInv->PuneLinie(l.cod, l.denumire, l.stoc, l.pret, l.stoc);
        Bar->setValue(Bar->Value() + 1);
    }
    arataAsteptarea(false);
    LiniiInv->IncheieIncarcarea();
    frmFiltru->hide();
    LiniiInv->Activeaza(true);
    LiniiInv->Foc(3);
}

void OSInventar::Renunta() { inchide(); }

void OSInventar::RevinoLaLinii()
{
    LiniiInv->Activeaza(true);
    frmTrans->hide();
}

OSInventar::Salvare OSInventar::SalveazaInventarul()
{
    if (LiniiInv->vizualizeaza())
        return Salvare::NimicDeScris;
    auto linii = LiniiInv->Linii();
    const bool nou = !ctx().InModificare;
    // A new stock-taking is saved even when no count was touched: its list is the document.
    if (!nou && !(*txt)(0)->DataChanged() && !(*txt)(1)->DataChanged() && !(*txt)(2)->DataChanged() &&
        !linii->Modificat()) {
        ModulSubrutine::ElibereazaDocument();
        blocat_ = false;
        return Salvare::NimicDeScris;
    }
    aMdiAlba::instance().setEnabled(false);
    arataAsteptarea(true);
    const int n = linii->NumarElemente();
    Bar->setValue(0);
    Bar->setMax(n);
    QList<shell::TranzactieStoc::Mesaj> amanate;
    QString greseala;
    bool refuzat = false;
    const QString cheieVeche = ctx().DocumentCurent;
    try {
        // Numbering, lock, header and lines stand or fall together; the refusal's message
        // waits for the rollback.
        shell::TranzactieStoc t(legatura());
        const auto &c = ctx();
        try {
            if (nou) {
                const int numar = legatura()
                                      .Execute(QStringLiteral("SELECT coalesce(max(CAST(substr(IdInventar, 10) AS INTEGER)) + 1, 0)"
                                                              " FROM CapInventar WHERE IdInventar LIKE 'INVENTAR %'"))
                                      ->Fields(0).Value().toInt();
                ctx().DocumentCurent = QStringLiteral("INVENTAR %1").arg(numar);
                if (ModulSubrutine::IncepeDocument(10, 0, {}, {}, 0, {}, 0, 0, {}, 0, {}, {}, {}, 0, {}, 0) != 0) {
                    refuzat = true;
                    amanate = t.mesajeAmanate();
                }
                if (!refuzat)
                    legatura().Execute(
                        QStringLiteral("INSERT INTO CapInventar (IdInventar, [Data Inventar], EC, Depozit, [Denumire Depozit],"
                                       " Gestionar, Contabilitate, [Comisie Inventariere], [Total Stoc], [Diferente Plus],"
                                       " [Diferente Minus]) VALUES (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {c.DocumentCurent, c.DataDocCurent.toString(Qt::ISODate), int(c.DepozitCurent),
                         txtCod->text().section(u'-', 1), (*txt)(0)->text(), (*txt)(1)->text(), (*txt)(2)->text(),
                         lblValStoc->Valoare(), lblPlus->Valoare(), lblMinus->Valoare()});
            } else {
                legatura().Execute(QStringLiteral("UPDATE CapInventar SET Gestionar = ?, Contabilitate = ?,"
                                                  " [Comisie Inventariere] = ?, [Total Stoc] = ?, [Diferente Plus] = ?,"
                                                  " [Diferente Minus] = ? WHERE IdInventar = ?"),
                                   {(*txt)(0)->text(), (*txt)(1)->text(), (*txt)(2)->text(), lblValStoc->Valoare(),
                                    lblPlus->Valoare(), lblMinus->Valoare(), c.DocumentCurent});
                legatura().Execute(QStringLiteral("DELETE FROM LiniiInv WHERE Document = ?"), {c.DocumentCurent});
            }
            if (!refuzat) {
                for (int i = 1; i <= n; ++i) {
                    const auto *r = linii->Element(i);
                    legatura().Execute(QStringLiteral("INSERT INTO LiniiInv (Document, [Cod Produs], [Denumire Produs], Pret,"
                                                      " [Stoc Scriptic], Crt, Diferente) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                                       {c.DocumentCurent, r->CodProdus(), r->DenumireProdus(), r->Accize(), r->Cantitate(),
                                        r->Crt(), r->Pret() - r->Cantitate()});
                    Bar->setValue(i);
                }
                t.commit();
            }
        } catch (const platform::Eroare &e) {
            greseala = e.Descriere;
            amanate = t.mesajeAmanate();
        }
    } catch (const platform::Eroare &e) {
        greseala = e.Descriere;  // the transaction could not even begin
    }
    if (refuzat || !greseala.isEmpty()) {
        // Nothing was stored: the counts stay on the screen for another try.
        if (nou)
            ctx().DocumentCurent = cheieVeche;
        arataAsteptarea(false);
        aMdiAlba::instance().setEnabled(true);
        for (const auto &m : amanate)
            ModulSubrutine::objMesaj().Arata(m.text, m.icon, 0, m.titlu, m.x, m.y);
        if (!greseala.isEmpty())
            arata(greseala, 16, QStringLiteral("Eroare"));
        return Salvare::Esuata;
    }
    ModulSubrutine::ElibereazaDocument();
    blocat_ = false;
    ctx().InModificare = true;
    for (int i = 0; i < 3; ++i)
        (*txt)(i)->setDataChanged(false);
    linii->setModificat(false);
    aMdiAlba::instance().setEnabled(true);
    return Salvare::Scrisa;
}

void OSInventar::SalveazaSiTipareste()
{
    const QString cheie = ctx().DocumentCurent;
    if (SalveazaInventarul() == Salvare::Esuata)
        return;
    const platform::reports::UrmarireTiparire urmarire;
    PrinteazaInventarul(true);
    try {
        if (!urmarire.refuzata())
            legatura().Execute(QStringLiteral("UPDATE [CapInventar] SET [Printat] = 1 WHERE IdInventar = ?"),
                               {ctx().DocumentCurent.isEmpty() ? cheie : ctx().DocumentCurent});
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
    }
    inchide();
}

void OSInventar::SalveazaDocument()
{
    if (SalveazaInventarul() == Salvare::Esuata)
        return;
    inchide();
}

void OSInventar::Vizualizeaza() { PrinteazaInventarul(false); }

void OSInventar::PrinteazaInventarul(bool tipareste)
{
    aMdiAlba::instance().setEnabled(false);
    arataAsteptarea(true);
    // A step that fails is skipped: the print goes on with what it has.
    QString unitatea;
    try {
        auto soc = legatura().Execute(QStringLiteral("SELECT DenumireS FROM AdmTessel.Societati WHERE ID = ?"),
                                      {ModulSubrutine::Sesiune().IdSocietate});
        if (!soc->Eof())
            unitatea = soc->Fields(0).Value().toString();
    } catch (const platform::Eroare &) {
    }
    using namespace platform::db;
    auto rs = recordsetInMemorie({{"Unitatea", adChar, 100},   {"DataDocument", adChar, 10}, {"DenDepozit", adChar, 50},
                                  {"DenProdus", adChar, 50},   {"CodProdus", adChar, 15},    {"UM", adChar, 15},
                                  {"StocFaptic", adDouble, 0}, {"StocScriptic", adDouble, 0}, {"DifPlus", adDouble, 0},
                                  {"DifMinus", adDouble, 0},   {"Pret", adDouble, 0},        {"Comisia", adChar, 100},
                                  {"Gestionar", adChar, 50},   {"Contabilitate", adChar, 100}});
    auto linii = LiniiInv->Linii();
    const int n = linii->NumarElemente();
    for (int i = 1; i <= n; ++i) {
        const auto *r = linii->Element(i);
        if (!r->Text().isEmpty())
            continue;
        try {
            rs->AddNew();
            const double d = r->Pret() - r->Cantitate();
            QString um;
            try {
                auto p = legatura().Execute(
                    QStringLiteral("SELECT [Unitate De Vanzare] FROM CoduriProdus WHERE [Cod Produs] = ?"), {r->CodProdus()});
                if (!p->Eof())
                    um = p->Fields(0).Value().toString();
            } catch (const platform::Eroare &) {
            }
            const QVariantList valori{unitatea, DataInv->text(), txtCod->text(), r->DenumireProdus(), r->CodProdus(), um,
                                      r->Pret(), r->Cantitate(), d > 0 ? d : 0.0, d > 0 ? 0.0 : d, r->Accize(),
                                      (*txt)(2)->text(), (*txt)(0)->text(), (*txt)(1)->text()};
            for (int k = 0; k < valori.size(); ++k)
                rs->Fields(k).setValue(valori.at(k));
            rs->Update();
        } catch (const platform::Eroare &) {
        }
    }
    try {
        auto &rapoarte = platform::reports::ReportFactory::standard();
        if (rapoarte.has(QStringLiteral("RaportNumaratoare"))) {
            QVariantList args{QVariant::fromValue(rs), QStringLiteral("Plin"), QVariant(tipareste)};
            rapoarte.createAndCall(QStringLiteral("RaportNumaratoare"), QStringLiteral("Apel"), args);
        }
    } catch (const platform::Eroare &) {
        platform::reports::UrmarireTiparire::oprita();
    }
    aMdiAlba::instance().setEnabled(true);
    arataAsteptarea(false);
}

void OSInventar::Incarca()
{
    if (!isLoaded())
        return;
    frmAntet->setEnabled(false);
    arataAsteptarea(true);
    ctx().InModificare = true;
    blocat_ = true;
    const QString cheie = ctx().DocumentCurent;
    auto iesire = [this](const QString &text) {
        ModulSubrutine::ElibereazaDocument();
        blocat_ = false;
        arataAsteptarea(false);
        arata(text, 16, QStringLiteral("Inregistrare Stearsa"));
        inchide();
    };
    try {
        auto cap = legatura().Execute(QStringLiteral("SELECT * FROM CapInventar WHERE IdInventar = ?"), {cheie});
        if (cap->Eof()) {
            iesire(QStringLiteral("Acest document a fost sters!!"));
            return;
        }
        // The date, depot and depot name are the second, fourth and fifth columns.
        const QDate data = QDate::fromString(cap->Fields(1).Value().toString().left(10), Qt::ISODate);
        txtCod->setText(cap->Fields(3).Value().toString() + u'-' + cap->Fields(4).Value().toString());
        ctx().DepozitCurent = quint8(cap->Fields(3).Value().toInt());
        ctx().DataDocCurent = data;
        ctx().DataPlatiiCurenta = data;
        DataInv->setCaption(data.toString(QStringLiteral("dd/MM/yyyy")));
        (*txt)(0)->setText(cap->Fields(QStringLiteral("Gestionar")).Value().toString());
        (*txt)(1)->setText(cap->Fields(QStringLiteral("Contabilitate")).Value().toString());
        (*txt)(2)->setText(cap->Fields(QStringLiteral("Comisie Inventariere")).Value().toString());
        const bool validat = cap->Fields(QStringLiteral("Validat")).Value().toInt() != 0;
        const double minus = cap->Fields(QStringLiteral("Diferente Minus")).Value().toDouble();
        const double plus = cap->Fields(QStringLiteral("Diferente Plus")).Value().toDouble();
        const double valoare = cap->Fields(QStringLiteral("Total Stoc")).Value().toDouble();
        cap->Close();
        if (validat) {
            LiniiInv->setVizualizeaza(true);
            ModulSubrutine::ElibereazaDocument();
            blocat_ = false;
            arata(QStringLiteral("Acest Document nu poate fi modificat !"), 48, QStringLiteral("Vizualizare Document"));
            LiniiInv->Vizul();
        }
        auto rs = legatura().Execute(QStringLiteral("SELECT [Cod Produs], [Denumire Produs], [Stoc Scriptic], Diferente, Pret"
                                                    " FROM LiniiInv WHERE LiniiInv.Document = ? ORDER BY LiniiInv.Crt"),
                                     {cheie});
        if (rs->Eof()) {
            // A header without lines was left by a save that failed half-way in earlier
            // versions; a validated one is kept all the same.
            if (!validat)
                legatura().Execute(QStringLiteral("DELETE FROM CapInventar WHERE IdInventar = ? AND Validat = 0"), {cheie});
            ModulSubrutine::ElibereazaDocument();
            blocat_ = false;
            arataAsteptarea(false);
            arata(QStringLiteral("Acest document este invalid !!"), 16, QStringLiteral("Inregistrare Stearsa"));
            inchide();
            return;
        }
        Bar->setMin(0);
        Bar->setValue(0);
        Bar->setMax(rs->RecordCount() + 100);
        for (; !rs->Eof(); rs->MoveNext()) {
            const double scriptic = rs->Fields(2).Value().toDouble();
            LiniiInv->PuneLinie(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(), scriptic,
                                rs->Fields(4).Value().toDouble(), scriptic + rs->Fields(3).Value().toDouble());
            Bar->setValue(Bar->Value() + 1);
        }
        LiniiInv->IncheieIncarcarea();
        LiniiInv->IncheieIncarcarea();
        // The stored totals are what the header says.
        lblMinus->setValoare(minus);
        lblPlus->setValoare(plus);
        lblValStoc->setValoare(valoare);
        for (int i = 0; i < 3; ++i)
            (*txt)(i)->setDataChanged(false);
        arataAsteptarea(false);
        LiniiInv->Activeaza(true);
        LiniiInv->Foc(3);
    } catch (const platform::Eroare &e) {
        eroare(e.Descriere);
    }
}

void inregistreazaEcranulInventar()
{
    shell::inregistreazaEcran(QStringLiteral("OSInventar"),
                              []() -> platform::forms::Forma & { return platform::forms::instance<OSInventar>(); });
    // "Depozite" may be another screen's list too: a pick goes to the stock-taking only when it
    // is in front, otherwise to whoever registered the list before.
    auto anterior = shell::ramuraCautare(QStringLiteral("Depozite"));
    shell::inregistreazaRamuraCautare(QStringLiteral("Depozite"), [anterior](const shell::RandAles &r) {
        auto &e = platform::forms::instance<OSInventar>();
        if (e.isLoaded() && r.ecran == &e)
            e.aleDepozitul(r.celule);
        else if (anterior)
            anterior(r);
    });
}

}  // namespace stock
