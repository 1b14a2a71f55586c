// The option columns of the menu: building one level from the tree, placing it, opening and
// closing levels, the current option of each level, and the keys and the mouse on an option.
// The loaded option controls always form one run of indices from 1: the section's first level,
// then each submenu appended after the highest index in use.
#include "menu/frmbackground.h"
#include "menu/optiuni.h"

#include "platform/controls/butonnavigare.h"
#include "platform/controls/commandbutton.h"
#include "platform/forms/keycodes.h"
#include "platform/os/screen.h"
#include "platform/os/vbruntime.h"

#include <QApplication>

using platform::controls::ButonNavigare;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr quint32 Negru = 0x000000;
constexpr quint32 Verde = 0x00C000;
constexpr quint32 VerdeInchis = 0x004000;
constexpr quint32 Rosu = 0x0000FF;
constexpr double PasRand = 360;   // an option's height; each further row overlaps 10 twips more

bool evidentiata(const ButonNavigare *o) { return o->ForeColor() == Rosu; }

QString parinte(const QString &cod) { return cod.left(cod.size() - 1); }

}  // namespace

platform::forms::ControlArray<ButonNavigare> *frmBackground::optiuni(const QString &numeArray) const {
    return numeArray == mnuOptiune->Name() ? mnuOptiune : nullptr;
}

void frmBackground::evidentiaza(int k) {
    ButonNavigare *o = (*mnuOptiune)(k);
    o->setBackColor(VerdeInchis);
    o->setForeColor(Rosu);
}

// ---- Building and placing one level -------------------------------------------------------

void frmBackground::ConstruiesteMeniul(const QString &cod) {
    const menu::Coloana *c = menu::coloana(cod);
    if (!c)
        return;
    const QList<menu::Optiune> optiuniNivel = menu::optiuniNivel(cod);
    const int n = int(optiuniNivel.size());
    DateMeniu = QList<DateOptiune>(n + 1);
    for (int p = 1; p <= n; ++p) {
        const menu::Optiune &o = optiuniNivel[p - 1];
        DateMeniu[p].text = o.cod == QLatin1String("3311") ? menu::textCalculStocuri(TipGestiune) : o.text;
        DateMeniu[p].areSubMeniu = o.areSubMeniu;
    }
    switch (c->loc) {
    case menu::LocColoana::SubButon:
        AsazaMeniul(n, c->butonSectiune, c->latime, c->deplasare);
        break;
    case menu::LocColoana::Dreapta:
    case menu::LocColoana::Stanga:
        AsazaSubmeniul(n, IndexOptiune(cod), c->latime, c->loc == menu::LocColoana::Dreapta);
        break;
    case menu::LocColoana::Ancora:
        AsazaLaAncora(n, c->randAncora, c->latime);
        break;
    }
}

// Rows below the first step down 350, 340, 330 ... twips: each option overlaps the one above.
static void randuriUrmatoare(QList<double> &sus, int n) {
    for (int p = 2; p <= n; ++p)
        sus[p] = sus[p - 1] + PasRand - 10 * (p - 1);
}

void frmBackground::AsazaMeniul(int n, int buton, double latime, double deplasare) {
    auto *b = (*cmd)(buton);
    QList<double> sus(n + 1);
    sus[1] = platform::os::roundVB(b->Top() + b->Height());
    randuriUrmatoare(sus, n);
    const double stanga = platform::os::roundVB(b->Left() - deplasare);
    for (int p = 1; p <= n; ++p) {
        DateMeniu[p].Width = latime;
        DateMeniu[p].Left = stanga;
        DateMeniu[p].Top = sus[p];
    }
}

void frmBackground::AsazaSubmeniul(int n, int parinteIndex, double latime, bool dreapta) {
    ButonNavigare *pr = (*mnuOptiune)(parinteIndex);
    QList<double> sus(n + 1);
    sus[1] = platform::os::roundVB(pr->Top() + 5);
    randuriUrmatoare(sus, n);
    const double stanga = platform::os::roundVB(dreapta ? pr->Left() + pr->Width() : pr->Left() - latime);
    for (int p = 1; p <= n; ++p) {
        DateMeniu[p].Width = latime;
        DateMeniu[p].Left = stanga;
        DateMeniu[p].Top = sus[p];
    }
}

