#include "shell/fereastralista.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/listbox.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "platform/db/rowstore.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/interogareasincrona.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QApplication>
#include <QEvent>
#include <QFont>
#include <QTableView>
#include <QTimer>

using platform::controls::ComboBox;
using platform::controls::CommandButton;
using platform::controls::Frame;
using platform::controls::Label;
using platform::controls::TextBox;
using platform::forms::ControlArrayBase;
namespace vbKey = platform::forms::vbKey;

namespace shell {

Label *EtichetaFiltru(const QString &text, QWidget *host)
{
    auto *l = new Label(text, host);
    QFont f(QStringLiteral("Arial"), 9);
    f.setBold(true);
    l->setFont(f);
    l->setForeColor(CuloareLista::Verde);
    l->setBackColor(CuloareLista::Negru);
    return l;
}

namespace {
class LaInchidere : public QObject {
public:
    LaInchidere(QWidget *caseta, std::function<void()> negru) : QObject(caseta), negru_(std::move(negru))
    {
        caseta->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::EnabledChange && !static_cast<QWidget *>(o)->isEnabled())
            negru_();
        return false;
    }

private:
    std::function<void()> negru_;
};
}  // namespace

void NegruLaInchidere(QWidget *caseta, std::function<void()> negru)
{
    new LaInchidere(caseta, std::move(negru));   // dies with the box
}

namespace {
void inFocus(TextBox *t)
{
    t->setBackColor(CuloareLista::GriFocus);
    t->setSelStart(0);
    t->setSelLength(9999);
}

// An element of an array gets its reset when it first takes the focus: the elements are made by
// the screen's load, after the array's events are joined, and again at every load.
template <class T> void negruLaInchidereOdata(T *c)
{
    static const char *const marcat = "velmora_negruLaInchidere";
    if (c->property(marcat).toBool())
        return;
    c->setProperty(marcat, true);
    NegruLaInchidere(c, [c] { c->setBackColor(CuloareLista::Negru); });
}
}  // namespace

void ColoreazaFocusul(platform::forms::ControlArray<TextBox> &casete, QObject *context)
{
    auto *c = &casete;
    QObject::connect(c, &ControlArrayBase::GotFocus, context, [c](int i) {
        inFocus((*c)(i));
        negruLaInchidereOdata((*c)(i));
    });
    QObject::connect(c, &ControlArrayBase::LostFocus, context,
                     [c](int i) { (*c)(i)->setBackColor(CuloareLista::Negru); });
}

void ColoreazaFocusul(TextBox &caseta, QObject *context)
{
    auto *t = &caseta;
    QObject::connect(t, &TextBox::GotFocus, context, [t] { inFocus(t); });
    QObject::connect(t, &TextBox::LostFocus, context, [t] { t->setBackColor(CuloareLista::Negru); });
    NegruLaInchidere(t, [t] { t->setBackColor(CuloareLista::Negru); });
}

void ColoreazaFocusul(platform::forms::ControlArray<ComboBox> &liste, QObject *context)
{
    auto *c = &liste;
    QObject::connect(c, &ControlArrayBase::GotFocus, context, [c](int i) {
        (*c)(i)->setBackColor(CuloareLista::GriFocus);
        negruLaInchidereOdata((*c)(i));
    });
    QObject::connect(c, &ControlArrayBase::LostFocus, context,
                     [c](int i) { (*c)(i)->setBackColor(CuloareLista::Negru); });
}

void ColoreazaFocusul(ComboBox &lista, QObject *context)
{
    auto *l = &lista;
    QObject::connect(l, &ComboBox::GotFocus, context, [l] { l->setBackColor(CuloareLista::GriFocus); });
    QObject::connect(l, &ComboBox::LostFocus, context, [l] { l->setBackColor(CuloareLista::Negru); });
    NegruLaInchidere(l, [l] { l->setBackColor(CuloareLista::Negru); });
}

void ColoreazaFocusul(platform::controls::ListBox &lista, QObject *context)
{
    auto *l = &lista;
    QObject::connect(l, &platform::controls::ListBox::GotFocus, context, [l] { l->setBackColor(CuloareLista::GriFocus); });
    QObject::connect(l, &platform::controls::ListBox::LostFocus, context, [l] { l->setBackColor(CuloareLista::Negru); });
    NegruLaInchidere(l, [l] { l->setBackColor(CuloareLista::Negru); });
}

