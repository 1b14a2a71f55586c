// The side frames: the amount frame (excise, VAT, a return line's purchase price), the cash
// receipt frame and the transport frame with its commands. Neither frame writes to the
// database; closing one gives the lines back to the grid.
#include "tradedocs/facturi.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "shell/salvare.h"
#include "shell/validare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentecomerciale.h"
#include "shell/documentlock.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;

void Facturi::inchideCadrul(Frame *cadru)
{
    // Back from the frames that follow the lines: out of a document another computer took over,
    // out of a new one the user abandons there (its save may never succeed), or out of a stored
    // one whose changes the user drops once its save was refused.
    if ((cadru == frmTrans || cadru == fmeChitante) && shell::IesireDinDocument(*this, documentPornit_, origine_))
        return;
    LiniiFacturi->Activeaza(true);
    cadru->hide();
}

void Facturi::arataTransportul()
{
    shell::comert::ArataCadrul(*this, frmTrans);
    if (DataInv->isEnabled())
        DataInv->SetFocus();
    else
        txtX->SetFocus();
}

// ---- amount frame ----------------------------------------------------------------------------

void Facturi::cmdAcA_Click()
{
    const double b = lblAccize->Valoare();
    const double a = txtAccize->Valoare();
    if (b >= 0) {
        if (a > b) {
            mesaj(QStringLiteral("Valoarea nu poate fi mai mare decat valoarea neta ! "), 16, QStringLiteral("Valoare Gresita"));
            txtAccize->SetFocus();
            return;
        }
        if (lblAccize->Tag() == QLatin1String("TVA")) {
            // On a net value of 0 no rate follows from the amount: nothing is written.
            if (b != 0)
                LiniiFacturi->setTvaLinie(a / b * 100);
        } else {
            LiniiFacturi->setAccizeLinie(a);
        }
    } else {
        if (a < 0) {
            mesaj(QStringLiteral("Valoarea nu poate fi mai mare decat 0! "), 16, QStringLiteral("Valoare Gresita"));
            txtAccize->SetFocus();
            return;
        }
        const auto linii = LiniiFacturi->Linii();
        const int crt = int(-b);
        if (crt >= 1 && crt <= linii->NumarElemente())
            linii->Element(crt)->setPretAchizitie(a);
    }
    inchideCadrul(frmAccize);
}

void Facturi::cmdRac_Click() { inchideCadrul(frmAccize); }

void Facturi::CerePretAchizitie(double PretAchizitie, int Crt)
{
    lblAccize->setValoare(-Crt);
    lblAccize->hide();
    (*z)(2)->setCaption(QStringLiteral("Introduceti pretul de achizitie:"));
    (*z)(1)->setCaption(QStringLiteral("Pret achizitie"));
    txtAccize->setValoare(PretAchizitie);
    shell::comert::ArataCadrul(*this, frmAccize);
    txtAccize->SetFocus();
}

// ---- cash receipt frame ----------------------------------------------------------------------

void Facturi::txtCasierie_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Any key but Enter, arrows and Tab included, may have changed the name the pick wrote:
    // OK then wants the desk picked again.
    if (KeyCode == vbKey::Return)
        cautaCasieria();
    else
        txtCasierie->setTag(QStringLiteral("1"));
}

void Facturi::cautaCasieria()
{
    const QString t = txtCasierie->Text();
    shell::DeschideCautarea(QStringLiteral("SELECT Casierii.[Cod Casierie], Casierii.[Denumire Casierie] FROM Casierii"
                                           " WHERE Casierii.[Denumire Casierie] LIKE ? ORDER BY Casierii.[Denumire Casierie]"),
                            QStringLiteral("Casierie"),
                            {t.isEmpty() ? QStringLiteral("%") : QString(t).replace(QLatin1Char('/'), QLatin1Char('%'))});
}

