/*
 * Shows, checks and saves the card of a business partner, client or supplier, on two pages inside
 * the shared card frame. TipForma picks the kind and nume() turns it into the table, column and
 * list names the statements are built from, so it must be set before the form loads. The
 * constructor connects key handlers, construireCampuri builds the boxes, and Form_Load fills in
 * the captions that depend on the kind. A stored partner is read again by the code in rsNavigare's
 * current row. The DataChanged mark drives the lookups: an edit sets it, a load clears it, and
 * Enter on a marked lookup opens its popup.
 */
#include "masterdata/terti.h"

#include "masterdata/interogarelista.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/keycodes.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"

#include <optional>

using platform::controls::CasetaSuma;
using platform::controls::CheckBox;
using platform::controls::Label;
using platform::controls::TextBox;
namespace vbKey = platform::forms::vbKey;

// The six names that differ between clients and suppliers, and the lists they look up.
struct Terti::Nume {
    // These names go into the statements as identifiers and must match the database spelling.
    // `tip` and `categorie` each name both a column of the partner table and the lookup table
    // behind it, as cautare() uses them.
    const char *tabel, *cod, *denumire, *adresa, *tip, *categorie, *sold;
    // Popup titles handed to deschideCautarea; they do not enter the SQL.
    const char *listaTip, *listaCategorie;
};

// The two sets are static, so the returned reference stays valid after the call. TipForma is read
// on each call; 0 gives the client names and every other value the supplier names.
const Terti::Nume &Terti::nume() const
{
    static const Nume client{"Magazine", "Magazin", "Denumire Magazin", "Adresa Livrare", "Tip Client",
                             "Categorie Client", "Credit", "Tipuri de clienti", "Categorii de clienti"};
    static const Nume furnizor{"Furnizori", "Furnizor", "Denumire Furnizor", "Adresa Incarcare", "Tip Furnizor",
                               "Categorie Furnizor", "Debit", "Tipuri de furnizori", "Categorii de furnizori"};
    return TipForma == 0 ? client : furnizor;
}

// The arrays are still empty when their handlers are connected here; the boxes join them in
// construireCampuri. The handlers may therefore run while the form is only partly built.
Terti::Terti() : FisaMasterData(QStringLiteral("Terti"))
{
    setCaption(QStringLiteral("Terti"));
    txt = new platform::forms::ControlArray<TextBox>(QStringLiteral("txt"), this);
    txtX = new platform::forms::ControlArray<CasetaSuma>(QStringLiteral("txtX"), this);
    z = new platform::forms::ControlArray<Label>(QStringLiteral("z"), this);

    // Lookups first: Enter in an unconfirmed lookup field opens its popup instead of moving on.
    txt->connectEach(&TextBox::KeyDown, [this](int i, int &k, int s) {
        // An edited type (14), category (15), price list (18, 21) or agent (19) counts only once
        // picked, so Enter is consumed and the lookup opens. With the mark cleared, Enter falls
        // through to the normal field flow.
        if (k == vbKey::Return && (i == 14 || i == 15 || i == 18 || i == 19 || i == 21) && (*txt)(i)->DataChanged()) {
            k = 0;
            cautare(i);
            return;
        }
        // The name moves on to the page that is shown.
        auto *t = (*txt)(i);
        // Keys that mean "next field": Enter, Down, Tab without Shift, and Right only when the
        // caret stands after the last character, so that Right still moves inside the text.
        const bool inainte = k == vbKey::Return || k == vbKey::Down || (k == vbKey::Tab && !(s & platform::forms::ShiftMask)) ||
                             (k == vbKey::Right && t->SelStart() == t->Text().size());
        // The name box sits above both pages and is followed by field 1 in ordineCampuri, which
        // lies on page 1. While page 2 is shown the focus goes to 14, the first field there, so
        // the page does not turn back.
        if (i == 0 && inainte && paginaAratata() == 2) {
            k = 0;
            (*txt)(14)->setFocus();
        }
    });
    // Codes below 32 are let through so that control keys such as Backspace (8) keep working in
    // the agent box; setting `a` to 0 drops the character.
    txt->connectEach(&TextBox::KeyPress, [this](int i, int &a) {
        if (i == 19 && a >= 32 && (a < '0' || a > '9'))
            a = 0;   // the agent code is a number
    });
    // Every edit marks its box as unconfirmed, which is why code that fills the boxes itself has
    // to clear the mark afterwards.
    txt->connectEach(&TextBox::Change, [this](int i) {
        (*txt)(i)->setDataChanged(true);
        // The agent's name belongs to the code that was picked, so it is blanked as soon as the
        // code changes. The exists() test is needed because box 19 is created before label 28.
        if (i == 19 && z->exists(28))
            (*z)(28)->setCaption(QString());
    });
    // Leaving a financial box runs its check (the frame's field flow).
    txtX->connectEach(&CasetaSuma::KeyDown, [this](int i, int &k, int s) { pasCamp((*txtX)(i), k, s); });
}

