// The header, in a fixed keyboard order: partner, agent, currency, rate, the two dates, the depot
// and the number, which Start reserves and locks. The lookups, the depot's validation date and
// its refusal are the twins' shared code (shell/documentecomerciale.h); every value is bound.
#include "currencydocs/furnizoriefacturi.h"

#include "platform/components/componentfactory.h"
#include "shell/selectorcotatie.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/monthview.h"
#include "platform/controls/shape.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentecomerciale.h"
#include "shell/modulsubrutine.h"

#include <algorithm>
#include <cmath>

using namespace platform::controls;
namespace vbKey = platform::forms::vbKey;
using namespace currencydocs;

namespace {

using shell::comert::GriInchis;
using shell::comert::CRLF;

}  // namespace

// Escape after the partner: what was entered goes, the partner is asked again on a header that
// looks as it did when the editor opened (first currency and depot, the calendar on the working
// date, the net value without the currency given up).
void FurnizoriEFacturi::reseteazaAntetul()
{
    ContextDocument &c = ModulSubrutine::Context();
    const DateSesiune &s = ModulSubrutine::Sesiune();
    ModulSubrutine::GolesteDocumentul();
    c.InModificare = false;
    document_ = {};
    document_.clasa = c.EcCurent;
    txtTert->setText(QString());
    txtTert->setTag(QStringLiteral("0"));
    txtClient->setCaption(QString());
    txtAgent->setText(QString());
    txtAgent->setTag(QString());
    txtCredit->setValoare(0);
    txtX->setValoare(0);
    for (Label *l : {lblDataDocument.data(), lblDataPlata.data()}) {
        l->setCaption(QString());
        l->setBackColor(0);
    }
    ShDataD->setBackColor(0);
    ShDataF->setBackColor(0);
    txtDocument->setText(QString());
    cmbDepozit->setListIndex(0);
    if (cmbValuta->ListCount() > 0)
        cmbValuta->setListIndex(0);
    if (s.DataLucru.isValid())
        Calendar->setValue(std::clamp(s.DataLucru, Calendar->MinDate(), Calendar->MaxDate()));
    txtVAlNet->setFormatare(QString());
    txtVAlNet->setValoare(0);
    Lp = QStringLiteral("LP");
    txtTert->SetFocus();
}

// Escape in the header: a stored document is left, a new one asks for its partner again.
void FurnizoriEFacturi::renuntaLaAntet()
{
    if (ModulSubrutine::Context().InModificare)
        inchideEditorul();
    else
        reseteazaAntetul();
}

// ---- partner and agent -----------------------------------------------------------------------

void FurnizoriEFacturi::txtTert_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (shell::FereastraExternaDeschisa())
        return;
    const ContextDocument &c = ModulSubrutine::Context();
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        KeyCode = 0;
        shell::comert::CautaTert(clasaClientValuta(c.EcCurent), c.InModificare, txtTert->Text());
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        inchideEditorul();
    }
}

void FurnizoriEFacturi::txtAgent_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (shell::FereastraExternaDeschisa())
        return;
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        KeyCode = 0;
        if (txtAgent->DataChanged())
            shell::comert::CautaAgent(txtAgent->Text());
        else
            cmbValuta->SetFocus();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        renuntaLaAntet();
    }
}

// ---- currency and rate -----------------------------------------------------------------------

void FurnizoriEFacturi::cmbValuta_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (KeyCode == vbKey::Tab || KeyCode == vbKey::Return) {
        KeyCode = 0;
        txtX->SetFocus();
    } else if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        renuntaLaAntet();
    }
}

// The rate is positive and, unless the user agrees, not above the largest rate ever stored for
// the currency plus a tenth (that maximum rounded to a whole number, halves to even).
bool FurnizoriEFacturi::cursAcceptat()
{
    const double curs = txtX->Valoare();
    const QString titlu = QStringLiteral("Rata Curs Valutar Gresit");
    if (!(curs > 0)) {
        mesaj(QStringLiteral("Valoarea cursului trebuie sa fie mai mare ca zero!"), 16, titlu);
        return false;
    }
    // The column is named in the statement only once it is found among the table's currencies.
    const QString valuta = cmbValuta->Text();
    bool gasita = false;
    for (int i = 0; i < cmbValuta->ListCount(); ++i)
        gasita = gasita || cmbValuta->List(i) == valuta;
    double maxim = 0;
    if (gasita) {
        auto rs = aMdiAlba::instance().Legatura().Execute(
            QStringLiteral("SELECT coalesce(max([%1]), 0) FROM [Curs Valutar]").arg(valuta));
        maxim = std::nearbyint(rs->Fields(0).Value().toDouble());
        rs->Close();
    }
    if (maxim > 0 && curs > maxim + maxim / 10) {
        if (mesaj(QStringLiteral("Valoarea cursului este cu 10% mai mare decat cursul din tablela de curs!") + CRLF +
                      QStringLiteral("Sunteri de acord cu acest lucru ?"),
                  16, titlu, 4) != 6)
            return false;
    }
    return true;
}

