// The document panel of payments, receipts and their forecasts: its fields, a new document,
// the reshaping after a new instrument or currency, the key flow and lookups, the rate check,
// and "Salveaza ": the checks, the partner lock and the allocation popup. The save itself is
// the main window's branch of the allocation list names (ramuri.cpp), which calls Iesire.
#include "treasury/pic.h"

#include "platform/components/cutiemesaj.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/cursvalutar.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "shell/validare.h"
#include "treasury/moduri.h"

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;

namespace {

// Carries one document from empty fields to the allocation popup. A lookup box keeps the picked
// code in its Tag and the name in its Text, and DataChanged means the text was altered since the
// pick; the key handlers, the checks and documentPanou all rely on this. Salveaza stores document_
// and opens the popup, and the later save reads the fields again through documentPanou, so they
// must stay filled until Iesire. A non-empty cheiePanou_ marks a reopened document.
constexpr quint32 Verde = 0x00FF00;

Label *etichetaPanou(const QString &text, QWidget *host)
{
    auto *l = new Label(text, host);
    l->setForeColor(Verde);
    l->setBackColor(0);
    return l;
}

// Shared by the refusals in verificaPanoul, which differ only in text and title.
void mesajDate(const QString &text, const QString &titlu)
{
    ModulSubrutine::objMesaj().Arata(text, 48, 0, titlu, 0, 0);
}

}  // namespace

void Pic::faceCampurilePanoului(QWidget *host)
{
    frmPI = new Frame(host);
    frmPI->setObjectName(QStringLiteral("frmPI"));
    frmPI->setBackColor(0);
    frmPI->setCaption(QStringLiteral("Detalii Document"));
    frmPI->Move(0, 0, 7200, 6300);
    frmPI->hide();
    // Label positions: 0 date, 1 instrument, 2 number, 3 cash desk or bank, 4 partner, 5 agent,
    // 6 invoice currency, 7 rate, 8 value, 9 initial currency, 10 initial value.
    const char *const texte[] = {"Data Document", "Tip Document:", "Nr. Document:", "Caserie", "Tert:", "Agent:",
                                 "Valuta facturi de achitat:", "Curs ROL la data platii:", "Valoare in ROL",
                                 "Valuta Originala :", "Valoare Originala:"};
    // Row i has its label at 360 + i * 450 and its field 30 higher: the rate, i = 7, has its label
    // at 3510 and its box at 3480. cmbP_Change writes labels 3, 7 and 8 by index, so a row put in
    // between shifts those too.
    for (int i = 0; i < 11; ++i)
        lblP->add(i, etichetaPanou(QString::fromLatin1(texte[i]), frmPI))->Move(240, 360 + i * 450, 2900, 330);
    dtaP->add(0, new DatePicker(frmPI))->Move(3300, 330, 1800, 360);
    (*dtaP)(0)->setCustomFormat(QStringLiteral("dd/MMM/yy"));
    cmbP->add(0, new ComboBox(frmPI))->Move(3300, 780, 2600, 360);
    txtPI->add(0, new TextBox(frmPI))->Move(3300, 1230, 2600, 360);
    txtPI->add(1, new TextBox(frmPI))->Move(3300, 1680, 3600, 360);
    txtPI->add(2, new TextBox(frmPI))->Move(3300, 2130, 3600, 360);
    txtPI->add(3, new TextBox(frmPI))->Move(3300, 2580, 3600, 360);
    // Green on black like the panel's labels: the focus colouring turns a box black when it
    // is left, and its text stays readable then.
    for (TextBox *t : txtPI->elements()) {
        t->setBackColor(0);
        t->setForeColor(Verde);
    }
    cmbP->add(1, new ComboBox(frmPI))->Move(3300, 3030, 1500, 360);
    txtXPI->add(0, new CasetaSuma(frmPI))->Move(3300, 3480, 1800, 360);
    txtXPI->add(1, new CasetaSuma(frmPI))->Move(3300, 3930, 1800, 360);
    cmbP->add(2, new ComboBox(frmPI))->Move(3300, 4380, 1500, 360);
    txtXPI->add(2, new CasetaSuma(frmPI))->Move(3300, 4830, 1800, 360);
    (*txtXPI)(0)->setZecimale(4);
    (*txtXPI)(0)->setFormatare(QStringLiteral("Lei"));   // the rate: lei for one unit of the currency
    (*txtXPI)(1)->setZecimale(2);
    (*txtXPI)(2)->setZecimale(2);
    // These lists take no typed text, so comparing their text with "Numerar" or "ROL" compares
    // list entries.
    for (ComboBox *c : cmbP->elements()) {
        c->setListStyle(ComboBox::DropDownList);
        c->setBackColor(0);
        c->setForeColor(Verde);
    }
    zT1 = etichetaPanou(QStringLiteral("Cautare Curs Valutar Alt + V "), frmPI);
    zT1->setObjectName(QStringLiteral("zT"));
    zT1->Move(240, 5280, 3500, 300);
    // The index is what cmdPI_Click goes by: 0 saves, 1 gives up.
    cmdPI->add(0, new CommandButton(QStringLiteral("Salveaza "), frmPI))->Move(1500, 5700, 1700, 405);
    cmdPI->add(1, new CommandButton(QStringLiteral("Renunta"), frmPI))->Move(3900, 5700, 1700, 405);
    // Only Enter and Tab leave the date, as the arrows are left to the picker itself. The key is
    // zeroed through the reference so that it is not handled a second time.
    connect((*dtaP)(0), &DatePicker::KeyDown, this, [this](int &k, int) {
        if (k == vbKey::Return || k == vbKey::Tab) {
            k = 0;
            (*cmbP)(0)->SetFocus();
        }
    });
}