// Builds the controls of the header and of both pages. Captions that differ between clients and
// suppliers are left empty here and set in Form_Load. The box indexes are fixed: loading, saving,
// validation and focus order all address the fields by them.
void Terti::construireCampuri(QWidget *host)
{
    auto eticheta = [](const QString &text, QWidget *parinte, double stanga, double sus, double latime = 1800) {
        auto *l = new Label(text, parinte);
        l->setForeColor(0x00FF00);
        l->Move(stanga, sus, latime, 255);
        return l;
    };
    auto caseta = [this](int i, QWidget *parinte, double stanga, double sus, int maxim, double latime = 2600) {
        auto *t = txt->add(i, new TextBox(parinte));
        t->setMaxLength(maxim);
        t->Move(stanga, sus, latime, 315);
        return t;
    };
    // The header controls live in fraSus, outside both page frames, so code and name stay in view
    // when the page turns.
    l_Cod = eticheta(QString(), fraSus, 120, 150);
    txtCodProdus = new TextBox(fraSus);
    txtCodProdus->setObjectName(QStringLiteral("txtCodProdus"));
    // The code travels in the document procedures' 12-character parameters.
    txtCodProdus->setMaxLength(12);
    txtCodProdus->Move(1900, 120, 1800, 315);
    l_Denumire = eticheta(QString(), fraSus, 3900, 150);
    caseta(0, fraSus, 5700, 120, 50, 3300);

    // Each page groups its fields in frames; a frame's rows start under its caption.
    auto sus = [](int rand) { return 280.0 + rand * 380; };
    // The frame positions follow from this height plus a gap of 60. Three rows give 340 + 3 * 380
    // = 1480, so a frame at 60 ends at 1540 and the next starts at 1600. Two rows give 1100, hence
    // 60, 1220, 2380 and 3540 on page 2. A changed row count means moving the frames below it.
    auto inaltime = [](int randuri) { return 340.0 + randuri * 380; };

    // Page 1: the partner's identity, its authorisations, how to reach it, its addresses.
    auto *identitate = grupCampuri(fraInfGenerale, QString(), 60, 60, 9080, inaltime(3));
    auto *autorizatii = grupCampuri(fraInfGenerale, QStringLiteral("Autorizatii"), 60, 1600, 9080, inaltime(3));
    auto *contact = grupCampuri(fraInfGenerale, QStringLiteral("Posibilitati de Contactare"), 60, 3140, 9080, inaltime(3));
    auto *adrese = grupCampuri(fraInfGenerale, QStringLiteral("Adrese"), 60, 4680, 9080, inaltime(2));
    eticheta(QStringLiteral("Din Data:"), identitate, 120, sus(0) + 30);
    // Label 31 shows the partner's start date. It is a label and not a box because the card only
    // displays the date: the insert sets it and the update leaves it alone.
    z->add(31, eticheta(QString(), identitate, 1920, sus(0) + 30));
    // Runs parallel to `locuri`: entry i - 1 of each describes field i, so both must be changed
    // together. Judet is field 10 and Oras field 11, the reverse of their order in the statements.
    const char *p1[] = {"Nr. Imatriculare:", "Cod Fiscal:", "Cafea:", "Alcool:", "Tigari:", "Persoana:", "Telefon:",
                        "Telex/Fax:", "Sector:", "Judet:", "Oras:", "Livrare:", "Facturare:"};
    struct Loc {
        platform::controls::Frame *cadru;
        int rand;
        double coloana;
    };
    const Loc locuri[] = {{identitate, 1, 120}, {identitate, 2, 120}, {autorizatii, 0, 120}, {autorizatii, 1, 120},
                          {autorizatii, 2, 120}, {contact, 0, 120},    {contact, 1, 120},     {contact, 2, 120},
                          {contact, 0, 4600},    {contact, 1, 4600},    {contact, 2, 4600},    {adrese, 0, 120},
                          {adrese, 1, 120}};
    // Field 9, for instance, takes entry 8: caption "Sector:" in the contact frame, row 0, column
    // 4600, with its box at 4600 + 1800 = 6400. The two addresses (12 and 13) may hold 50
    // characters, the other fields 30.
    for (int i = 1; i <= 13; ++i) {
        const Loc &l = locuri[i - 1];
        eticheta(QString::fromLatin1(p1[i - 1]), l.cadru, l.coloana, sus(l.rand) + 30);
        caseta(i, l.cadru, l.coloana + 1800, sus(l.rand), i >= 12 ? 50 : 30);
    }

    // Page 2: groupings, bank, agent and the inactive mark on the left; the financial terms on the right.
    fraGruparari = new platform::controls::Frame(host);
    fraGruparari->setObjectName(QStringLiteral("fraGruparari"));
    // Page 2 lies exactly over page 1, so ArataPagina turns the page just by showing one frame and
    // hiding the other.
    fraGruparari->Move(fraInfGenerale->Left(), fraInfGenerale->Top(), fraInfGenerale->Width(), fraInfGenerale->Height());
    auto *grupari = grupCampuri(fraGruparari, QStringLiteral("Grupari Terti"), 60, 60, 4400, inaltime(2));
    auto *banca = grupCampuri(fraGruparari, QStringLiteral("Banca"), 60, 1220, 4400, inaltime(2));
    auto *agent = grupCampuri(fraGruparari, QStringLiteral("Agent"), 60, 2380, 4400, inaltime(2));
    auto *altele = grupCampuri(fraGruparari, QString(), 60, 3540, 4400, inaltime(2));
    auto *financiare = grupCampuri(fraGruparari, QStringLiteral("Detalii Financiare"), 4520, 60, 4620, inaltime(5));
    l_Tip = eticheta(QString(), grupari, 120, sus(0) + 30, 1700);
    caseta(14, grupari, 1800, sus(0), 30, 2480);
    l_Cat = eticheta(QString(), grupari, 120, sus(1) + 30, 1700);
    caseta(15, grupari, 1800, sus(1), 30, 2480);
    eticheta(QStringLiteral("Denumire Banca :"), banca, 120, sus(0) + 30, 1700);
    caseta(16, banca, 1800, sus(0), 50, 2480);
    eticheta(QStringLiteral("Cont Bancar:"), banca, 120, sus(1) + 30, 1700);
    caseta(17, banca, 1800, sus(1), 30, 2480);
    // The middle caption is missing on purpose: it reads credit or debit according to TipForma, so
    // its label is kept in l_Credit for Form_Load to fill.
    const char *financiar[] = {"Discount:", nullptr, "Termen Plata:"};
    const char *unitati[] = {"%", "Lei", "Zile"};
    for (int i = 0; i < 3; ++i) {
        auto *l = eticheta(financiar[i] ? QString::fromLatin1(financiar[i]) : QString(), financiare, 120, sus(i) + 30);
        if (i == 1)
            l_Credit = l;
        auto *c = txtX->add(i, new CasetaSuma(financiare));
        c->setZecimale(2);
        c->setFormatare(QString::fromLatin1(unitati[i]));
        c->Move(1920, sus(i), 1800, 315);
    }
    // A discount is a per cent below the whole price; a credit limit and a payment term are
    // never negative.
    regulaCamp((*txtX)(0), [this] { return refuzDiscount((*txtX)(0)->Valoare()); });
    // A rule returns the refusal text, or an empty string when the value is accepted. TipForma is
    // read when the rule runs, not when it is registered.
    regulaCamp((*txtX)(1), [this] {
        if ((*txtX)(1)->Valoare() >= 0)
            return QString();
        return TipForma == 0 ? QStringLiteral("Creditul maxim nu poate fi negativ !")
                             : QStringLiteral("Debitul maxim nu poate fi negativ !");
    });
    regulaCamp((*txtX)(2), [this] {
        return (*txtX)(2)->Valoare() >= 0 ? QString() : QStringLiteral("Termenul de plata nu poate fi negativ !");
    });
    eticheta(QStringLiteral("Lista principala de preturi:"), financiare, 120, sus(3) + 30, 2300);
    // This starting text is marked as changed when it is set; Form_Load clears the mark so that it
    // passes as a picked list.
    caseta(18, financiare, 2420, sus(3), 30, 1800)->setText(QStringLiteral("LP - Normal"));
    eticheta(QStringLiteral("Lista speciala de preturi:"), financiare, 120, sus(4) + 30, 2300);
    caseta(21, financiare, 2420, sus(4), 30, 1800);
    eticheta(QStringLiteral("*Cod Agent:"), agent, 120, sus(0) + 30, 1700);
    caseta(19, agent, 1800, sus(0), 70, 1200);
    eticheta(QStringLiteral("Nume Agent:"), agent, 120, sus(1) + 30, 1700);
    z->add(28, eticheta(QString(), agent, 1800, sus(1) + 30, 2480));
    ChkIna = new CheckBox(altele);
    ChkIna->setObjectName(QStringLiteral("ChkIna"));
    ChkIna->setText(QStringLiteral("Inactiv"));
    ChkIna->Move(120, sus(0), 1500, 315);
    connect(ChkIna, &CheckBox::KeyDown, this, [this](int &k, int s) { pasCamp(ChkIna, k, s); });
    eticheta(QStringLiteral("Observatii:"), altele, 120, sus(1) + 30, 1700);
    caseta(20, altele, 1800, sus(1), 30, 2480);

    lblPaginaInapoi = new Label(QStringLiteral("Pagina 2"), host);
    lblPaginaInapoi->setObjectName(QStringLiteral("lblPaginaInapoi"));
    lblPaginaInapoi->setForeColor(0x00FF00);
    lblPaginaInapoi->Move(300, 7500, 1200, 255);
    // The label's caption is also its state: it names the page a click leads to, so on page 1 it
    // reads "Pagina 2". Rewording the captions in ArataPagina means changing this comparison too.
    connect(lblPaginaInapoi, &Label::Click, this,
            [this] { schimbaPagina([this] { ArataPagina(lblPaginaInapoi->Caption() == QLatin1String("Pagina 2") ? 2 : 1); }); });

    // The code box: no apostrophe, semicolon, comma or blank; Enter, Tab, Right, Down move on.
    connect(txtCodProdus, &TextBox::KeyPress, this, [](int &a) {
        if (a == '\'' || a == ';' || a == ',' || a == ' ')
            a = 0;
    });
    connect(txtCodProdus, &TextBox::KeyDown, this, [this](int &k, int s) {
        // The code is the first field in ordineCampuri, so the backward keys have nowhere to go
        // and are swallowed. Left is among them, which means the caret cannot be moved left with
        // the arrow key in this box.
        const bool inapoi = k == vbKey::Left || k == vbKey::Up || (k == vbKey::Tab && (s & platform::forms::ShiftMask));
        if (inapoi) {
            k = 0;
            return;
        }
        if (k == vbKey::Return || k == vbKey::Tab || k == vbKey::Down ||
            (k == vbKey::Right && txtCodProdus->SelStart() == txtCodProdus->Text().size())) {
            k = 0;
            mutaFocus((*txt)(0));
        }
    });
    // The code box shows the focus as every other box; its own keys above come first.
    legaTextBox(txtCodProdus);
    for (auto *t : txt->elements())
        legaTextBox(t);
}