void FurnizoriEFacturi::txtX_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    const ContextDocument &c = ModulSubrutine::Context();
    aMdiAlba &main = aMdiAlba::instance();
    if (KeyCode == 'V') {
        // The rate picker: its rate goes into this box through the main window's handler.
        KeyCode = 0;
        auto &fabrica = platform::components::ComponentFactory::instance();
        if (!fabrica.has(QStringLiteral("SelectorCotatie")))
            return;
        auto *picker = fabrica.create<shell::SelectorCotatie>(QStringLiteral("SelectorCotatie"));
        main.curS = picker;
        connect(picker, &shell::SelectorCotatie::IesireCuCurs, &main, &aMdiAlba::curS_IesireCuCurs);
        connect(picker, &shell::SelectorCotatie::FaUnload, &main, &aMdiAlba::curS_FaUnload);
        main.setEnabled(false);
        picker->Deschide(main.Legatura(), cmbValuta->Text(), ModulSubrutine::Sesiune().DataLucru);
        return;
    }
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        if (c.InModificare)
            inchideEditorul();
        else
            reseteazaAntetul();
        return;
    }
    if (KeyCode != vbKey::Return && KeyCode != vbKey::Tab && KeyCode != vbKey::Right)
        return;
    if (!cursAcceptat()) {
        txtX->SetFocus();
        return;
    }
    KeyCode = 0;
    txtVAlNet->setFormatare(cmbValuta->Text());
    lblDataDocument->setBackColor(GriInchis);
    ShDataD->setBackColor(GriInchis);
    if (c.InModificare) {
        // A stored document keeps its dates, depot and number.
        lblDataDocument->setBackColor(0);
        ShDataD->setBackColor(0);
        LiniiFacturi->Foc(0);
    } else {
        Calendar->SetFocus();
    }
}

// Escape gives the header up; Return or Tab is taken (true) and moves on; any other key is left.
bool FurnizoriEFacturi::tastaPas(int &KeyCode)
{
    if (KeyCode == vbKey::Escape) {
        KeyCode = 0;
        reseteazaAntetul();
        return false;
    }
    if (KeyCode != vbKey::Return && KeyCode != vbKey::Tab)
        return false;
    KeyCode = 0;
    return true;
}

// ---- dates -----------------------------------------------------------------------------------

void FurnizoriEFacturi::Calendar_DateClick(const QDate &data)
{
    (void)data;
    int k = vbKey::Return;
    Calendar_KeyDown(k, 0);
}

void FurnizoriEFacturi::Calendar_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    ContextDocument &c = ModulSubrutine::Context();
    if (!tastaPas(KeyCode))
        return;
    const QDate ales = Calendar->Value();
    const QString format = QStringLiteral("dd/MM/yyyy");
    if (lblDataDocument->Caption().isEmpty()) {
        lblDataDocument->setCaption(ales.toString(format));
        c.DataDocCurent = ales;
        DataInv->setMinDate(std::min(ales, DataInv->MaxDate()));
        DataInv->setValue(QDateTime(std::clamp(ales, DataInv->MinDate(), DataInv->MaxDate()), QTime()));
        DataInv->setDataChanged(false);
        lblDataDocument->setBackColor(0);
        ShDataD->setBackColor(0);
        lblDataPlata->setBackColor(GriInchis);
        ShDataF->setBackColor(GriInchis);
        // The payment date proposed: the partner's term, at most the calendar's last day. A term
        // that is no number counts 0 days.
        bool ok = false;
        const int termen = txtTert->Tag().trimmed().toInt(&ok);
        Calendar->setValue(std::min(ales.addDays(ok ? termen : 0), Calendar->MaxDate()));
        return;
    }
    if (ales < c.DataDocCurent) {
        mesaj(QStringLiteral("Data invalida !"), 16, Caption());
        return;
    }
    lblDataPlata->setCaption(ales.toString(format));
    c.DataPlatiiCurenta = ales;
    lblDataPlata->setBackColor(0);
    ShDataF->setBackColor(0);
    cmbDepozit->SetFocus();
}

// ---- depot -----------------------------------------------------------------------------------