// The panel's lists: Enter, Tab and the arrows past a list's ends step between the fields; any
// other key but F2 and Escape is swallowed. Wired once, with the window's other array events.
void Pic::cmbP_KeyDown(int i, int &k)
{
    ComboBox *c = (*cmbP)(i);
    // In a list of three, Down on the last entry (index 2) leaves the field, while on 0 or 1 it
    // stays with the list. An empty list is left at once, because ListCount() - 1 is then -1.
    const bool inainte = k == vbKey::Return || k == vbKey::Tab || k == vbKey::Right ||
                         (k == vbKey::Down && c->ListIndex() >= c->ListCount() - 1);
    const bool inapoi = k == vbKey::Left || (k == vbKey::Up && c->ListIndex() <= 0);
    if (inainte) {
        k = 0;
        // The rate box is hidden for ROL, so the step forward from the currency goes straight to
        // the value; a hidden box could not take the focus.
        if (i == 0)
            (*txtPI)(0)->SetFocus();
        else if (i == 1)
            (vizibil((*txtXPI)(0)) ? (*txtXPI)(0) : (*txtXPI)(1))->SetFocus();
        else
            (*txtXPI)(2)->SetFocus();
    } else if (inapoi) {
        k = 0;
        if (i == 0)
            (*dtaP)(0)->SetFocus();
        else if (i == 1)
            (*txtPI)(3)->SetFocus();
        else
            (*txtXPI)(1)->SetFocus();
    } else if (k != vbKey::Up && k != vbKey::Down && k != vbKey::F2 && k != vbKey::Escape) {
        k = 0;
    }
}

void Pic::IntroduceNou()
{
    GolesteCampurile();
    // An unknown mode gives an empty result, which is tested before its code is read. The fields
    // have been cleared by this point even when the right is refused.
    const auto m = treasury::mod(tipGrid_);
    if (!m || !ModulSubrutine::AreDrept(m->cod, QStringLiteral("A")))
        return;
    // The list's commands stay disabled while the panel is open; cmdPI_Click or Iesire enables
    // them again.
    if (treasury::arePanou(tipGrid_)) {
        frmPI->show();
        frmPI->raise();
        DezactiveazaComenzile();
        (*dtaP)(0)->SetFocus();
        return;
    }
    // These modes have no panel and open their own entry instead, with zero and empty arguments
    // because no existing document is involved.
    if (tipGrid_ == 5 || tipGrid_ == 6)
        deschideCorectia(0, 0, QString());
    else if (tipGrid_ == 7 || tipGrid_ == 8)
        deschideDecontarea(0, 0, QString());
}