// Completes what construireCampuri left open, so it needs the controls to exist and TipForma to be
// set. The price lists apply to clients only; for suppliers boxes 18 and 21 are disabled. The
// marks are cleared last, since setting a text marks its box.
void Terti::Form_Load()
{
    ArataPagina(1);
    const bool client = TipForma == 0;
    if (client)
        setCaption(QStringLiteral("Clienti"));
    else
        setCaption(QStringLiteral("Furnizori"));
    l_Cod->setCaption(client ? QStringLiteral("Cod Client:") : QStringLiteral("Cod Furnizor:"));
    l_Denumire->setCaption(client ? QStringLiteral("Denumire Client:") : QStringLiteral("Denumire Furnizor:"));
    l_Tip->setCaption(client ? QStringLiteral("*Tip Client:") : QStringLiteral("*Tip Furnizor:"));
    l_Cat->setCaption(client ? QStringLiteral("*Categorie Client:") : QStringLiteral("*Categorie Furnizor:"));
    l_Credit->setCaption(client ? QStringLiteral("Credit maxim:") : QStringLiteral("Debit maxim:"));
    (*txt)(18)->setEnabled(client);
    (*txt)(21)->setEnabled(client);
    // The design texts count as confirmed.
    for (auto *t : txt->elements())
        t->setDataChanged(false);
}