bool Facturi::chitantaPermisa(const QDate &data)
{
    const QDate validare = shell::DataUltimeiValidari(aMdiAlba::instance().Legatura(),
                                                      ModulSubrutine::Sesiune().IdSocietate, QStringLiteral("Incasari"));
    if (!validare.isValid() || shell::DupaValidare(data, validare))
        return true;
    const QString format = QStringLiteral("dd/MM/yyyy");
    mesaj(QStringLiteral("Incasarile sunt validate pana la data de ") + validare.toString(format) +
              QStringLiteral(" inclusiv.") + shell::comert::CRLF + QStringLiteral("Chitanta documentului ar avea data ") +
              data.toString(format) + QStringLiteral(" si nu mai poate fi inregistrata.") + shell::comert::CRLF +
              QStringLiteral("Alegeti alta data sau alta serie !"),
          48, QStringLiteral("DATA GRESITA"));
    return false;
}

void Facturi::cmdOk_Click()
{
    QString refuz;
    if (txtNumar->Text().isEmpty())
        refuz = QStringLiteral("Numarul chitantei su poate sa fie vid !");
    else if (txtCasierie->Text().isEmpty())
        refuz = QStringLiteral("Trebuie sa specificati o casierie !");
    else if (txtCasierie->Tag().trimmed().toInt() == 1)
        refuz = QStringLiteral("Campul casierie a fost modificat dupa realizarea selectiei !");
    if (!refuz.isEmpty()) {
        mesaj(refuz, 16, Caption());
        txtNumar->SetFocus();
        return;
    }
    // A stored document opened for change kept its date; a new one was checked at its series
    // pick, before its number was taken.
    if (!chitantaPermisa(ModulSubrutine::Context().DataDocCurent)) {
        txtNumar->SetFocus();
        return;
    }
    fmeChitante->hide();
    arataTransportul();
}

// ---- transport frame -------------------------------------------------------------------------

void Facturi::txt_KeyDown(int Index, int &KeyCode, int Shift) { pasTransport(Index, KeyCode, Shift); }

// Moves along the transport frame: DataInv (0), txt(1) (1), txtX (10), txt(2)..txt(9) (2..9),
// cmd(0)..cmd(3) (20..23). Escape anywhere closes the frame with everything typed kept.
void Facturi::pasTransport(int Index, int &KeyCode, int Shift)
{
    const bool shift = Shift == platform::forms::ShiftMask;
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        inchideCadrul(frmTrans);
        return;
    }
    auto la = [&KeyCode](QWidget *w) {
        KeyCode = 0;
        if (auto *t = qobject_cast<TextBox *>(w))
            t->SetFocus();
        else if (auto *c = qobject_cast<CommandButton *>(w))
            c->SetFocus();
        else if (auto *s = qobject_cast<CasetaSuma *>(w))
            s->SetFocus();
        else if (auto *d = qobject_cast<DatePicker *>(w))
            d->SetFocus();
    };
    auto urmatorulTxt = [this](int i) -> QWidget * {
        for (int j = i + 1; j <= 9; ++j)
            if ((*txt)(j)->isVisible())
                return (*txt)(j);
        return (*cmd)(0);
    };
    auto anteriorulTxt = [this](int i) -> QWidget * {
        for (int j = i - 1; j >= 2; --j)
            if ((*txt)(j)->isVisible())
                return (*txt)(j);
        return txtX;
    };

    if (Index == 0) {   // DataInv
        if (KeyCode == vbKey::Return || KeyCode == vbKey::Tab) {
            bool refuz = false;
            DataInv_Validate(refuz);
            KeyCode = 0;
            if (!refuz || numarExercitiiDeCorectat())
                la((*txt)(1)->Locked() ? static_cast<QWidget *>(txtX) : (*txt)(1));
        }
        return;
    }
    if (Index == 10) {   // txtX
        if (KeyCode == vbKey::Return || (KeyCode == vbKey::Tab && !shift) || KeyCode == vbKey::Right ||
            KeyCode == vbKey::Down)
            la((*txt)(2));
        else if (KeyCode == vbKey::Up || KeyCode == vbKey::Left || (KeyCode == vbKey::Tab && shift))
            la(DataInv->isEnabled() ? static_cast<QWidget *>(DataInv) : (*txt)(1));
        return;
    }
    if (Index >= 20) {   // the buttons
        const int b = Index - 20;
        const bool inainte = (KeyCode == vbKey::Tab && !shift) || KeyCode == vbKey::Right || KeyCode == vbKey::Down;
        const bool inapoi = KeyCode == vbKey::Up || KeyCode == vbKey::Left || (KeyCode == vbKey::Tab && shift);
        if (inainte && b < 3)
            la((*cmd)(b + 1));
        else if (inapoi && b > 0)
            la((*cmd)(b - 1));
        else if (inapoi)
            la((*txt)(9)->isVisible() ? (*txt)(9) : (*txt)(7));
        return;
    }
    // txt(1)..txt(9)
    TextBox *t = (*txt)(Index);
    const bool laSfarsit = t->cursorPosition() >= t->Text().length();
    const bool laInceput = t->cursorPosition() == 0;
    const bool inainte = KeyCode == vbKey::Return || (KeyCode == vbKey::Tab && !shift) || KeyCode == vbKey::Down ||
                         (KeyCode == vbKey::Right && laSfarsit);
    const bool inapoi = KeyCode == vbKey::Up || (KeyCode == vbKey::Tab && shift) || (KeyCode == vbKey::Left && laInceput);
    if (inainte) {
        if (KeyCode == vbKey::Return && Index == 2 && t->DataChanged()) {
            KeyCode = 0;
            cautaDelegat();
        } else if (KeyCode == vbKey::Return && Index == 9 && t->DataChanged()) {
            KeyCode = 0;
            cautaFacturaServicii();
        } else if (Index == 1) {
            // The count is checked with its date on the way out of the pair. A return of an
            // advance has no such pair: its date box is shut and the box shows the payment term.
            bool refuz = false;
            if (avans(ModulSubrutine::Context().EcCurent) && DataInv->isEnabled())
                DataInv_Validate(refuz);
            if (refuz)
                KeyCode = 0;
            else
                la(txtX);
        } else if (Index == 9) {
            la((*cmd)(0));
        } else {
            la(urmatorulTxt(Index));
        }
    } else if (inapoi) {
        if (Index == 1) {
            if (DataInv->isEnabled())
                la(DataInv);
            else
                KeyCode = 0;
        } else {
            la(anteriorulTxt(Index));
        }
    }
}