void Pic::cmbP_Change(int Index)
{
    // Changes raised while the window is still being filled must not reset the fields.
    if (!isLoaded())
        return;
    // The caption is more than a label: deschideCautarea reads it to choose between cash desks and
    // banks. The box is emptied and marked as changed because a code from one table means nothing
    // in the other, and verificaPanoul refuses it until a new pick is made.
    if (Index == 0) {
        (*lblP)(3)->setCaption((*cmbP)(0)->Text() == QLatin1String("Numerar") ? QStringLiteral("Caserie")
                                                                              : QStringLiteral("Banca"));
        (*txtPI)(1)->setText(QString());
        (*txtPI)(1)->setTag(QString());
        (*txtPI)(1)->setDataChanged(true);
    } else if (Index == 1) {
        // A new currency discards the amounts. The value returns to 0, which verificaPanoul
        // refuses, so it has to be entered again; the rate returns to 1 and the initial currency
        // follows the chosen one.
        const QString valuta = (*cmbP)(1)->Text();
        (*txtXPI)(1)->setValoare(0);
        (*txtXPI)(0)->setValoare(1);
        (*txtXPI)(2)->setValoare(1);
        (*lblP)(8)->setCaption(QStringLiteral("Valoare in ") + valuta);
        (*cmbP)(2)->setText(valuta);
        // With the rate box hidden, the 1 set above is the rate that gets saved: 250 ROL times 1
        // stays 250 in lei.
        const bool lei = valuta == QLatin1String("ROL");
        (*txtXPI)(0)->setVisible(!lei);
        (*lblP)(7)->setVisible(!lei);
        if (!lei)
            (*lblP)(7)->setCaption(QStringLiteral("Curs ") + valuta + QStringLiteral(" la data ") +
                                   (treasury::esePlata(tipGrid_) ? QStringLiteral("platii:")
                                                                 : QStringLiteral("incasarii:")));
    }
}

// A forward key in a lookup box whose text was typed opens its lookup.
void Pic::deschideCautarea(int Index)
{
    // The typed text reaches the statement only as the bound LIKE pattern.
    const QString tipar = shell::TiparFiltru((*txtPI)(Index)->Text());
    QString sql;
    QString lista;
    if (Index == 1) {
        if ((*lblP)(3)->Caption() == QLatin1String("Caserie")) {
            lista = QStringLiteral("Casierii");
            // The picked row is read back by position, cell 1 as the code and cell 2 as the name,
            // so the column order here must not change.
            sql = QStringLiteral("SELECT Casierii.[Cod Casierie], Casierii.[Denumire Casierie] FROM Casierii"
                                 " WHERE Casierii.[Denumire Casierie] LIKE ? ORDER BY Casierii.[Denumire Casierie]");
        } else {
            lista = QStringLiteral("Banci");
            sql = QStringLiteral("SELECT Banci.[Cod Banca], Banci.Descriere FROM Banci"
                                 " WHERE Banci.Descriere LIKE ? ORDER BY Banci.Descriere");
        }
    } else if (Index == 2) {
        if (treasury::esePlata(tipGrid_)) {
            lista = QStringLiteral("Furnizori Plati");
            // Cells 4 and 5 fill the agent box together with the partner, so the fiscal code has
            // to stay third. The join leaves out a supplier whose agent is not in Agenti.
            sql = QStringLiteral("SELECT Furnizori.Furnizor AS [Cod Furnizor], Furnizori.[Denumire Furnizor] AS [Denumire Furnizor],"
                                 " Furnizori.[Cod Fiscal], Agenti.Agent, Agenti.[Denumire Agent]"
                                 " FROM Furnizori, Agenti WHERE Furnizori.Agent = Agenti.Agent AND Furnizori.Inactiv = 0"
                                 " AND Furnizori.[Denumire Furnizor] LIKE ? ORDER BY Furnizori.[Denumire Furnizor]");
        } else {
            lista = QStringLiteral("Clienti Incasari");
            // The columns keep the suppliers' positions because one branch in ramuri.cpp handles
            // the picks of both lists.
            sql = QStringLiteral("SELECT Magazine.Magazin AS [Cod Client], Magazine.[Denumire Magazin] AS [Denumire Client],"
                                 " Magazine.[Cod Fiscal], Agenti.Agent, Agenti.[Denumire Agent]"
                                 " FROM Magazine, Agenti WHERE Magazine.Agent = Agenti.Agent AND Magazine.Inactiv = 0"
                                 " AND Magazine.[Denumire Magazin] LIKE ? ORDER BY Magazine.[Denumire Magazin]");
        }
    } else {
        lista = QStringLiteral("Agent");
        sql = QStringLiteral("SELECT Agent, [Denumire Agent] FROM Agenti WHERE [Denumire Agent] LIKE ?"
                             " ORDER BY [Denumire Agent]");
    }
    // The list name decides which registered branch writes the pick into the panel, so it must
    // match the name used in inregistreazaEcranele.
    shell::DeschideCautarea(sql, lista, {tipar});
}