void Terti::ArataPagina(int pagina)
{
    // Any other page number leaves the card as it is.
    if (pagina != 1 && pagina != 2)
        return;
    const bool unu = pagina == 1;
    fraInfGenerale->setVisible(unu);
    fraGruparari->setVisible(!unu);
    lblPaginaCurenta->setCaption(unu ? QStringLiteral("Informatii Generale") : QStringLiteral("Grupari"));
    lblPaginaNumar->setCaption(unu ? QStringLiteral("Pagina 1") : QStringLiteral("Pagina 2"));
    // The switching label gets the name of the other page, which its click handler reads back as
    // the destination.
    lblPaginaInapoi->setCaption(unu ? QStringLiteral("Pagina 2") : QStringLiteral("Pagina 1"));
}

// The page is not stored anywhere; it is derived from the page 2 frame. isHidden() is used because
// Qt's isVisible() is also false while a parent window is not shown. Before the frame exists the
// answer is 1.
int Terti::paginaAratata() const { return fraGruparari && !fraGruparari->isHidden() ? 2 : 1; }

void Terti::Form_KeyDown(int &KeyCode, int Shift)
{
    // Both keys are consumed even when there is no page to turn to, such as PageDown on page 2, so
    // they do not reach the frame's handler. While the main window is disabled they go to the
    // frame like other keys.
    if (aMdiAlba::instance().Enabled() && (KeyCode == vbKey::PageDown || KeyCode == vbKey::PageUp)) {
        if (KeyCode == vbKey::PageDown && paginaAratata() == 1)
            schimbaPagina([this] { ArataPagina(2); });
        else if (KeyCode == vbKey::PageUp && paginaAratata() == 2)
            schimbaPagina([this] { ArataPagina(1); });
        KeyCode = 0;
        return;
    }
    FisaMasterData::Form_KeyDown(KeyCode, Shift);
}

