// The card's own runs: the lists it offers, the type that hides two accounts, the three pages
// and the keys that turn them, the field order, a new card and the lookups of its boxes. The
// layout is in mf_cadre.cpp, the asset's row in mf_inregistrare.cpp, the history pages in
// mf_istoric.cpp.
#include "fixedassets/mf.h"

#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/image.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "shell/asteptareanulabila.h"
#include "shell/amdialba.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

using platform::controls::CasetaSuma;
using platform::controls::ComboBox;
using platform::controls::DatePicker;
using platform::controls::Label;
using platform::controls::ListGrid;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;
namespace Mod = masterdata::Mod;

namespace {

const char *const Stari[] = {"In curs de amortizare", "Amortizat integral", "Casat"};

}  // namespace

MF::MF() : FisaMasterData(QStringLiteral("MF"))
{
    setCaption(QStringLiteral("Mijloace Fixe"));
    latimeProiect_ = Width();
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
void MF::Form_Load()
{
    (*cmb)(0)->Clear();
    (*cmb)(0)->AddItem(QStringLiteral("Mijloc Fix"));
    (*cmb)(0)->AddItem(QStringLiteral("Obiect De Inventar"));
    (*cmb)(1)->Clear();
    for (const char *m : {"Liniara", "Degresiva fara uzura", "Degresiva cu uzura", "Accelerata"})
        (*cmb)(1)->AddItem(QString::fromLatin1(m));
    umpleStari();
    latimeListelor();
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
    document_ = {};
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

// ---- lookups -----------------------------------------------------------------------------------

void MF::cautare(int index)
{
    const QString tipar = shell::TiparFiltru((*txt)(index)->Text());
    const QString conturi = QStringLiteral("Select Cont , [Titlu Cont] FROM zConta_Plan WHERE Cont Like ? ORDER BY Cont");
    switch (index) {
    case 4:
        deschideCautarea(QStringLiteral("SELECT  Cod, Descriere, Amortizare  FROM mf_Grupe WHERE Descriere Like ? ORDER BY Cod"),
                         QStringLiteral("Grupe Amortizari"), {tipar});
        break;
    case 5: deschideCautarea(conturi, QStringLiteral("Conturi Imobilizari"), {tipar}); break;
    case 6: deschideCautarea(conturi, QStringLiteral("Conturi Amortizare"), {tipar}); break;
    case 7: deschideCautarea(conturi, QStringLiteral("Conturi Cheltuiala"), {tipar}); break;
    case 8: deschideCautarea(conturi, QStringLiteral("Conturi Reevaluare"), {tipar}); break;
    case 9:
        deschideCautarea(QStringLiteral(" SELECT Sectie, Descriere FROM mf_SECTII WHERE Sectie Like ? ORDER BY Sectie"),
                         QStringLiteral("Locatii"), {tipar});
        break;
    default: break;
    }
}