void Pic::txtPI_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    // While another window is open on top, keys are dropped, so a second lookup cannot start over
    // the first.
    if (shell::FereastraExternaDeschisa()) {
        KeyCode = 0;
        return;
    }
    TextBox *caseta = (*txtPI)(Index);
    bool inainte = KeyCode == vbKey::Return || KeyCode == vbKey::Tab || KeyCode == vbKey::Down;
    bool inapoi = KeyCode == vbKey::Up;
    // Right leaves the box only from the end of the text with nothing selected: in "1234" the
    // caret must be at 4. Left likewise needs position 0; otherwise both just move the caret.
    if (KeyCode == vbKey::Right && caseta->SelStart() >= caseta->Text().size() && caseta->SelLength() == 0)
        inainte = true;
    if (KeyCode == vbKey::Left && caseta->SelStart() == 0 && caseta->SelLength() == 0)
        inapoi = true;
    if (inainte) {
        KeyCode = 0;
        // Box 0 is the document number and has no lookup. For the others the focus does not move
        // on by itself: the pick clears DataChanged and sets the next focus. A locked box is
        // simply stepped over.
        if (Index > 0 && caseta->DataChanged() && !caseta->Locked()) {
            deschideCautarea(Index);
            return;
        }
        if (Index < 3)
            (*txtPI)(Index + 1)->SetFocus();
        else
            (*cmbP)(1)->SetFocus();
    } else if (inapoi) {
        // Going back opens no lookup, so an altered name may stay behind in the box;
        // verificaPanoul stops it before the save.
        KeyCode = 0;
        if (Index == 0)
            (*cmbP)(0)->SetFocus();
        else
            (*txtPI)(Index - 1)->SetFocus();
    }
}

void Pic::txtXPI_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    // The code of V is counted from A: 65 + 21 = 86. The test comes before the stepping keys, and
    // only the rate box has it.
    if (Index == 0 && KeyCode == vbKey::A + ('V' - 'A')) {
        // V (with or without Alt) opens the rate picker; its rate goes into this box through
        // the main window's handler, which writes the active control's Valoare.
        KeyCode = 0;
        shell::DeschideSelectorulDeCurs((*cmbP)(1)->Text(), (*dtaP)(0)->Value().date());
        return;
    }
    // Unlike in the text boxes, Left and Right step at once, wherever the caret is.
    const bool inainte = KeyCode == vbKey::Return || KeyCode == vbKey::Tab || KeyCode == vbKey::Right ||
                         KeyCode == vbKey::Down;
    const bool inapoi = KeyCode == vbKey::Left || KeyCode == vbKey::Up;
    if (inainte) {
        KeyCode = 0;
        if (Index == 0) {
            // A rate that is not accepted keeps the focus here, since verificaCursul has already
            // set it back.
            if (verificaCursul())
                (*txtXPI)(1)->SetFocus();
        } else if (Index == 1) {
            (*txtXPI)(2)->setValoare((*txtXPI)(1)->Valoare());
            (*cmbP)(2)->SetFocus();
        } else {
            (*cmdPI)(0)->SetFocus();
        }
    } else if (inapoi) {
        KeyCode = 0;
        if (Index == 0)
            (*cmbP)(1)->SetFocus();
        else if (Index == 1)
            (vizibil((*txtXPI)(0)) ? static_cast<QWidget *>((*txtXPI)(0)) : (*cmbP)(1))->setFocus();
        else
            (*cmbP)(2)->SetFocus();
    }
    // This runs for any key in the value box, stepping or not, so returning to the value and
    // pressing a key replaces an initial value entered by hand.
    if (Index == 1)
        (*txtXPI)(2)->setValoare((*txtXPI)(1)->Valoare());
}

// A typed rate more than a tenth above the highest stored rate of the currency is questioned.
bool Pic::verificaCursul()
{
    if (shell::AcceptaCursul(aMdiAlba::instance().Legatura(), (*cmbP)(1)->Text(), (*txtXPI)(0)->Valoare()))
        return true;
    (*txtXPI)(0)->SetFocus();
    return false;
}