// Brings up the page that holds the field about to get the focus, since a control in a hidden
// frame cannot take it. This lets the field order run across pages: going from 13 to 14 turns to
// page 2, and going back turns to page 1. Fields in the header belong to neither frame and leave
// the page alone.
void Terti::inainteDeFocus(QWidget *camp)
{
    const bool pePagina2 = fraGruparari && fraGruparari->isAncestorOf(camp);
    const bool pePagina1 = fraInfGenerale && fraInfGenerale->isAncestorOf(camp);
    if (pePagina2 && paginaAratata() == 1)
        ArataPagina(2);
    else if (pePagina1 && paginaAratata() == 2)
        ArataPagina(1);
}

// Page 2's frame is created by this class, so it is enabled and disabled here.
void Terti::dupaActivareCampuri(bool activ)
{
    fraGruparari->setEnabled(activ);
    // The code is the key in the update's WHERE clause, so it may be typed only for a new partner.
    txtCodProdus->setLocked(ModFisa != masterdata::Mod::Nou);
    // A change starts on page 1, whichever page the partner was looked at on.
    if (activ && ModFisa == masterdata::Mod::Modificare)
        ArataPagina(1);
}

// The order follows the screen and not the indexes. After the three amounts come 18 and 21, which
// share their frame, then the agent (19), the inactive mark and the remarks (20). The code comes
// first and the two buttons last.
QList<QWidget *> Terti::ordineCampuri() const
{
    QList<QWidget *> c{txtCodProdus};
    for (int i = 0; i <= 17; ++i)
        c << (*txt)(i);
    for (int i = 0; i < 3; ++i)
        c << (*txtX)(i);
    c << (*txt)(18) << (*txt)(21) << (*txt)(19) << ChkIna << (*txt)(20) << cmdAccepta << cmdRenunta;
    return c;
}

// The last field of the page being shown: 13 closes page 1 and 20 closes page 2.
QWidget *Terti::campDupaRenunta() const { return paginaAratata() == 1 ? (*txt)(13) : (*txt)(20); }

// The focus is set after AdaugaProdusFrame so that entry of a new partner starts in the code box.
void Terti::AdaugaProdus()
{
    ArataPagina(1);
    AdaugaProdusFrame();
    txtCodProdus->SetFocus();
}

// Empties the card for a new partner. The marks are set explicitly, so the empty type, category
// and agent count as unconfirmed and valideaza refuses them until they are picked.
void Terti::golesteCampuri()
{
    ArataPagina(1);
    for (int i = 0; i <= 20; ++i) {
        // The main price list keeps its text and its mark. Marking it here would block every new
        // supplier, because valideaza checks box 18 and for suppliers that box is disabled.
        if (i == 18)
            continue;
        (*txt)(i)->setText(QString());
        (*txt)(i)->setDataChanged(true);
    }
    (*z)(28)->setCaption(QString());
    txtCodProdus->setLocked(false);
    txtCodProdus->setText(QString());
    ChkIna->setValue(0);
    for (auto *c : txtX->elements())
        c->setValoare(0);
}

void Terti::PreiaCampuri(std::shared_ptr<platform::db::Recordset> rp, const QString &Cod)
{
    ArataPagina(1);
    // An empty code is passed to the frame as a null QVariant, meaning no key, and not as a key
    // that is an empty string.
    PreiaCampuriFrame(std::move(rp), Cod.isEmpty() ? QVariant() : QVariant(Cod));
}

QString Terti::criteriuCautare(const QVariant &cheie) const
{
    // For a client with code A1 this yields [Magazin] = 'A1'. The key is placed between the quotes
    // as it stands.
    return QStringLiteral("[%1] = '%2'").arg(QString::fromLatin1(nume().cod), cheie.toString());
}

QVariant Terti::cheieAfisata() const { return txtCodProdus->Text(); }

// The code in the navigation recordset's current row, so there must be one. It can differ from
// cheieAfisata, which is the text in the code box.
QVariant Terti::cheieRand() const { return rsNavigare->Fields(QString::fromLatin1(nume().cod)).Value(); }