// An advance's date is right and only its count of years is wrong: the count is what the user
// corrects, so the refusal sends the focus there (kept in the date box, the user could reach
// neither the count nor any way out of the frame but Escape).
bool Facturi::numarExercitiiDeCorectat() const
{
    const ContextDocument &c = ModulSubrutine::Context();
    return avans(c.EcCurent) && !(c.DataDocCurent > DataInv->Value().date()) && !(*txt)(1)->Locked();
}

bool Facturi::avans(int ec) { return ec == 75 || ec == 76 || ec == 85 || ec == 86; }

void Facturi::cautaDelegat()
{
    shell::DeschideCautarea(QStringLiteral("SELECT Nume, Prenume, SerieBI, NumarBI, EliberatDe, MijlocTransport, NrAuto"
                                           " FROM pTerti WHERE Nume LIKE ? ORDER BY Id"),
                            QStringLiteral("Angajati"),
                            {QString((*txt)(2)->Text()).replace(QLatin1Char('/'), QLatin1Char('%'))});
}

void Facturi::cautaFacturaServicii()
{
    // The net value shows as money text ("1,234.50"); the pick reads it back from that text.
    shell::DeschideCautarea(
        QStringLiteral("SELECT substr(CapDocInt.[Data Documentului], 9, 2) || '/' || substr(CapDocInt.[Data Documentului], 6, 2)"
                       " || '/' || substr(CapDocInt.[Data Documentului], 1, 4) AS [Data Document], CapDocInt.Document,"
                       " CapDocInt.[Denumire Furnizor], fmt_money1(coalesce(CapDocInt.[Valoare Neta], 0)) AS [Valoare Neta Factura],"
                       " CapDocInt.[Valoare TVA] FROM CapDocInt"
                       " WHERE (CapDocInt.[Denumire Furnizor] LIKE ? AND (CapDocInt.EC = 59 OR CapDocInt.EC = 61)"
                       " AND CapDocInt.Transferat = 'S' AND CapDocInt.NC = 0) ORDER BY CapDocInt.Document"),
        QStringLiteral("Facturi Cheltuieli"), {QString((*txt)(9)->Text()).replace(QLatin1Char('/'), QLatin1Char('%'))});
}