void RefuzaSeparatorii(int &KeyAscii)
{
    if (KeyAscii == '\'' || KeyAscii == ';')
        KeyAscii = 0;
}

void RefuzaSeparatorii(platform::forms::ControlArray<TextBox> &casete, QObject *context)
{
    QObject::connect(&casete, &ControlArrayBase::KeyPress, context, [](int, int &a) { RefuzaSeparatorii(a); });
}

namespace {

// A list's first block comes within a few milliseconds: a wait frame painted then would only be
// painted over at once. The frame is shown at once (the window waits, its cancel button has the
// focus) but painted only once the answer is this late; hidden before, it is never painted.
constexpr int kPictareAsteptare = 100;

class PictareAmanata : public QObject {
public:
    explicit PictareAmanata(QWidget *cadru) : QObject(cadru), cadru_(cadru)
    {
        ceas_.setSingleShot(true);
        ceas_.setInterval(kPictareAsteptare);
        connect(&ceas_, &QTimer::timeout, this, [this] { cadru_->setUpdatesEnabled(true); });
        cadru->installEventFilter(this);
    }

    static PictareAmanata &a(QWidget *cadru)
    {
        for (QObject *c : cadru->children())
            if (auto *p = dynamic_cast<PictareAmanata *>(c))
                return *p;
        return *new PictareAmanata(cadru);
    }

    // Before the frame is shown: its paint waits.
    void amana()
    {
        cadru_->setUpdatesEnabled(false);
        ceas_.start();
    }

    // Hidden, the frame paints as usual again when other work shows it.
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Hide && ceas_.isActive()) {
            ceas_.stop();
            cadru_->setUpdatesEnabled(true);
        }
        return false;
    }

private:
    QWidget *cadru_;
    QTimer ceas_;
};

// A grid awaiting its new list paints nothing until the window enables it again, on every way
// the wait ends (the rows bound, an empty or failed list, a cancel, the window's own error).
class GrilaInAsteptare : public QObject {
public:
    static void incepe(QWidget *grila)
    {
        GrilaInAsteptare *a = nullptr;
        for (QObject *c : grila->children())
            if ((a = dynamic_cast<GrilaInAsteptare *>(c)))
                break;
        if (!a)
            a = new GrilaInAsteptare(grila);
        a->asteapta_ = true;
        grila->setUpdatesEnabled(false);
    }

    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *grila = static_cast<QWidget *>(o);
        if (asteapta_ && e->type() == QEvent::EnabledChange && grila->isEnabled()) {
            asteapta_ = false;
            grila->setUpdatesEnabled(true);
        }
        return false;
    }

private:
    explicit GrilaInAsteptare(QWidget *grila) : QObject(grila) { grila->installEventFilter(this); }
    bool asteapta_ = false;
};

}  // namespace

std::function<void()> PregatesteAsteptarea(Frame *cadru, CommandButton *renunta, platform::controls::ListGrid *grila,
                                           std::function<void()> dezactiveaza)
{
    return [cadru, renunta, grila, dezactiveaza = std::move(dezactiveaza)] {
        renunta->setTag(QStringLiteral("rssql"));
        PictareAmanata::a(cadru).amana();
        cadru->show();
        cadru->raise();
        // The focus goes to the cancel button before the window's controls close: a closing
        // control that holds the focus hands it on to the next one, which closes in its turn
        // and hands it on again, each control along the way hearing a focus it never keeps.
        renunta->SetFocus();
        dezactiveaza();
        if (grila && !grila->isEnabled())
            GrilaInAsteptare::incepe(grila);
        renunta->SetFocus();
    };
}

void AsazaSubGrila(platform::forms::ControlArray<CommandButton> &butoane, int iesire,
                   const platform::controls::ListGrid &grid, double latimeFereastra,
                   platform::controls::Line &linieButoane, platform::controls::Line &linieGrila)
{
    const double josGrid = grid.Top() + grid.Height();
    for (CommandButton *b : butoane.elements())
        b->setTop(josGrid + 150);
    butoane(iesire)->setLeft(latimeFereastra - butoane(iesire)->Width() - 300);
    linieButoane.setX1(0);
    linieButoane.setX2(latimeFereastra);
    linieButoane.setY1(josGrid);
    linieButoane.setY2(josGrid);
    linieGrila.setX1(0);
    linieGrila.setX2(latimeFereastra);
    linieGrila.setY1(grid.Top() - 10);
    linieGrila.setY2(grid.Top() - 10);
}