// The checks before the lock, in order; the first refusal shows its message and stops.
bool Pic::verificaPanoul()
{
    const DateSesiune &s = ModulSubrutine::Sesiune();
    const QDate data = (*dtaP)(0)->Value().date();
    if (!shell::VerificaDataValidare(aMdiAlba::instance().Legatura(), s.IdSocietate,
                                     treasury::coloanaValidare(tipGrid_), data)) {
        (*dtaP)(0)->SetFocus();
        return false;
    }
    if ((*txtPI)(0)->Text().trimmed().isEmpty()) {
        mesajDate(QStringLiteral("Introduceti un numar de document!!"), QStringLiteral("Nr. document gresit"));
        (*txtPI)(0)->SetFocus();
        return false;
    }
    // Entry 0 is null so that the index of a message equals the index of its box; the loop starts
    // at 1.
    const char *const mesaje[] = {nullptr, "Introduceti o banca/caserie corecta!!", "Introduceti un tert corect!!",
                                  "Introduceti un agent corect!!"};
    for (int i = 1; i <= 3; ++i) {
        TextBox *t = (*txtPI)(i);
        // Text alone is not enough: after a picked name is edited, the Tag still holds the earlier
        // code, and the save would store that code beside the new name.
        if (t->Text().trimmed().isEmpty() || t->DataChanged()) {
            mesajDate(QString::fromLatin1(mesaje[i]), QStringLiteral("Date Gresite"));
            t->SetFocus();
            return false;
        }
    }
    // For ROL this passes through the 1 that cmbP_Change put into the hidden box.
    if ((*txtXPI)(0)->Valoare() < 0.01) {
        mesajDate(QStringLiteral("Introduceti un curs valutar corect!!"), QStringLiteral("Date Gresite"));
        (*txtXPI)(0)->SetFocus();
        return false;
    }
    // Box 1 is the value and box 2 the initial value; zero and negative amounts are refused along
    // with anything under 0.01.
    for (int i = 1; i <= 2; ++i) {
        if ((*txtXPI)(i)->Valoare() < 0.01) {
            mesajDate(QStringLiteral("Introduceti o valoare  corecta!!"), QStringLiteral("Date Gresite"));
            (*txtXPI)(i)->SetFocus();
            return false;
        }
    }
    return true;
}

void Pic::cmdPI_Click(int Index)
{
    if (shell::FereastraExternaDeschisa())
        return;
    // In a view-only window the save button merely closes the panel, unless DoarRepartitii still
    // lets the allocations be changed.
    if (Index == 1 || (DoarVizualizare && !DoarRepartitii)) {
        GolesteCampurile();
        ActiveazaComenzile();
        frmPI->hide();
        return;
    }
    Salveaza();
}