// The third levels of "Gestiune" stand right of the open second-level column (whose first
// option is element 7), level with one of the section's first-level options.
void frmBackground::AsazaLaAncora(int n, int rand, double latime) {
    ButonNavigare *coloana = (*mnuOptiune)(7);
    QList<double> sus(n + 1);
    sus[1] = platform::os::roundVB((*mnuOptiune)(rand)->Top());
    randuriUrmatoare(sus, n);
    const double stanga = platform::os::roundVB(coloana->Left() + coloana->Width());
    for (int p = 1; p <= n; ++p) {
        DateMeniu[p].Width = latime;
        DateMeniu[p].Left = stanga;
        DateMeniu[p].Top = sus[p];
    }
}

void frmBackground::AfiseazaMeniul(const QString &cod) {
    if (!menu::coloana(cod))
        return;
    ConstruiesteMeniul(cod);
    const int n = int(DateMeniu.size()) - 1;
    const int primul = mnuOptiune->UBound() == 1 ? 1 : mnuOptiune->UBound() + 1;
    for (int p = 1; p <= n; ++p) {
        const int i = primul + p - 1;
        ButonNavigare *o = i == 1 ? (*mnuOptiune)(1) : mnuOptiune->Load(i);
        o->Move(DateMeniu[p].Left, DateMeniu[p].Top, DateMeniu[p].Width);
        o->setCaption(DateMeniu[p].text);
        o->setAreSubMeniu(DateMeniu[p].areSubMeniu);
        o->setTag(cod + QString::number(p));
        o->setVisible(true);
        o->setBackColor(Negru);
        o->setForeColor(Verde);
        o->ZOrder(0);
    }
}

// ---- Current option, opening and closing ---------------------------------------------------

void frmBackground::DeschideOptiunea(const QString &numeArray, int k) {
    auto *array = optiuni(numeArray);
    if (!array)
        return;
    ButonNavigare *tinta = (*array)(k);
    const qsizetype adancime = tinta->Tag().size();
    QStringList deInchis;
    const QList<int> indici = array->indexes();
    for (int i : indici) {
        if (i == k)
            continue;
        ButonNavigare *o = (*array)(i);
        if (evidentiata(o) && o->Tag().size() == adancime) {
            o->setBackColor(Negru);
            o->setForeColor(Verde);
        }
        if (o->Tag().size() > adancime && deInchis.size() < 50)
            deInchis.append(o->Tag());
    }
    // Deepest first: every level below this option's own goes, its own submenu included.
    for (auto it = deInchis.crbegin(); it != deInchis.crend(); ++it)
        InchideSubmeniul(parinte(*it));
    if (tinta->AreSubMeniu())
        AfiseazaMeniul(tinta->Tag());
    evidentiaza(k);
}

void frmBackground::SelecteazaOptiunea(const QString &numeArray, int k) {
    auto *array = optiuni(numeArray);
    if (!array)
        return;
    ButonNavigare *tinta = (*array)(k);
    const qsizetype adancime = tinta->Tag().size();
    for (int i : array->indexes()) {
        ButonNavigare *o = (*array)(i);
        if (i != k && evidentiata(o) && o->Tag().size() == adancime) {
            o->setBackColor(Negru);
            o->setForeColor(Verde);
        }
    }
    evidentiaza(k);
    tinta->SetFocus();
}

void frmBackground::InchideSubmeniul(const QString &cod) {
    for (int i : mnuOptiune->indexes()) {
        ButonNavigare *o = mnuOptiune->at(i);
        if (!o || o->Tag().size() != cod.size() + 1 || !o->Tag().startsWith(cod))
            continue;
        if (i == 1)
            o->setVisible(false);
        else
            mnuOptiune->Unload(i);
    }
}

void frmBackground::InchideNivelul(int k) {
    const QString parinteK = parinte((*mnuOptiune)(k)->Tag());
    for (int i = k - 1; i >= 1; --i) {
        ButonNavigare *o = mnuOptiune->at(i);
        if (!o || parinte(o->Tag()) != parinteK)
            break;
        mnuOptiune->Unload(i);
    }
    const int ultimul = mnuOptiune->UBound();
    for (int i = k + 1; i <= ultimul; ++i) {
        if (mnuOptiune->exists(i))
            mnuOptiune->Unload(i);
    }
    mnuOptiune->Unload(k);
}

