// The header, filled in a fixed keyboard order: partner, agent, depot, the two dates, then the
// series and number that Start reserves. Every value that reaches a statement is bound; a
// filter pattern is the user's text with "/" for any run of characters (shell::TiparFiltru).
#include "tradedocs/facturi.h"

#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/controls/datepicker.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentecomerciale.h"
#include "shell/documentlock.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using namespace tradedocs;

namespace {

using shell::comert::GriInchis;
using shell::comert::CRLF;

}  // namespace

// ---- partner ---------------------------------------------------------------------------------

void Facturi::txtTert_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    // Typed keys are ignored while the shell reports an external window open, so one lookup cannot
    // be started over another; KeyCode is left as it came.
    if (shell::FereastraExternaDeschisa())
        return;
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        cautaTert();
    } else if (KeyCode == vbKey::Escape) {
        // KeyCode is passed by reference: zeroing it marks the Escape as used before the editor
        // closes under the handler.
        KeyCode = 0;
        inchideEditorul();
    }
}

void Facturi::cautaTert()
{
    const ContextDocument &c = ModulSubrutine::Context();
    // A document made from another one holds the partner's code; a new one is looked up by name.
    shell::comert::CautaTert(clasaClient(c.EcCurent), c.InModificare, txtTert->Text());
}

// ---- agent -----------------------------------------------------------------------------------

void Facturi::txtAgent_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (shell::FereastraExternaDeschisa())
        return;
    const ContextDocument &c = ModulSubrutine::Context();
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        // Only an edited agent text goes through the lookup again; an unchanged one lets the
        // keyboard move on with the agent already held.
        if (txtAgent->DataChanged()) {
            cautaAgent();
        } else if (c.InModificare && EsteStorno != 2 && EsteStorno != 3 && !bolAvizTransferat) {
            // A stored document opened for change keeps its depot, dates and number, so the
            // keyboard skips to the first line. A reversal, an order or transferred notes make a
            // new document and still need them. Focus moves before the frame is disabled, since
            // disabling the frame that holds it would make Qt choose the next control itself.
            LiniiFacturi->Foc(1);
            frmAntet->setEnabled(false);
        } else {
            (*cmbDepozit)(0)->SetFocus();
        }
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        // With InModificare set there is no blank header to fall back to, so Escape leaves the
        // editor; otherwise it only starts the header again.
        if (c.InModificare)
            inchideEditorul();
        else
            DocumentNou();
    }
}

void Facturi::cautaAgent() { shell::comert::CautaAgent(txtAgent->Text()); }

// ---- depot -----------------------------------------------------------------------------------

// Escape in the depot or the calendar leaves the header for a new document; Return goes on.
bool Facturi::tastaAntet(int &KeyCode)
{
    // False means there is nothing more to do: either the key is of no interest or DocumentNou has
    // already reset the header, so callers must return at once and not read the controls as if
    // they were still filled.
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        DocumentNou();
        return false;
    }
    return KeyCode == vbKey::Return;
}

void Facturi::cmbDepozit_KeyDown(int Index, int &KeyCode, int Shift)
{
    (void)Shift;
    if (!tastaAntet(KeyCode))
        return;
    // A depot entry carries its number before the first hyphen; a text without one cannot give a
    // depot and stops the header here.
    if (!(*cmbDepozit)(Index)->Text().contains(QLatin1Char('-'))) {
        mesaj(QStringLiteral("Nu exista depozite valide!"), 16, Caption());
        return;
    }
    const QString text = (*cmbDepozit)(0)->Text();
    // The number comes from the first combo even when the key was pressed in the second: "3 -
    // Central" is cut to "3 " and gives 3. quint8 limits it to 0-255. The session takes it too,
    // because the validation check in dataDocumentului reads DepozitCurent from there.
    document_.depozit = quint8(text.left(text.indexOf(QLatin1Char('-'))).trimmed().toInt());
    ModulSubrutine::Context().DepozitCurent = quint8(document_.depozit);
    if (Index == 0 && (*cmbDepozit)(1)->isVisible())
        (*cmbDepozit)(1)->SetFocus();
    else
        Calendar->SetFocus();
}

// ---- dates -----------------------------------------------------------------------------------

void Facturi::Calendar_DateClick(const QDate &data)
{
    (void)data;
    // A click counts as Return on the clicked day; the local variable is needed because the key
    // handler takes its code by reference.
    int k = vbKey::Return;
    Calendar_KeyDown(k, 0);
}