void FurnizoriEFacturi::cmbDepozit_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    ContextDocument &c = ModulSubrutine::Context();
    if (!tastaPas(KeyCode))
        return;
    const QString text = cmbDepozit->Text();
    if (!text.contains(QLatin1Char('-'))) {
        mesaj(QStringLiteral("Nu exista depozite valide!"), 16, Caption());
        return;
    }
    c.DepozitCurent = quint8(text.left(text.indexOf(QLatin1Char('-'))).trimmed().toInt());
    const QDate validare = shell::comert::DataUltimeiValidari(clasaClientValuta(c.EcCurent), c.DepozitCurent);
    if (validare >= c.DataDocCurent) {
        mesaj(shell::comert::MesajUltimaValidare(validare, c.DataDocCurent), 48, QStringLiteral("DATA GRESITA"));
        // Both dates are chosen again.
        c.DataDocCurent = DataZero;
        c.DataPlatiiCurenta = DataZero;
        lblDataDocument->setCaption(QString());
        lblDataPlata->setCaption(QString());
        lblDataDocument->setBackColor(GriInchis);
        ShDataD->setBackColor(GriInchis);
        Calendar->SetFocus();
        return;
    }
    txtDocument->SetFocus();
}

// ---- number ----------------------------------------------------------------------------------

void FurnizoriEFacturi::txtDocument_KeyDown(int &KeyCode, int Shift)
{
    (void)Shift;
    if (shell::FereastraExternaDeschisa())
        return;
    const int ec = ModulSubrutine::Context().EcCurent;
    if (!tastaPas(KeyCode))
        return;
    if (clasaFurnizorValuta(ec)) {
        if (txtDocument->Text().trimmed().isEmpty() || shell::comert::NumarRezervat(txtDocument->Text())) {
            mesaj(QStringLiteral("Serie sau numar invalide!"), 16, Caption());
            return;
        }
        rezervaNumarFurnizor();
        return;
    }
    // Client side: the text filters the invoice series not used up and not bound to a cash desk.
    QString sql = QStringLiteral("SELECT s.Descriere, s.Serie, s.CurrentDoc AS [Document in curs],"
                                 " s.LastDoc AS [Ultimul document], s.DataDoc, s.TipHartie, s.IdSerie"
                                 " FROM SeriiDocumente s WHERE (s.Tip = 'F')"
                                 " AND ((s.CurrentDoc IS NULL) OR (s.CurrentDoc <> s.LastDoc)) AND coalesce(s.Casierie, 0) = 0");
    QVariantList valori;
    if (!txtDocument->Text().trimmed().isEmpty()) {
        sql += QStringLiteral(" AND (s.Descriere LIKE ?)");
        valori << QString(txtDocument->Text()).replace(QLatin1Char('/'), QLatin1Char('%'));
    }
    sql += QStringLiteral(" ORDER BY s.Descriere");
    shell::DeschideCautarea(sql, QStringLiteral("Documente de iesire"), valori);
}

// The first empty line of a numbered document, the header closed for good.
void FurnizoriEFacturi::primaLinie(int nrLinii)
{
    documentPornit_ = true;
    LiniiFacturi->setNrLiniiDoc(nrLinii);
    LiniiFacturi->PuneLinie(QString(), QString(), 0, 0, 0, 0, 0, 100, true);
    LiniiFacturi->LiniiDocument()->setModificat(false);
    LiniiFacturi->Foc(0);
    frmAntet->setEnabled(false);
}

void FurnizoriEFacturi::rezervaNumarFurnizor()
{
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent = txtDocument->Text().trimmed();
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = 9, .Client = txtTert->Text(),
        .DenumireClient = txtClient->Caption(), .Agent = txtAgent->Tag().toInt(), .DenumireAgent = txtAgent->Text(),
        .DebitMaxim = txtCredit->Valoare(), .TipV = cmbValuta->Text(), .CursV = txtX->Valoare()});
    if (r == 0) {
        primaLinie(200);
        c.DocumentCurent = txtDocument->Text().trimmed();
        // Start took the header as the session holds it: from here on the document is the
        // editor's own.
        PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
        return;
    }
    if (r == 6)
        txtDocument->setText(QString());
    txtDocument->SetFocus();
}

void FurnizoriEFacturi::SerieAleasa(int IdTop, const QString &TipHartie)
{
    ContextDocument &c = ModulSubrutine::Context();
    if (c.InModificare)
        return;
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = 4, .IdTop = IdTop, .Client = txtTert->Text(),
        .DenumireClient = txtClient->Caption(), .Agent = txtAgent->Tag().toInt(), .DenumireAgent = txtAgent->Text(),
        .DebitMaxim = txtCredit->Valoare(), .TipV = cmbValuta->Text(), .CursV = txtX->Valoare()});
    if (r == 0) {
        primaLinie(TipHartie == QLatin1String("A4") ? 200 : 6);
        PreiaDocumentul(shell::DocumentDeschis::dinSesiune());
        txtDocument->setText(document_.cheie);
        txtVAlNet->setValoare(0);
    } else {
        shell::comert::NumarSerieRefuzat(r, *txtDocument, *lblDataDocument, *lblDataPlata, *Calendar);
    }
}