void Pic::Salveaza()
{
    if (!verificaPanoul())
        return;
    aMdiAlba &main = aMdiAlba::instance();
    ContextDocument &ctx = ModulSubrutine::Context();
    // The context has to be set before dinSesiune copies it below. DocumentCurent is written only
    // for a reopened document.
    ctx.InModificare = !cheiePanou_.isEmpty();
    if (ctx.InModificare)
        ctx.DocumentCurent = cheiePanou_;
    const QString tert = (*txtPI)(2)->Tag();
    // The lock is taken on the partner's code, not the name. When it is refused, the panel stays
    // filled and the focus returns to the button for another try.
    if (!ModulSubrutine::BlocheazaTertul(tert)) {
        (*cmdPI)(0)->SetFocus();
        return;
    }
    // The save in ramuri.cpp reads this copy later: its key releases the lock, and inModificare
    // decides between changing the document and numbering a new one.
    document_ = shell::DocumentDeschis::dinSesiune();
    const double valoare = (*txtXPI)(1)->Valoare();
    const double curs = (*txtXPI)(0)->Valoare();
    const QDate data = (*dtaP)(0)->Value().date();
    const int clasa = main.IaECPI();
    std::shared_ptr<platform::components::ListaAlocari> alocari;
    try {
        if (document_.inModificare) {
            const bool plata = treasury::esePlata(tipGrid_);
            // The rows are read by position below, so the column order of both tables matters.
            // Ordering by Id gives the popup a stable row order.
            auto rs = main.Legatura().Execute(
                plata ? QStringLiteral("SELECT * FROM PlatiDefalcate WHERE NrDocumentPlata = ? AND Furnizor = ? ORDER BY Id")
                      : QStringLiteral("SELECT * FROM IncasariDefalcate WHERE NrDocumentIncasare = ? AND Magazin = ? ORDER BY Id"),
                {document_.cheie, tert});
            alocari = std::make_shared<platform::components::ListaAlocari>();
            // A document without allocations gets a single row holding its whole value: for 500 at
            // a rate of 4.5, both the amount and the document value are 500. A new document skips
            // this block and passes a null list.
            if (rs->Eof()) {
                alocari->Adauga(1, QStringLiteral("NEREPARTIZAT"), valoare, curs, valoare, data, clasa, QString());
            } else {
                // By position: the paid document's number, date, class, value, rate, amount.
                for (int poz = 1; !rs->Eof(); rs->MoveNext(), ++poz)
                    alocari->Adauga(poz, rs->Fields(7).Value().toString(), rs->Fields(12).Value().toDouble(),
                                    rs->Fields(11).Value().toDouble(), rs->Fields(10).Value().toDouble(),
                                    QDate::fromString(rs->Fields(8).Value().toString().left(10), Qt::ISODate),
                                    rs->Fields(9).Value().toInt(), QString());
            }
        }
    } catch (const platform::Eroare &e) {
        // The lock taken above never outlives a failure here.
        ModulSubrutine::ElibereazaDocument(document_.cheie);
        shell::EsecInAsteptare(nullptr, e.Descriere);
        return;
    }
    const QString valuta = (*cmbP)(1)->Text();
    const bool lei = valuta == QLatin1String("ROL");
    const bool plata = treasury::esePlata(tipGrid_);
    QString sql;
    // The order follows the placeholders: partner, year, document key. The functions for foreign
    // currencies take a fourth argument, the currency, which is why it is appended only in that
    // branch.
    QVariantList valori{tert, data.year(), document_.cheie};
    if (lei) {
        sql = plata ? QStringLiteral("SELECT * FROM repRetSup(?, ?, ?) ORDER BY DataIso")
                    : QStringLiteral("SELECT * FROM repRetCust(?, ?, ?) ORDER BY DataIso");
    } else {
        sql = plata ? QStringLiteral("SELECT * FROM PlatiValuta(?, ?, ?, ?) ORDER BY DataIso")
                    : QStringLiteral("SELECT * FROM IncasariValuta(?, ?, ?, ?) ORDER BY DataIso");
        valori << valuta;
    }
    // The popup's list name leads back to salveaza in ramuri.cpp when the allocation finishes. The
    // partner stays locked until that save ends.
    shell::DeschideAlocarea(sql, treasury::listaAlocare(tipGrid_), valuta, alocari, valoare, curs, data, clasa, valori);
}

void Pic::Iesire()
{
    const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Introduceti si alte documente ?"), 32, 4,
                                                    QStringLiteral("Document Nou"), 0, 0);
    // The message can outlast the window, so isLoaded is tested before the controls below are
    // touched.
    GolesteCampurile();
    if (!isLoaded())
        return;
    // On yes, the panel stays open and empty with the list's commands still disabled, ready for
    // the next document.
    if (r == platform::components::CutieMesaj::Da) {
        (*dtaP)(0)->SetFocus();
        return;
    }
    ActiveazaComenzile();
    frmPI->hide();
    // The rows were read before the save, so the list is hidden and detached instead of showing
    // old figures; it has to be filtered again.
    Grid->hide();
    Grid->setDataSource(nullptr);
}

treasury::DocumentPanou Pic::documentPanou() const
{
    treasury::DocumentPanou d;
    d.tipGrid = tipGrid_;
    d.numar = (*txtPI)(0)->Text();
    d.data = (*dtaP)(0)->Value().date();
    d.clasa = aMdiAlba::instance().IaECPI();
    // Codes come from the Tags and names from the texts. A Tag that is not a number would give 0
    // here, while the partner's code stays text.
    d.agent = (*txtPI)(3)->Tag().toInt();
    d.denumireAgent = (*txtPI)(3)->Text();
    d.banca = (*txtPI)(1)->Tag().toInt();
    d.denumireBanca = (*txtPI)(1)->Text();
    d.tert = (*txtPI)(2)->Tag();
    d.denumireTert = (*txtPI)(2)->Text();
    d.valuta = (*cmbP)(1)->Text();
    d.curs = (*txtXPI)(0)->Valoare();
    // The value is in the document's currency; ScrieDocumentul multiplies it by the rate for the
    // header, so 100 at 4.5 is stored as 450 lei.
    d.valoare = (*txtXPI)(1)->Valoare();
    d.valoareInitiala = (*txtXPI)(2)->Valoare();
    d.valutaInitiala = (*cmbP)(2)->Text();
    return d;
}

QWidget *Pic::frameAsteptare() const
{
    return frmAsteapta;
}