void Facturi::Calendar_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (!tastaAntet(KeyCode))
        return;
    const QDate ales = Calendar->Value();
    // One calendar serves both dates. An empty document date caption means that date is still to
    // be chosen; once it is filled, each further Return sets the payment date until the caption is
    // emptied.
    if (lblDataDocument->Caption().isEmpty())
        dataDocumentului(ales);
    else
        dataPlatii(ales);
}

bool Facturi::dataDocumentului(const QDate &ales)
{
    ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const QString format = QStringLiteral("dd/MM/yyyy");
    // Until this method overwrites it below, DataDocCurent holds the origin's date, or DataZero
    // when there is none, so this test must come first. With an origin of 10 March, 9 March is
    // refused and 10 March passes.
    if (c.DataDocCurent != DataZero && c.DataDocCurent.isValid() && ales < c.DataDocCurent) {
        mesaj(QStringLiteral("Data documentului de transfer nu poate fi mai mica decit cea a documentului de provenienta !") +
                  CRLF + QStringLiteral("Alegeti alta data !"),
              48, QStringLiteral("DATA GRESITA"));
        Calendar->SetFocus();
        return false;
    }
    // The depot's last validation of this side; a depot never validated (or none chosen yet)
    // allows any date.
    const QDate validare = shell::comert::DataUltimeiValidari(clasaClient(ec), c.DepozitCurent);
    // The validated day itself is closed too: after a validation on 31 May the first accepted date
    // is 1 June.
    if (ales <= validare) {
        mesaj(shell::comert::MesajUltimaValidare(validare, ales), 48, QStringLiteral("DATA GRESITA"));
        Calendar->SetFocus();
        return false;
    }
    // Filling this caption is also what turns the calendar over to the payment date.
    lblDataDocument->setCaption(ales.toString(format));
    c.DataDocCurent = ales;
    document_.data = ales;
    lblDataDocument->setBackColor(0);
    ShDataD->setBackColor(0);
    lblDataPlata->setBackColor(GriInchis);
    ShDataF->setBackColor(GriInchis);

    // What follows only proposes a payment date by moving the calendar; it is stored when the user
    // confirms it. The calendar's last day caps the proposals counted in days.
    const QDate ultima = Calendar->MaxDate();
    switch (ec) {
    case 9: case 11: case 59: case 61: case 72: case 74: case 75: case 82: case 84: case 85: {
        // A term that is no number counts 0 days.
        bool ok = false;
        // The partner box's Tag holds the payment term in days: a term of 30 on 15 May proposes 14
        // June.
        const int termen = txtTert->Tag().trimmed().toInt(&ok);
        Calendar->setValue(std::min(ales.addDays(ok ? termen : 0), ultima));
        break;
    }
    case 5: case 7: case 55: case 57:
        Calendar->setValue(std::min(ales.addDays(3), ultima));
        break;
    case 70: case 71: case 80: case 81: {
        // Day 31 of the month, a short month running over into the next one.
        const QDate propus = QDate(ModulSubrutine::Sesiune().AnLucru, ales.month(), 1).addDays(30);
        // April gives 1 May and a 31-day month its last day. The year is the session's working
        // year, not that of the chosen day, so the result can fall outside the calendar; the
        // calendar then stays on the document date.
        if (propus >= Calendar->MinDate() && propus <= ultima)
            Calendar->setValue(propus);
        break;
    }
    default:
        break;
    }
    return true;
}

void Facturi::dataPlatii(const QDate &ales)
{
    ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    // Payment on the document's own day is accepted.
    if (ales < c.DataDocCurent) {
        mesaj(QStringLiteral("Data Platii  nu poate fi mai mica decit cea a documentului !") + CRLF +
                  QStringLiteral("Alegeti alta data !"),
              48, QStringLiteral("Filtrare Gresita"));
        Calendar->SetFocus();
        return;
    }
    lblDataPlata->setCaption(ales.toString(QStringLiteral("dd/MM/yyyy")));
    c.DataPlatiiCurenta = ales;
    document_.dataPlatii = ales;
    lblDataPlata->setBackColor(0);
    ShDataF->setBackColor(0);
    // Keeps the transport date inside the picker's range; std::clamp needs MinDate not to be after
    // MaxDate.
    auto puneDataInv = [this](const QDate &d) {
        DataInv->setValue(std::clamp(d, DataInv->MinDate(), DataInv->MaxDate()));
    };
    if (ec == 74 || ec == 84) {
        puneDataInv(c.DataDocCurent);
        // The date is read back because the clamp may have moved it. Instalments are counted by
        // calendar month, both ends included and days ignored: 15 January to 10 March gives 3 - 1
        // + 1 = 3.
        const QDate d = DataInv->Value().date();
        const int luni = (ales.year() * 12 + ales.month()) - (d.year() * 12 + d.month());
        (*txt)(1)->setText(QString::number(luni + 1));
    } else if (ec == 75 || ec == 85) {
        puneDataInv(c.DataDocCurent);
        (*txt)(1)->setText(QStringLiteral("1"));
    } else {
        // Here the field holds the days from document to payment: 1 May to 31 May gives 30, and
        // the same day gives 0.
        puneDataInv(ales);
        (*txt)(1)->setText(QString::number(c.DataDocCurent.daysTo(ales)));
    }
    if (txtSerie->isVisible())
        txtSerie->SetFocus();
    else
        txtDocument->SetFocus();
}