bool LegaLista(InterogareAsincrona &lista, platform::controls::ListGrid &grid, Frame &asteptare,
               const std::function<void()> &activeaza, QWidget *focusGol, bool sortatDeSursa, SortareCeruta sortare)
{
    const auto rs = lista.recordset();
    const bool inchisa = !rs || rs->State() == platform::db::adStateClosed;
    if (inchisa || !lista.AreRanduri()) {
        // A failed or cut query shows nothing and says nothing; an empty list sends the user
        // back to the filters.
        asteptare.hide();
        // The grid awaiting this list paints nothing; hidden so, it would leave its old rows
        // on the window, a list that is no longer there.
        grid.setUpdatesEnabled(true);
        grid.hide();
        activeaza();
        if (!inchisa && focusGol)
            focusGol->setFocus();
        return false;
    }
    // The previous list (perhaps a million rows) is freed on a worker thread once the grid has
    // let it go: freed on this thread it held the new page back by up to 10 ms.
    std::shared_ptr<platform::db::RowStore> vechi;
    if (auto *model = dynamic_cast<platform::controls::ListGridModel *>(grid.view()->model()))
        vechi = model->store();
    // A hidden grid lets its old rows go before it shows (it would lay them out); one shown
    // takes the new list in one reset.
    if (!grid.isVisibleTo(grid.parentWidget())) {
        grid.clearColumns();
        grid.show();
    }
    // A list asked again in a header click's order is the same list sorted: the groups the user
    // made stay, the rows sorted within them (they went with the old binding, and the grouped
    // view the user had built fell apart at every header click).
    QList<QPair<int, int>> grupuri;
    if (sortare.coloana > 0)
        for (const auto &g : grid.Groups())
            grupuri.append({g.ColumnIndex(), g.SortOrder()});
    if (sortatDeSursa)
        grid.setSortedBySource(true);
    grid.bindAnew(rs);
    platform::db::releaseRows(std::move(vechi));
    rs->setActiveConnection(nullptr);
    // A list asked in a header click's order shows that column's mark (its rows came sorted).
    if (sortare.coloana > 0 && sortare.coloana <= grid.Columns().Count())
        grid.SortKeys().Add(sortare.coloana, sortare.ordine, 0);
    for (const auto &[coloana, ordine] : grupuri)
        if (coloana <= grid.Columns().Count())
            grid.Groups().Add(coloana, ordine);
    if (!grupuri.isEmpty())
        grid.Groups().regroup();
    return true;
}

bool EscapeAnuleazaLista(int &KeyCode, CommandButton *renunta)
{
    if (KeyCode != vbKey::Escape || !renunta || renunta->Tag() != QLatin1String("rssql") ||
        !renunta->isVisibleTo(renunta->window()))
        return false;
    KeyCode = 0;
    renunta->click();
    return true;
}

namespace {

// Whether the focus is in an editable list whose typing is not written yet.
bool tastareNescrisa()
{
    for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
        if (auto *grila = qobject_cast<platform::controls::ListGrid *>(w))
            return grila->hasUnwrittenEdit();
    return false;
}

}  // namespace

bool TasteleFerestrei(int &KeyCode, const std::function<void()> &parasire, const std::function<void()> &ramane)
{
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        const int butoane = tastareNescrisa() ? platform::components::CutieMesaj::DaNuImplicitNu : 4;
        if (ModulSubrutine::objMesaj().Arata(QStringLiteral("Parasiti aceasta forma ?"), 32, butoane,
                                             QStringLiteral("Iesire"), 0, 0) == platform::components::CutieMesaj::Da)
            parasire();
        else
            ramane();
        return true;
    }
    if (KeyCode == vbKey::F2) {
        KeyCode = 0;
        aMdiAlba::instance().DeschideFereastraInstrumente();
        return true;
    }
    return false;
}

bool InchidereaPrincipalei(int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    return UnloadMode == TaskManager || UnloadMode == MdiFrameClosing || UnloadMode == OwnerClosing;
}

void InapoiLaMeniu(platform::forms::Forma &fereastra, bool ascunsaIntai)
{
    if (ascunsaIntai) {
        fereastra.Hide();
        DeschideEcran(numeecrane::frmBackground);
        fereastra.Unload();
        return;
    }
    fereastra.Unload();
    DeschideEcran(numeecrane::frmBackground);
}

}  // namespace shell
