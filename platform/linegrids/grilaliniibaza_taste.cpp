// The keys of the line grid: what Enter, Tab, the arrows, Escape and the Ctrl and Alt keys do,
// the moves between cells and lines, and the end of the lines.
#include "platform/linegrids/grilaliniibaza.h"

#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniibaza_model.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace platform::linegrids {

namespace vbKey = platform::forms::vbKey;
using platform::forms::AltMask;
using platform::forms::CtrlMask;
using platform::forms::ShiftMask;

void GrilaLiniiBaza::raiseKeyDown(int &KeyCode, int Shift)
{
    Q_EMIT KeyDown(KeyCode, Shift);
    if (KeyCode != 0 && trateazaTasta(KeyCode, Shift))
        KeyCode = 0;
}

bool GrilaLiniiBaza::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == editor_ && event->type() == QEvent::KeyPress) {
        auto *e = static_cast<QKeyEvent *>(event);
        // A grid whose line work is stopped takes no key, typed text included.
        if (!activ_)
            return true;
        // Outside a form nobody offered the key to the grid yet; inside one, a key the grid
        // handles never gets here, so offering it again changes nothing.
        if (trateazaTasta(platform::forms::vbKeyCode(e), platform::forms::vbShift(e->modifiers())))
            return true;
        if (!e->text().isEmpty() && coloana_ < NumarColoane()) {
            const Camp camp = coloane_[coloana_].camp;
            RandDocument *rand = randCurent();
            const bool cautare = (camp == Camp::Cod || camp == Camp::Denumire) && rand &&
                                 !linieDeText(*rand) && linieTextInLucru_ != rand->Crt();
            // The typed text becomes a lookup condition: these two would end it.
            if (cautare && (e->text().contains(QLatin1Char('\'')) || e->text().contains(QLatin1Char(';'))))
                return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

void GrilaLiniiBaza::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    editor_->setFocus();
}

bool GrilaLiniiBaza::trateazaTasta(int keyCode, int shift)
{
    if (!activ_ || keyCode == 0)
        return false;
    if ((keyCode == vbKey::Return && shift == 0) || (keyCode == vbKey::Tab && shift == 0)) {
        if (comite())
            mutaDreapta();
        return true;
    }
    if (keyCode == vbKey::Tab && shift == ShiftMask) {
        if (comite())
            mutaStanga();
        return true;
    }
    if ((keyCode == vbKey::Up || keyCode == vbKey::Down) && shift == 0) {
        // Moving up or down is no request for a product: typed search text is dropped.
        renuntaLaCautare();
        if (comite())
            mutaVertical(keyCode == vbKey::Up ? -1 : 1);
        return true;
    }
    if (keyCode == vbKey::Escape && shift == 0) {
        sfarsit();
        return true;
    }
    // A line put before the current one moves it down: what was typed in its cell is taken
    // first, as Enter would take it, instead of being dropped with the editor's move.
    if (keyCode == vbKey::Insert && shift == CtrlMask) {
        if (comiteInainteDeComanda())
            insereazaLinie();
        return true;
    }
    if (keyCode == vbKey::Delete && shift == CtrlMask) {
        stergeLinia();
        return true;
    }
    if (shift == AltMask && keyCode >= vbKey::A && keyCode <= vbKey::A + 25) {
        const QChar litera(keyCode);
        if (litera == QLatin1Char('T') && cuTextLinii()) {
            if (comiteInainteDeComanda())
                linieText();
            return true;
        }
        return tastaAlt(litera);
    }
    return false;
}
int GrilaLiniiBaza::primaColoanaEditabila(int crt) const
{
    for (int c = 0; c < NumarColoane(); ++c)
        if (editabila(crt, c))
            return c;
    return -1;
}

bool GrilaLiniiBaza::mutaDreapta()
{
    for (int c = coloana_ + 1; c < NumarColoane(); ++c) {
        if (editabila(linie_, c)) {
            coloana_ = c;
            aranjeazaEditorul();
            return true;
        }
    }
    // Past the last column: the next line, or a new one after a filled last line.
    if (linie_ < linii_->NumarElemente()) {
        ++linie_;
    } else {
        RandDocument *rand = randCurent();
        if (!rand || linieGoala(*rand) || vizualizeaza_ || !adaugaLinieGoala()) {
            intraInCelulaVizibila();
            aranjeazaEditorul();
            return false;
        }
    }
    const int c = primaColoanaEditabila(linie_);
    coloana_ = c >= 0 ? c : 0;
    aranjeazaEditorul();
    return true;
}

void GrilaLiniiBaza::mutaStanga()
{
    for (int c = coloana_ - 1; c >= 0; --c) {
        if (editabila(linie_, c)) {
            coloana_ = c;
            aranjeazaEditorul();
            return;
        }
    }
    if (linie_ > 1) {
        --linie_;
        int ultima = 0;
        for (int c = NumarColoane() - 1; c >= 0; --c)
            if (editabila(linie_, c)) {
                ultima = c;
                break;
            }
        coloana_ = ultima;
    }
    aranjeazaEditorul();
}

void GrilaLiniiBaza::mutaVertical(int pas)
{
    const int tinta = linie_ + pas;
    // Past the first or the last line the cell stays current, shown again as current: the
    // commit before the move put the cell's text back and with it dropped the selection, the
    // only mark a cell that takes no typing has.
    if (tinta >= 1 && tinta <= linii_->NumarElemente())
        linie_ = tinta;
    intraInCelulaVizibila();
    aranjeazaEditorul();
}

void GrilaLiniiBaza::intraInCelulaVizibila()
{
    // A cell that shows a value marks itself by its selected text even when it takes no typing
    // (a production line's kind); an empty one shows nothing.
    RandDocument *rand = randCurent();
    if (!rand || editabila(linie_, coloana_) || !textCelula(*rand, coloana_).isEmpty())
        return;
    if (const int c = primaColoanaEditabila(linie_); c >= 0)
        coloana_ = c;
}
void GrilaLiniiBaza::stergeGoaleleDeLaSfarsit()
{
    bool schimbat = false;
    while (linii_->NumarElemente() > 0) {
        const int n = linii_->NumarElemente();
        if (!linieGoala(*linii_->Element(n)) || linieTextInLucru_ == n)
            break;
        linii_->Elimina(n);
        schimbat = true;
    }
    if (schimbat) {
        linie_ = qMin(linie_, linii_->NumarElemente());
        model_->reseteaza();
        aranjeazaEditorul();
    }
}

bool GrilaLiniiBaza::comiteInainteDeComanda()
{
    renuntaLaCautare();
    return comite();
}

RandDocument *GrilaLiniiBaza::comiteLiniaComenzii()
{
    const RandDocument *inainte = randCurent();
    if (!inainte)
        return nullptr;
    const quint64 marca = inainte->Marca();
    if (!comiteInainteDeComanda())
        return nullptr;
    const int crt = linii_->Pozitia(marca);
    return crt > 0 && crt == linie_ ? linii_->Element(crt) : nullptr;
}

void GrilaLiniiBaza::renuntaLaCautare()
{
    if (RandDocument *rand = randCurent(); rand && coloana_ < NumarColoane() && !linieDeText(*rand) &&
                                           linieTextInLucru_ != rand->Crt() &&
                                           (coloane_[coloana_].camp == Camp::Cod ||
                                            coloane_[coloana_].camp == Camp::Denumire))
        editor_->setText(textCelula(*rand, coloana_));
}

void GrilaLiniiBaza::sfarsit()
{
    // What was typed into the cell and not entered is dropped; so are the blank lines the
    // keys appended at the end, which are no lines of the document.
    linieTextInLucru_ = 0;
    if (!vizualizeaza_)
        stergeGoaleleDeLaSfarsit();
    aranjeazaEditorul();
    bool refuz = false;
    sfarsitLinii(refuz);
    if (refuz && !vizualizeaza_ && linii_->NumarElemente() == 0)
        puneLiniaGoala();
}

void GrilaLiniiBaza::puneLiniaGoala()
{
    RandDocument *gol = linii_->Insereaza(1);
    gol->setCrt(1);
    gol->setFel(100);
    linie_ = 1;
    coloana_ = 0;
    model_->reseteaza();
    aranjeazaEditorul();
}

}  // namespace platform::linegrids