// The transport frame's date: the first instalment, or the start of an advance income or
// expense.
void Facturi::DataInv_Validate(bool &Cancel)
{
    const ContextDocument &c = ModulSubrutine::Context();
    const int ec = c.EcCurent;
    const QDate d = DataInv->Value().date();
    if (ec == 74 || ec == 84) {
        const QDate p = c.DataPlatiiCurenta;
        // The first instalment must lie between the document date and the payment date, both
        // included. The count below is rewritten even for a refused date, so it follows what the
        // picker shows.
        if (d > p || d < c.DataDocCurent) {
            mesaj(QStringLiteral("Data Invalida!!"), 16, Caption());
            Cancel = true;
        }
        (*txt)(1)->setText(QString::number((p.year() * 12 + p.month()) - (d.year() * 12 + d.month()) + 1));
    } else if (avans(ec)) {
        // A count that is no number counts 0.
        const int n = (*txt)(1)->Text().trimmed().toInt();
        // The start may not precede the document, and at least one period is required; an empty
        // count reads as 0 and is refused.
        if (c.DataDocCurent > d || n <= 0) {
            mesaj(QStringLiteral("Nr De Exercitii Invalid!!"), 16, Caption());
            Cancel = true;
        }
    }
}

// ---- series and number -----------------------------------------------------------------------

void Facturi::txtSerie_KeyPress(int &KeyAscii)
{
    shell::comert::RefuzaInNumar(KeyAscii);
}

void Facturi::txtSerie_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        // Focus is set explicitly below, so the key is consumed first; a Tab left in place could
        // move it once more.
        KeyCode = 0;
        if (shell::comert::NumarRezervat(txtSerie->Text())) {
            mesaj(QStringLiteral("Documentul nu poate contine seria specificata !"), 16, Caption());
            txtSerie->SetFocus();
        } else {
            txtDocument->SetFocus();
        }
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        DocumentNou();
    }
}

void Facturi::txtDocument_KeyPress(int &KeyAscii)
{
    if (clasaClient(ModulSubrutine::Context().EcCurent)) {
        // On the client side this box holds a filter over series descriptions, while a supplier's
        // number takes digits only. Codes under 32, such as Backspace, pass so the text can be
        // edited.
        shell::comert::RefuzaInNumar(KeyAscii);
    } else if (KeyAscii >= 32 && (KeyAscii < '0' || KeyAscii > '9')) {
        KeyAscii = 0;
    }
}