void frmBackground::DistrugeToateOptiunile() {
    if (!isLoaded())
        return;
    // The focus leaves an option for the highlighted section before the options go, so it never
    // wanders to whatever control comes next (which would take the highlight with it).
    if (qobject_cast<ButonNavigare *>(QApplication::focusWidget()) && host()->isAncestorOf(QApplication::focusWidget())) {
        FocusSectiune();
        if (qobject_cast<ButonNavigare *>(QApplication::focusWidget()))
            QApplication::focusWidget()->clearFocus();
    }
    for (int i : mnuOptiune->indexes()) {
        if (i == 1)
            (*mnuOptiune)(1)->setVisible(false);
        else
            mnuOptiune->Unload(i);
    }
}

void frmBackground::FocusOptiune(const QString &cod) {
    if (const int i = IndexOptiune(cod))
        (*mnuOptiune)(i)->SetFocus();
}

int frmBackground::IndexOptiune(const QString &cod) const {
    if (!isLoaded())
        return 0;
    const QString cautat = cod.trimmed();
    for (int i : mnuOptiune->indexes()) {
        if (mnuOptiune->at(i)->Tag().trimmed() == cautat)
            return i;
    }
    return 0;
}

// ---- Keys and mouse on an option ------------------------------------------------------------

// Opens the submenu of option k and makes its first option the current one, with the focus.
void frmBackground::intraInSubmeniu(int k) {
    DeschideOptiunea(mnuOptiune->Name(), k);
    if (const int primul = IndexOptiune((*mnuOptiune)(k)->Tag() + QLatin1Char('1'))) {
        evidentiaza(primul);
        (*mnuOptiune)(primul)->SetFocus();
    }
}

void frmBackground::mnuOptiune_KeyDown(int Index, int &KeyCode, int Shift) {
    (void)Shift;
    platform::os::setCursorPos(0, 100);
    ButonNavigare *o = (*mnuOptiune)(Index);
    const QString cod = o->Tag();
    const int n = menu::NumarOptiuniNivel(cod);
    switch (KeyCode) {
    case vbKey::Return:
        if (o->AreSubMeniu())
            intraInSubmeniu(Index);
        else
            ExecutaOptiunea(cod);
        break;
    case vbKey::Right:
        if (o->AreSubMeniu())
            intraInSubmeniu(Index);
        break;
    case vbKey::Escape:
    case vbKey::Left:
        if ((*mnuOptiune)(1)->isHidden())
            break;
        if (parinte(cod).size() >= 2) {
            InchideNivelul(Index);
            FocusOptiune(parinte(cod));
        } else {
            DistrugeToateOptiunile();
            FocusSectiune();
        }
        break;
    case vbKey::Down:
        if (cod.right(1) == QString::number(n))
            SelecteazaOptiunea(mnuOptiune->Name(), Index - n + 1);
        else
            SelecteazaOptiunea(mnuOptiune->Name(), Index + 1);
        break;
    case vbKey::Up:
        if (cod.right(1) == QLatin1String("1"))
            SelecteazaOptiunea(mnuOptiune->Name(), Index + n - 1);
        else
            SelecteazaOptiunea(mnuOptiune->Name(), Index - 1);
        break;
    default:
        break;
    }
}

void frmBackground::mnuOptiune_MouseDown(int Index) {
    ButonNavigare *o = (*mnuOptiune)(Index);
    if (o->AreSubMeniu()) {
        UltimaOptiuneMouse = qint16(Index);
        DeschideOptiunea(mnuOptiune->Name(), Index);
        o->SetFocus();
    } else {
        UltimaOptiuneMouse = 0;
        ExecutaOptiunea(o->Tag());
    }
}

// The pointer selects, never opens: a submenu opened from another option of the level goes.
// A step that fails (an element no longer loaded) is skipped and the next one runs.
void frmBackground::mnuOptiune_MouseMove(int Index) {
    if (Index == UltimaOptiuneMouse)
        return;
    QString cod;
    int n = 0, p = 0, j = 0;
    try {
        cod = (*mnuOptiune)(Index)->Tag();
        n = menu::NumarOptiuniNivel(cod);
        p = cod.right(1).toInt();
        j = Index - p + n + 1;
    } catch (const platform::Eroare &) {
    }
    try {
        const int ultimul = mnuOptiune->UBound();
        if (j > 0 && j <= ultimul && parinte((*mnuOptiune)(j)->Tag()) != cod) {
            for (int i = j; i <= ultimul; ++i) {
                if (mnuOptiune->exists(i))
                    mnuOptiune->Unload(i);
            }
        }
    } catch (const platform::Eroare &) {
    }
    try {
        SelecteazaOptiunea(mnuOptiune->Name(), Index);
    } catch (const platform::Eroare &) {
    }
    UltimaOptiuneMouse = qint16(Index);
}