// Loads the partner from the database and not from the navigation row, which supplies only the
// code. Returns false, with a message, when no row comes back; the fields then keep their former
// contents.
bool Terti::citesteInregistrarea()
{
    ArataPagina(1);   // every load shows page 1, also a change given up on page 2
    const Nume &n = nume();
    const QString cod = cheieRand().toString();
    // The select list is read by position below, so a column added in the middle shifts every
    // index after it. The join supplies the agent's name at position 27.
    const QString sql =
        QStringLiteral("SELECT T.[%1], T.[%2], T.[Din Data], T.[Nr de imatriculare in RC], T.[Cod Fiscal], T.[Aut Cafea],"
                       " T.[Aut Alcool], T.[Aut Tigari], T.[Persoana Contact], T.Telefon, T.Fax, T.Sector, T.Oras, T.Judet,"
                       " T.[Adresa Facturare], T.[%3], T.[%4], T.[%5], T.Discount, T.[%6], T.[Termen De Plata], T.Lp,"
                       " T.DenumireBanca, T.[Cont Bancar], T.Agent, T.Inactiv, T.Observatii, Agenti.[Denumire Agent], T.LPS"
                       " FROM %7 T INNER JOIN Agenti ON Agenti.Agent = T.Agent WHERE T.[%1] = ?")
            .arg(QString::fromLatin1(n.cod), QString::fromLatin1(n.denumire), QString::fromLatin1(n.adresa),
                 QString::fromLatin1(n.tip), QString::fromLatin1(n.categorie), QString::fromLatin1(n.sold),
                 QString::fromLatin1(n.tabel));
    auto rs = aMdiAlba::instance().Legatura().Execute(sql, {cod});
    if (rs->Eof()) {
        mesaj(QStringLiteral("Tertul %1 a fost deja sters").arg(cod), 48, 0, QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    // Positions count from 0 in the order of the select list. The NULL test below runs before the
    // first field is filled, so a refused row does not leave the card half changed.
    auto v = [&](int i) { return rs->Fields(i).Value(); };
    // These columns are always written by the card; a NULL means a row made elsewhere, which
    // the card refuses to show rather than show a made-up value.
    for (int i : {2, 18, 19, 20, 27})
        if (v(i).isNull())
            throw platform::Eroare(94, QStringLiteral("Utilizare nevalida a valorii Null"), Name());
    txtCodProdus->setText(v(0).toString());
    (*txt)(0)->setText(v(1).toString());
    (*z)(31)->setCaption(QDate::fromString(v(2).toString().left(10), Qt::ISODate).toString(QStringLiteral("dd/MM/yyyy")));
    // Field 1 comes from column 3 and field 9 from column 11. The next four are crossed and set
    // one by one: Oras (column 12) goes to field 11, Judet (13) to field 10, the invoice address
    // (14) to 13 and the delivery address (15) to 12.
    for (int i = 1; i <= 9; ++i)
        (*txt)(i)->setText(v(i + 2).toString());   // RC .. Sector
    (*txt)(11)->setText(v(12).toString());
    (*txt)(10)->setText(v(13).toString());
    (*txt)(13)->setText(v(14).toString());
    (*txt)(12)->setText(v(15).toString());
    (*txt)(14)->setText(v(16).toString());
    (*txt)(15)->setText(v(17).toString());
    (*txtX)(0)->setValoare(v(18).toDouble());
    (*txtX)(1)->setValoare(v(19).toDouble());
    (*txtX)(2)->setValoare(v(20).toDouble());
    (*txt)(18)->setText(v(21).toString());
    (*txt)(16)->setText(v(22).toString());
    (*txt)(17)->setText(v(23).toString());
    (*txt)(19)->setText(v(24).toString());
    // Any value other than 0 shows as ticked; saving writes back 1 or 0.
    ChkIna->setValue(v(25).toInt() != 0 ? 1 : 0);
    (*txt)(20)->setText(v(26).toString());
    (*z)(28)->setCaption(v(27).toString());
    (*txt)(21)->setText(v(28).toString());
    txtCodProdus->setLocked(true);
    // This has to follow the last setText, because filling a box marks it. Once cleared, the
    // stored lookup values count as picked and the partner can be saved without choosing them
    // again.
    for (int i = 0; i <= 21; ++i)
        (*txt)(i)->setDataChanged(false);
    return true;
}

// Returns the refusal text, or an empty string for 0 to 99.99 inclusive: 99.99 passes, while 100
// and -1 are refused with the same message. The field rule and VerificaDiscount share it, so the
// limit is kept in one place.
QString Terti::refuzDiscount(double valoare)
{
    if (valoare > 99.99 || valoare < 0)
        return QStringLiteral("Discount-ul nu poate fi > 99.99% !");
    return {};
}

bool Terti::VerificaDiscount()
{
    const QString refuz = refuzDiscount((*txtX)(0)->Valoare());
    if (refuz.isEmpty())
        return true;
    mesaj(refuz, 16, 0, titlu());
    return false;
}

// Stops at the first refusal and passes the field at fault to refuza. The amounts are not checked
// here; their rules are registered in construireCampuri.
bool Terti::valideaza()
{
    // Only a new partner can have a blank code, as the box is locked in the other modes.
    if (ModFisa == masterdata::Mod::Nou && txtCodProdus->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Codul tertului este obligatoriu!!"), txtCodProdus);
    if ((*txt)(0)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Numele tertului este obligatoriu !"), (*txt)(0));
    if ((*txt)(2)->Text().trimmed().isEmpty())
        return refuza(QStringLiteral("Codul fiscal este obligatoriu !"), (*txt)(2));
    // A lookup that is still marked was typed or emptied but not picked, so its text may not exist
    // in the list. The same test serves category, main price list and agent.
    if ((*txt)(14)->DataChanged())
        return refuza(QStringLiteral("Introduceti un tip de tert valid !"), (*txt)(14));
    if ((*txt)(15)->DataChanged())
        return refuza(QStringLiteral("Introduceti o categorie de tert valida!"), (*txt)(15));
    if ((*txt)(18)->DataChanged())
        return refuza(QStringLiteral("Introduceti o lista de pret valida !"), (*txt)(18));
    if ((*txt)(19)->DataChanged())
        return refuza(QStringLiteral("Introduceti un agent valid !"), (*txt)(19));
    return true;
}

bool Terti::salveazaNou()
{
    const Nume &n = nume();
    // scrieInTranzactie returns the error text, or nothing when the write succeeded, so a set
    // `eroare` means failure.
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        const QString sql =
            QStringLiteral("INSERT INTO %1 ([%2], [%3], [Din Data], [Nr de imatriculare in RC], [Cod Fiscal], [Aut Cafea],"
                           " [Aut Alcool], [Aut Tigari], [Persoana Contact], Telefon, Fax, Sector, Oras, Judet, [%4],"
                           " [Adresa Facturare], [%5], [%6], Discount, [%7], [Termen De Plata], DenumireBanca, [Cont Bancar],"
                           " Agent, Inactiv, Observatii, Lp, LPS)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                .arg(QString::fromLatin1(n.tabel), QString::fromLatin1(n.cod), QString::fromLatin1(n.denumire),
                     QString::fromLatin1(n.adresa), QString::fromLatin1(n.tip), QString::fromLatin1(n.categorie),
                     QString::fromLatin1(n.sold));
        // The values must follow the 28 columns of the statement in order. The start date is the
        // session's working date, not the computer's clock.
        QVariantList v{txtCodProdus->Text(), (*txt)(0)->Text(),
                       ModulSubrutine::Sesiune().DataLucru.toString(Qt::ISODate)};
        for (int i = 1; i <= 9; ++i)
            v << (*txt)(i)->Text();
        // Fields 11 and 10 are swapped because the statement names Oras before Judet. The agent
        // goes in as a number; toLongLong gives 0 for text that is not one, but valideaza has
        // already required a picked agent.
        v << (*txt)(11)->Text() << (*txt)(10)->Text() << (*txt)(12)->Text() << (*txt)(13)->Text() << (*txt)(14)->Text()
          << (*txt)(15)->Text() << (*txtX)(0)->Valoare() << (*txtX)(1)->Valoare() << (*txtX)(2)->Valoare()
          << (*txt)(16)->Text() << (*txt)(17)->Text() << (*txt)(19)->Text().toLongLong() << (ChkIna->Value() ? 1 : 0)
          << (*txt)(20)->Text() << (*txt)(18)->Text() << (*txt)(21)->Text();
        l.Execute(sql, v);
    });
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare !!") + *eroare, 16, 0, titlu());
        // The code box is still editable for a new partner, so the user can change the code and
        // save again.
        txtCodProdus->SetFocus();
        return false;
    }
    return true;
}

bool Terti::salveazaModificat()
{
    const Nume &n = nume();
    long randuri = 0;
    const std::optional<QString> eroare = scrieInTranzactie([&](platform::db::Legatura &l) {
        // The start date is not among the columns, so a change keeps the one written at the
        // insert. The code appears only in the WHERE clause.
        const QString sql =
            QStringLiteral("UPDATE %1 SET [%2] = ?, [Nr de imatriculare in RC] = ?, [Cod Fiscal] = ?, [Aut Cafea] = ?,"
                           " [Aut Alcool] = ?, [Aut Tigari] = ?, [Persoana Contact] = ?, Telefon = ?, Fax = ?, Sector = ?,"
                           " Oras = ?, Judet = ?, [%3] = ?, [Adresa Facturare] = ?, [%4] = ?, [%5] = ?, Discount = ?,"
                           " [%6] = ?, Inactiv = ?, [Termen De Plata] = ?, Lp = ?, DenumireBanca = ?, [Cont Bancar] = ?,"
                           " Agent = ?, LPS = ?, Observatii = ? WHERE [%7] = ?")
                .arg(QString::fromLatin1(n.tabel), QString::fromLatin1(n.denumire), QString::fromLatin1(n.adresa),
                     QString::fromLatin1(n.tip), QString::fromLatin1(n.categorie), QString::fromLatin1(n.sold),
                     QString::fromLatin1(n.cod));
        QVariantList v{(*txt)(0)->Text()};
        for (int i = 1; i <= 9; ++i)
            v << (*txt)(i)->Text();
        // The order differs from the insert: the inactive mark comes before the payment term, the
        // main price list before the bank, and LPS before the remarks. The code is last, for the
        // WHERE clause.
        v << (*txt)(11)->Text() << (*txt)(10)->Text() << (*txt)(12)->Text() << (*txt)(13)->Text() << (*txt)(14)->Text()
          << (*txt)(15)->Text() << (*txtX)(0)->Valoare() << (*txtX)(1)->Valoare() << (ChkIna->Value() ? 1 : 0)
          << (*txtX)(2)->Valoare() << (*txt)(18)->Text() << (*txt)(16)->Text() << (*txt)(17)->Text()
          << (*txt)(19)->Text().toLongLong() << (*txt)(21)->Text() << (*txt)(20)->Text() << txtCodProdus->Text();
        l.Execute(sql, v, &randuri);
    });
    if (eroare) {
        mesaj(QStringLiteral("Au aparut erori la salvare : ") + *eroare, 16, 0, titlu());
        (*txt)(0)->SetFocus();
        return false;
    }
    // The statement ran without error but found no row with this code, so the partner has been
    // removed since it was loaded. The save is reported as failed.
    if (randuri == 0) {
        mesaj(QStringLiteral("Tertul %1 a fost deja sters").arg(txtCodProdus->Text()), 48, 0,
              QStringLiteral("Inregistrare Stearsa"));
        return false;
    }
    ArataPagina(1);
    return true;
}

// The lookups name their columns: a popup titles its columns as the statement spells them (a
// "*" would show them in PostgreSQL's lower case).
void Terti::cautare(int index)
{
    const Nume &n = nume();
    // The typed text becomes a LIKE pattern for type, category and price lists. It is passed as a
    // parameter, while only the fixed names from nume() are put into the statement text.
    const QString model = shell::TiparFiltru((*txt)(index)->Text());
    switch (index) {
    case 14:
        // The lookup table and its key column share one name: for clients this reads SELECT [Tip
        // Client], Descriere FROM [Tip Client].
        deschideCautarea(QStringLiteral("SELECT [%1], Descriere FROM [%1] WHERE [%1] LIKE ? ORDER BY [%1]").arg(QString::fromLatin1(n.tip)),
                         QString::fromLatin1(n.listaTip), {model});
        break;
    case 15:
        deschideCautarea(
            QStringLiteral("SELECT [%1], Cont FROM [%1] WHERE [%1] LIKE ? ORDER BY [%1]").arg(QString::fromLatin1(n.categorie)),
            QString::fromLatin1(n.listaCategorie), {model});
        break;
    // Both price boxes use the same list and differ only in the popup title. The pattern is
    // compared with LP.Denumire, the name and not the code. The constant row has no filter, so "LP
    // - Normal" is offered whatever was typed; Rand, 0 for it and 1 for the rest, keeps it on top.
    case 18:
    case 21:
        // "LP - Normal" heads the list, then the price lists by code: a plain UNION leaves
        // the order to the engine (PostgreSQL hashes it).
        deschideCautarea(QStringLiteral("SELECT Lista, Denumire FROM"
                                        " (SELECT 0 AS Rand, 'LP - Normal' AS Lista, 'Preturi de referinta in Lei' AS Denumire"
                                        " UNION SELECT 1, LP.Lp, LP.Denumire FROM LP WHERE LP.Denumire LIKE ?) Liste"
                                        " ORDER BY Rand, Lista"),
                         index == 18 ? QStringLiteral("Liste Pret") : QStringLiteral("Lista de preturi speciala"), {model});
        break;
    // The agent is looked up by exact number, not by pattern: 12 finds agent 12 but not 120. An
    // empty box lists all the agents.
    case 19: {
        const QString cod = (*txt)(19)->Text().trimmed();
        if (cod.isEmpty())
            deschideCautarea(QStringLiteral("SELECT Agent, [Denumire Agent] FROM Agenti ORDER BY Agent"),
                             QStringLiteral("Agenti Terti"));
        else
            deschideCautarea(QStringLiteral("SELECT Agent, [Denumire Agent] FROM Agenti WHERE Agent = ? ORDER BY Agent"),
                             QStringLiteral("Agenti Terti"), {cod.toLongLong()});
        break;
    }
    default:
        break;
    }
}

// Returns the agent box whatever kind of card is passed, as the argument is ignored. Before the
// form is loaded box 19 may not exist, so the answer is nullptr and callers must allow for it.
QWidget *Terti::campDupaFisa(shell::FelFisa) const
{
    return isLoaded() && txt ? txt->at(19) : nullptr;
}