void Facturi::txtDocument_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (shell::FereastraExternaDeschisa())
        return;
    const int ec = ModulSubrutine::Context().EcCurent;
    if (KeyCode == vbKey::Left && txtDocument->cursorPosition() == 0 && txtSerie->isVisible()) {
        txtSerie->SetFocus();
        return;
    }
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        DocumentNou();
        return;
    }
    // Tab reserves nothing: only Return goes on to the series list or to Start.
    if (KeyCode != vbKey::Return)
        return;
    if (clasaClient(ec)) {
        // Among the client classes, 9-12 and 72-76 use the "F" series; the rest, 5-8, 70 and 71,
        // use "A".
        const bool factura = (ec >= 9 && ec <= 12) || (ec >= 72 && ec <= 76);
        // A used-up series, whose current number equals its last, is left out. The NULL test keeps
        // a series not yet started, since comparing NULL with <> is never true in SQL.
        QString sql = QStringLiteral("SELECT SeriiDocumente.Descriere, SeriiDocumente.Serie,"
                                     " SeriiDocumente.CurrentDoc AS [Document in curs],"
                                     " SeriiDocumente.LastDoc AS [Ultimul document], SeriiDocumente.DataDoc,"
                                     " SeriiDocumente.TipHartie, SeriiDocumente.IdSerie"
                                     " FROM SeriiDocumente INNER JOIN SeriiDocumente AS T ON SeriiDocumente.IdSerie = T.IdSerie"
                                     " WHERE (SeriiDocumente.Tip = ?)"
                                     " AND ((SeriiDocumente.CurrentDoc IS NULL) OR (SeriiDocumente.CurrentDoc <> T.LastDoc))");
        // Values are bound by position, so the type must stay ahead of the pattern appended below.
        QVariantList valori{factura ? QStringLiteral("F") : QStringLiteral("A")};
        if (!txtDocument->Text().trimmed().isEmpty()) {
            sql += QStringLiteral(" AND (SeriiDocumente.Descriere LIKE ?)");
            // The pattern has to match the whole description: "FAC/" becomes "FAC%" and finds
            // those beginning with FAC.
            valori << QString(txtDocument->Text()).replace(QLatin1Char('/'), QLatin1Char('%'));
        }
        sql += QStringLiteral(" ORDER BY SeriiDocumente.Descriere");
        // The client number is not reserved here; the picked row comes back through SerieAleasa.
        shell::DeschideCautarea(sql, QStringLiteral("Documente de iesire"), valori);
        return;
    }
    if (txtSerie->Text().trimmed().isEmpty()) {
        txtSerie->SetFocus();
        return;
    }
    if (txtDocument->Text().trimmed().isEmpty())
        return;
    rezervaNumarFurnizor();
}

// A supplier's own series and number, reserved and locked by Start; a document made from
// another one then takes its origin's lines.
void Facturi::rezervaNumarFurnizor()
{
    ContextDocument &c = ModulSubrutine::Context();
    // The grid is emptied before Start is asked, so lines of an earlier attempt cannot mix with
    // those taken from the origin.
    StergeLinii();
    // Start is not given the number as an argument but finds it in the session, so this must
    // precede pornesteDocumentul. Series "AB" and number "123" make "AB 123".
    c.DocumentCurent = txtSerie->Text() + QLatin1Char(' ') + txtDocument->Text();
    // Operation 6 is used only for a document made from another with EsteStorno 1; a reversal or
    // an order stays on 5 but still sends its origin's key.
    int operatiune = 5;
    QString transferat;
    if (c.InModificare) {
        // The note, the order or the document reversed, checked by Start with the number.
        if (EsteStorno == 1)
            operatiune = 6;
        transferat = DinAviz;
    }
    const int r = pornesteDocumentul(operatiune, 0, transferat, 0);
    if (origineRefuzata(r))
        return;
    // Only 0 means the number is held. Answers 1 and 5 keep the typed text for correction, 6
    // clears series and number, and any other leaves the header as it stands.
    if (r == 1 || r == 5) {
        txtDocument->SetFocus();
        return;
    }
    if (r == 6) {
        txtSerie->setText(QString());
        txtDocument->setText(QString());
        txtSerie->SetFocus();
        return;
    }
    if (r != 0)
        return;
    documentRezervat();
    // The editor may have been unloaded during the call above, and its controls are valid only
    // while it is loaded.
    if (isLoaded())
        IncepeLiniile(200);
}

int Facturi::pornesteDocumentul(int operatiune, int IdTop, const QString &transferat, int catreDep)
{
    // Depot, dates and number are not among these arguments and must already be in the session. An
    // agent Tag that is no number goes as 0.
    return ModulSubrutine::IncepeDocument({.Operatiune = operatiune, .IdTop = IdTop, .Client = txtTert->Text(),
        .DenumireClient = txtClient->Caption(), .Agent = txtAgent->Tag().toInt(), .DenumireAgent = txtAgent->Text(),
        .DebitMaxim = txtCredit->Valoare(),
        // An order goes with its value as the list read it: Start refuses one changed since.
        .SoldTotal = !transferat.isEmpty() && EsteStorno == 3 ? ValoareOrigine : 0.0, .DocTransferat = transferat,
        .CatreDep = catreDep});
}

void Facturi::documentRezervat()
{
    // Start took the header as the session holds it and gave the key: from here on the
    // document is the editor's own.
    PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
    // Set before any line is loaded, so that leaving during the load already finds DocumentPornit
    // true and the number treated as held.
    documentPornit_ = true;
    if (!ModulSubrutine::Context().InModificare)
        DocumentGol();
    else
        PreiaLiniileOriginii();
}
