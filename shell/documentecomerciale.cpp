/*
 * Does the work that the trade-document editors have in common: building shared frames, answering
 * keys, looking up partners and agents, opening side dialogs, reading stored parts of a document
 * and turning line collections into rows to save. The functions work on the controls and pointers
 * the caller passes, on the session's current document and on the main window. A lookup starts a
 * search here, and a matching function later places the chosen row's cells in the editor. The
 * dialogs disable the main window on opening, and their closing handler enables it again.
 */
#include "shell/documentecomerciale.h"

#include "shell/conditieprodus.h"
#include "shell/contracte.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/components/fereastracautare.h"
#include "shell/dialogcentre.h"
#include "shell/documentlock.h"
#include "shell/editoareexterne.h"
#include "shell/editorajustari.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/textbox.h"
#include "platform/linegrids/grilaliniibaza.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/forms/keycodes.h"
#include "platform/controls/combobox.h"
#include "platform/os/vbruntime.h"
#include "platform/linegrids/randuricentre.h"
#include "platform/linegrids/colectieranduri.h"
#include "shell/amdialba.h"
#include "shell/fereastralista.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/fereastraasteptare.h"
#include "shell/filtru.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"
#include "platform/os/eroare.h"
#include "shell/numeecrane.h"

#include <cmath>

using platform::linegrids::ColectieRanduri;
using platform::linegrids::RandDocument;

namespace shell::comert {

namespace {

// Keeps the first ten characters, so 2024-03-15 00:00:00 reads as 2024-03-15; null or other text
// gives an invalid date, which the caller must test.
QDate dataDinText(const QVariant &v)
{
    return QDate::fromString(v.toString().left(10), Qt::ISODate);
}
}  // namespace

// ---- the editor's window ---------------------------------------------------------------------

platform::controls::Label *Eticheta(const QString &text, QWidget *parinte, double x, double y, double w, double h)
{
    auto *l = new platform::controls::Label(text, parinte);
    l->setForeColor(Verde);
    l->setBackColor(0);
    l->Move(x, y, w, h);
    return l;
}

// Builds the frame hidden and hands its controls back through c. The frame sits at fixed twips on
// host and its children are placed relative to it. nume gives the names of the frame, the accept
// button and the cancel button, in that order, while the two amount boxes have fixed names.
void CadruSuma(QWidget *host, const CadruSumaLinie &c, const std::array<const char *, 3> &nume, const QString &eticheta,
               platform::forms::ControlArray<platform::controls::Label> &z, int zNeta, int zSuma)
{
    using namespace platform::controls;
    c.cadru = Numit(new Frame(host), nume[0]);
    c.cadru->setBackColor(0);
    c.cadru->Move(3500, 4000, 5000, 1800);
    z.add(zNeta, Eticheta(QStringLiteral("Valoare Neta :"), c.cadru, 120, 240, 2400));
    c.neta = Numit(new AfisajSuma(c.cadru), "lblAccize");
    c.neta->Move(2600, 210, 2000, 315);
    z.add(zSuma, Eticheta(eticheta, c.cadru, 120, 660, 2400));
    c.suma = Numit(new CasetaSuma(c.cadru), "txtAccize");
    c.suma->Move(2600, 630, 2000, 315);
    c.accepta = Numit(new CommandButton(QStringLiteral("Accepta"), c.cadru), nume[1]);
    c.accepta->Move(600, 1140, 1600, 450);
    c.renunta = Numit(new CommandButton(QStringLiteral("Renunta"), c.cadru), nume[2]);
    c.renunta->Move(2700, 1140, 1600, 450);
    c.cadru->hide();
}

platform::controls::Label *FaAsteptareaEditorului(QWidget *host, QPointer<platform::controls::Frame> &frmAsteapta)
{
    const auto asteapta = shell::FaAsteptarea(host, QRectF(4000, 4500, 4000, 900), QRectF(600, 300, 3000, 255));
    frmAsteapta = asteapta.cadru;
    platform::controls::Label *l = asteapta.eticheta;
    frmAsteapta->setBackColor(0);
    l->setForeColor(Verde);
    l->setBackColor(0);
    return l;
}

// buttons comes last here but before the title in Arata; swapping the two integers would still
// compile.
int Mesaj(const QString &text, int icon, const QString &titlu, int buttons)
{
    return ModulSubrutine::objMesaj().Arata(text, icon, buttons, titlu, 3000, 3000);
}

bool FocusGri(QWidget *w, bool primit)
{
    if (auto *t = qobject_cast<platform::controls::TextBox *>(w))
        t->setBackColor(primit ? GriInchis : 0);
    else if (auto *c = qobject_cast<platform::controls::ComboBox *>(w))
        c->setBackColor(primit ? GriInchis : 0);
    else
        return false;
    return true;
}

// A key set to 0 is dropped. The set differs from that of LeagaCasetele, which lets commas,
// spaces, percent signs and double quotes through but refuses the colon.
void RefuzaInNumar(int &KeyAscii)
{
    if (KeyAscii == '\'' || KeyAscii == ';' || KeyAscii == '%' || KeyAscii == ',' || KeyAscii == '"' ||
        KeyAscii == ' ')
        KeyAscii = 0;
}

void LeagaCasetele(platform::forms::ControlArray<platform::controls::TextBox> &txt)
{
    using platform::controls::TextBox;
    // An editor may come here at every load with the same array: its events are joined once per
    // array, and reach the boxes that each load makes.
    static const char *const legat = "velmora_caseteLegate";
    // The mark lies on the array itself, so an array made anew starts without it and is joined
    // once again.
    if (txt.property(legat).toBool())
        return;
    txt.setProperty(legat, true);
    txt.connectEach(&TextBox::KeyPress, [](int, int &a) {
        if (a == '\'' || a == ';' || a == ':')
            a = 0;
    });
    shell::ColoreazaFocusul(txt, &txt);
}

void InchideBrowserul()
{
    if (platform::forms::Forma *browser = shell::ecran(shell::numeecrane::aDocGrid); browser && browser->isLoaded())
        browser->Unload();
}

void PregatesteNota()
{
    if (platform::forms::Forma *nota = shell::ecran(shell::numeecrane::NIR))
        nota->PregatesteLaRepaus();
}

void InchideEditorul(platform::forms::Forma &editor, bool &documentPornit)
{
    shell::ParasesteEditorul(editor, documentPornit);
}

// Clears KeyCode once handled, so that F2 is not acted on a second time; true tells the caller to
// stop.
bool TastaInstrumente(int &KeyCode)
{
    if (KeyCode != platform::forms::vbKey::F2)
        return false;
    KeyCode = 0;
    aMdiAlba::instance().DeschideFereastraInstrumente();
    return true;
}

void TasteEditor(platform::forms::Forma &ecran, QPointer<shell::EditorAjustari> &corectii, int &KeyCode,
                 int Shift, bool client, bool furnizor)
{
    if (TastaInstrumente(KeyCode))
        return;
    // Alt must be the only modifier held, since Shift is compared whole. The kind passed on is 2
    // for a client, 1 for a supplier and 0 for neither; client wins when both are set.
    if (KeyCode == 'Z' && Shift == platform::forms::AltMask)
        DeschideCorectiile(ecran, corectii, client ? 2 : furnizor ? 1 : 0);
}

bool InchidereRefuzata(int UnloadMode)
{
    using namespace platform::forms::UnloadMode;
    return UnloadMode == TaskManager || UnloadMode == MdiFrameClosing || UnloadMode == OwnerClosing;
}

// Empties the session's document at once but opens the browser only after the current events are
// done. The editor is the context of the queued call, so if it is destroyed first the call is
// dropped and the captured reference is not used.
void RevinoLaBrowser(QObject &editor, bool recitesteLista)
{
    ModulSubrutine::GolesteDocumentul();
    // The editor may be loaded again before the call comes (a new document asked for at once):
    // the browser then stays closed, or it would come up over the editor and take its focus.
    QMetaObject::invokeMethod(
        &editor,
        [&editor, recitesteLista] {
            const auto *forma = qobject_cast<const platform::forms::Forma *>(&editor);
            if (forma && forma->isLoaded())
                return;
            DeschideBrowserul();
            if (auto *lista = recitesteLista ? ecranCu<ListaDocumente>(numeecrane::aDocGrid) : nullptr)
                lista->RecitesteLista();
        },
        Qt::QueuedConnection);
}

// ---- the lookups' branches -------------------------------------------------------------------

std::shared_ptr<platform::components::ListaAlocari> PreiaAlocarea()
{
    // The allocations are taken before the filter window is closed and the main window's hold on
    // it dropped; null comes back when no filter was open.
    aMdiAlba &main = aMdiAlba::instance();
    std::shared_ptr<platform::components::ListaAlocari> alocari;
    if (main.GridFiltru) {
        alocari = main.GridFiltru->Alocari();
        main.GridFiltru->Inchide();
    }
    main.GridFiltru.reset();
    return alocari;
}

double Numar(const RandAles &rand, int k) { return aMdiAlba::TextInNumar(Celula(rand, k)); }

// The code goes into the tag and the name into the text. DataChanged is cleared last, so a name
// placed by the program is not taken for one typed by the user.
void PuneAgentul(platform::controls::TextBox &txtAgent, const RandAles &rand)
{
    txtAgent.setTag(QString::number(qlonglong(platform::os::valVB(Celula(rand, 1)))));
    txtAgent.setText(Celula(rand, 2));
    txtAgent.setDataChanged(false);
}

// The invoice box txt(9) and ValServ must exist. Cells 2, 4 and 5 give the number, the net value
// and the VAT; the VAT goes back through tvaServicii instead of into a control.
void PuneFacturaCheltuieli(ControaleEditor &editor, double &tvaServicii, const RandAles &rand)
{
    platform::controls::TextBox &factura = *(*editor.txt)(9);
    factura.setText(Celula(rand, 2));
    editor.ValServ->setValoare(Numar(rand, 4));
    tvaServicii = Numar(rand, 5);
    factura.setDataChanged(false);
}

int IdSerie(const RandAles &rand) { return int(platform::os::valVB(Celula(rand, 7))); }

// ---- lines ---------------------------------------------------------------------------------

bool LiniiCorecte(const ColectieRanduri &centre, const ColectieRanduri &linii)
{
    if (!platform::linegrids::CentreCorecte(centre, linii)) {
        Mesaj(QStringLiteral("Repartizare pe centre incorecta !!"), 16, QStringLiteral("Repartizare Incorecta"));
        return false;
    }
    for (int i = 1; i <= linii.NumarElemente(); ++i) {
        const auto *r = linii.Element(i);
        const int fel = r->Fel();
        // These kinds must not have a negative price; a kind 2 line at -5 passes, and a price of 0
        // passes for all.
        if ((fel == 0 || fel == 1 || fel == 3 || fel == 4 || fel == 7) && r->Pret() < 0) {
            Mesaj(QStringLiteral("Produsele stocate nu pot avea preturi negative !!"), 16,
                  QStringLiteral("Valori Incorecte"));
            return false;
        }
    }
    return true;
}

// ---- header ----------------------------------------------------------------------------------

void CautaTert(bool client, bool dupaCod, const QString &text)
{
    // Both queries return nine columns in the same order, and PuneTertul reads them by position as
    // cells 1 to 9, so a column added or moved here must move there too. The join on the agent
    // leaves out a partner whose agent is not in Agenti.
    QString sql;
    if (client)
        sql = QStringLiteral("SELECT Magazine.Magazin AS [Cod Client], Magazine.[Cod Fiscal],"
                             " Magazine.[Denumire Magazin] AS [Denumire Client], Magazine.Discount, Magazine.Credit,"
                             " Magazine.[Termen De Plata], Agenti.Agent, Agenti.[Denumire Agent], Magazine.Lp"
                             " FROM Magazine, Agenti WHERE Magazine.Agent = Agenti.Agent AND Magazine.Inactiv = 0"
                             " AND Magazine.%1 LIKE ? ORDER BY Magazine.[Denumire Magazin]")
                  .arg(dupaCod ? QStringLiteral("Magazin") : QStringLiteral("[Denumire Magazin]"));
    else
        // The suppliers' table spells its price-list column "LP"; the popup heads its column with
        // the name as the table spells it, so it is named here to read "Lp" as on the client side.
        sql = QStringLiteral("SELECT Furnizori.Furnizor AS [Cod Furnizor], Furnizori.[Cod Fiscal],"
                             " Furnizori.[Denumire Furnizor] AS [Denumire Furnizor], Furnizori.Discount, Furnizori.Debit,"
                             " Furnizori.[Termen De Plata], Agenti.Agent, Agenti.[Denumire Agent], Furnizori.Lp AS [Lp]"
                             " FROM Furnizori, Agenti WHERE Furnizori.Agent = Agenti.Agent AND Furnizori.Inactiv = 0"
                             " AND Furnizori.%1 LIKE ? ORDER BY Furnizori.[Denumire Furnizor]")
                  .arg(dupaCod ? QStringLiteral("Furnizor") : QStringLiteral("[Denumire Furnizor]"));
    DeschideCautarea(sql, QStringLiteral("Tert Document"), {TiparFiltru(text)});
}

void CautaAgent(const QString &text)
{
    DeschideCautarea(QStringLiteral("SELECT Agenti.Agent AS [Cod Agent], Agenti.[Denumire Agent] FROM Agenti"
                                    " WHERE (Agenti.[Denumire Agent] LIKE ? AND Agenti.InActiv = 0)"
                                    " ORDER BY Agenti.[Denumire Agent]"),
                     QStringLiteral("Agenti"), {TiparFiltru(text)});
}

void PuneTertul(platform::forms::Forma &editor, const QStringList &celule)
{
    using platform::controls::AfisajSuma;
    using platform::controls::Label;
    using platform::controls::TextBox;
    // value() gives an empty string past the end, so a short row clears fields instead of failing.
    auto celula = [&celule](int k) { return celule.value(k); };
    auto *tert = editor.control<TextBox>(QStringLiteral("txtTert"));
    auto *agent = editor.control<TextBox>(QStringLiteral("txtAgent"));
    if (!tert || !agent)
        return;
    tert->setText(celula(1));
    if (auto *cf = editor.control<Label>(QStringLiteral("txtCodFiscal")))
        cf->setCaption(celula(2));
    if (auto *nume = editor.control<Label>(QStringLiteral("txtClient")))
        nume->setCaption(celula(3));
    ModulSubrutine::Context().DiscountTert = aMdiAlba::TextInNumar(celula(4));
    if (auto *limita = editor.control<AfisajSuma>(QStringLiteral("txtCredit")))
        limita->setValoare(aMdiAlba::TextInNumar(celula(5)));
    tert->setTag(celula(6));
    agent->setTag(celula(7));
    agent->setText(celula(8));
    agent->setDataChanged(false);
    // "LP - Normal" is shortened to LP; other price-list names are kept as they came.
    editor.setProperty(qPrintable(numeecrane::Lp), celula(9) == QLatin1String("LP - Normal") ? QStringLiteral("LP") : celula(9));
    agent->SetFocus();
}

// Looks for the words anywhere in the text and without regard to case: "plata 7" is reserved,
// "1045" is not. A word inside a longer one counts too.
bool NumarRezervat(const QString &text)
{
    const QString s = text.toUpper();
    for (const char *cuvant : {"NIR", "CORECTIE", "PLATA", "INCASARE", "AVIZ", "INTRARI/IESIRI", "NOTA CONTABILA",
                               "TRANSFER"})
        if (s.contains(QLatin1String(cuvant)))
            return true;
    return false;
}

void DeschideCorectiile(platform::forms::Forma &ecran, QPointer<shell::EditorAjustari> &editor,
                        quint8 tip)
{
    using shell::EditorAjustari;
    aMdiAlba &main = aMdiAlba::instance();
    // deleteLater rather than delete, since the old dialog may still be running the handler that
    // led here.
    if (editor)
        editor->deleteLater();
    editor = platform::components::ComponentFactory::instance().create<EditorAjustari>(QStringLiteral("EditorAjustari"));
    // Left before the main window is disabled, or nothing would enable it again.
    if (!editor)
        return;
    // The address of the caller's pointer is kept for the closing handler, so that pointer must
    // live as long as ecran does; a local variable passed here would dangle.
    QPointer<shell::EditorAjustari> *tinut = &editor;
    QObject::connect(editor, &EditorAjustari::FaUnload, &ecran, [&ecran, tinut] {
        aMdiAlba::instance().setEnabled(true);
        if (*tinut)
            (*tinut)->deleteLater();
        *tinut = nullptr;
        if (QWidget *w = ecran.ActiveControl())
            w->setFocus();
    });
    PuneInchidereaPerioadei(*editor, tip);
    main.setEnabled(false);
    const DateSesiune &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), s.AnLucru, s.DataLucru, s.IdSocietate, tip, 0, 0, QString(), s.IdUtilizator);
}

QDate DataUltimeiValidari(bool client, int depozit)
{
    platform::db::Legatura &l = aMdiAlba::instance().Legatura();
    auto rs = l.Execute(QStringLiteral("SELECT %1 FROM Depozite WHERE Depozit = ?")
                            .arg(client ? QStringLiteral("Clienti") : QStringLiteral("Furnizori")),
                        {depozit});
    // Returned when the depot has no row, an empty date or one that cannot be read, so that later
    // dates pass a comparison with it.
    QDate validare(1900, 1, 1);
    if (!rs->Eof() && !rs->Fields(0).IsNull()) {
        const QDate d = dataDinText(rs->Fields(0).Value());
        if (d.isValid())
            validare = d;
    }
    rs->Close();
    return validare;
}

QString MesajUltimaValidare(const QDate &validare, const QDate &aleasa)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari ") + CRLF +
           QStringLiteral("Data ultimei validari : ") + validare.toString(format) + CRLF +
           QStringLiteral("Data document introdus : ") + aleasa.toString(format) + CRLF +
           QStringLiteral("Alegeti alta data !");
}

// ---- stored header ---------------------------------------------------------------------------

QStringList PieseDateFactura(const QString &dateFactura)
{
    // Splitting an empty text still gives one empty piece, so there is something to remove. "A:B:"
    // splits into A, B and an empty piece and returns A and B.
    QStringList piese = dateFactura.split(QLatin1Char(':'));
    piese.removeLast();   // what follows the last ":" (all of it when there is none)
    return piese;
}

QString CompuneDateFactura(const QStringList &piese)
{
    // The reverse of PieseDateFactura: A and B give "A:B:", with a colon after the last piece too.
    // A piece holding a colon would come back as two.
    QString t;
    for (const QString &p : piese)
        t += p + QLatin1Char(':');
    return t;
}

bool DoarVizualizare(bool validat, const QString &transferat)
{
    const QString t = transferat.trimmed().toUpper();
    return validat || t == QLatin1String("T") || t == QLatin1String("R");
}

void CitesteServiciile(platform::db::Legatura &l, platform::controls::TextBox &txtServicii,
                       platform::controls::AfisajSuma &valServ, double &tvaServicii)
{
    auto rs = l.Execute(QStringLiteral("SELECT [Valoare Neta], [Valoare TVA] FROM CapDocInt WHERE Document = ?"),
                        {txtServicii.Text()});
    // An invoice not found empties the box and the VAT, so an unknown number is not kept in the
    // editor.
    if (rs->Eof()) {
        txtServicii.setText(QString());
        tvaServicii = 0;
    } else {
        valServ.setValoare(rs->Fields(0).Value().toDouble());
        tvaServicii = rs->Fields(1).Value().toDouble();
    }
    rs->Close();
}

// ---- cost-centre rows ------------------------------------------------------------------------

QPointer<shell::DialogCentre> DeschideCentrele(
    QPointer<shell::DialogCentre> &dialog, const ColectieRanduri &centre, int crt, double suma,
    bool doarCitire, const std::function<void(shell::DialogCentre &)> &leaga)
{
    using shell::DialogCentre;
    if (dialog)
        dialog->deleteLater();
    dialog = platform::components::ComponentFactory::instance().create<DialogCentre>(QStringLiteral("DialogCentre"));
    if (!dialog)
        return nullptr;
    aMdiAlba &main = aMdiAlba::instance();
    main.setEnabled(false);
    // leaga joins the caller's handlers before Deschide, so FaUnload has a receiver when it comes.
    // That handler must end in InchideCentrele, which enables the main window disabled above.
    leaga(*dialog);
    const DateSesiune &s = ModulSubrutine::Sesiune();
    dialog->Deschide(main.Legatura(), platform::linegrids::RanduriLiniei(centre, crt), suma, doarCitire, s.IdUtilizator,
                     s.IdSocietate);
    return dialog;
}

// The closing half of DeschideCentrele. The main window is enabled before the focus is given back,
// because controls of a disabled window cannot take it; the rows handed over then take the place
// of line crt's in centre.
void InchideCentrele(platform::forms::Forma &ecran, QPointer<shell::DialogCentre> &dialog,
                     ColectieRanduri &centre, int crt, const std::shared_ptr<ColectieRanduri> &randuri)
{
    if (dialog)
        dialog->deleteLater();
    dialog = nullptr;
    aMdiAlba::instance().setEnabled(true);
    if (QWidget *w = ecran.ActiveControl())
        w->setFocus();
    platform::linegrids::InlocuiesteRanduriLiniei(centre, crt, randuri);
}

QList<RandCentru> RanduriCentre(const ColectieRanduri &centre, const ColectieRanduri &linii, double curs)
{
    QList<RandCentru> randuri;
    randuri.reserve(centre.NumarElemente());
    for (int i = 1; i <= centre.NumarElemente(); ++i) {
        const auto *r = centre.Element(i);
        // In these rows Accize holds the position of the document line, counted from 1, and
        // Cantitate the row's own number. A position outside linii gives an empty product code and
        // name, not a dropped row. Amounts are multiplied by the rate: Pret 100 at curs 5 becomes
        // 500.
        const int n = int(r->Accize());
        const auto *linie = n >= 1 && n <= linii.NumarElemente() ? linii.Element(n) : nullptr;
        randuri << RandCentru{n, linie ? linie->CodProdus() : QString(), linie ? linie->DenumireProdus() : QString(),
                              int(r->Cantitate()), r->CodProdus(), r->DenumireProdus(), curs * r->Pret()};
    }
    return randuri;
}

// Keeps the lines that have a product, each with its own Crt, so the numbers may have gaps where
// text lines stand. alte is called once per kept line and supplies the caller's further values.
QList<LinieComerciala> LiniiComerciale(const ColectieRanduri &linii,
                                       const std::function<QVariantList(const RandDocument &)> &alte)
{
    QList<LinieComerciala> randuri;
    for (int i = 1; i <= linii.NumarElemente(); ++i) {
        const RandDocument *r = linii.Element(i);
        if (!r->CodProdus().isEmpty())
            randuri << LinieComerciala{r->CodProdus(), r->DenumireProdus(), r->Cantitate(), r->Pret(), r->Crt(),
                                       r->Tva(),       r->Discount(),       alte(*r)};
    }
    return randuri;
}

QList<LinieText> LiniiText(const ColectieRanduri &linii)
{
    QList<LinieText> text;
    for (int i = 1; i <= linii.NumarElemente(); ++i) {
        const auto *r = linii.Element(i);
        // A line with neither product nor text is a blank line still open: it is no text line.
        if (r->CodProdus().isEmpty() && !r->Text().isEmpty())
            text << LinieText{r->Crt(), r->Text()};
    }
    return text;
}

void IncarcaCentre(platform::db::Legatura &l, const QString &document, ColectieRanduri &centre, double curs)
{
    auto rs = l.Execute(QStringLiteral("SELECT yCR.CrtD, yCR.Crt, yCR.CodC, yCR.Valoare, yCR.Tip FROM yCR"
                                       " INNER JOIN yC3 ON yCR.Document = yC3.Document WHERE yCR.Document = ?"
                                       " ORDER BY yCR.CrtD, yCR.Crt, yCR.Tip"),
                        {document});
    int n = centre.NumarElemente();
    while (!rs->Eof()) {
        const int crtD = rs->Fields(0).Value().toInt();
        const int crt = rs->Fields(1).Value().toInt();
        const QString cod = rs->Fields(2).Value().toString();
        // Undoes the multiplication of RanduriCentre: 500 at curs 5 is 100 again. A rate of 0
        // counts as 1 to avoid dividing by zero.
        const double valoare = rs->Fields(3).Value().toDouble() / (curs == 0 ? 1 : curs);
        rs->MoveNext();
        ++n;
        auto *rand = centre.Adauga(n, QString(), cod, QString(), crt, valoare, 0, 0, 1, crtD, QString());
        // Two records make one row, and the sort puts them side by side: the first gives a code
        // and the amount, the second only its code, kept as DenumireProdus. The pairing goes by
        // order alone, so changing the ORDER BY would mix rows. An odd last record leaves
        // DenumireProdus empty.
        if (!rs->Eof()) {
            rand->setDenumireProdus(rs->Fields(2).Value().toString());
            rs->MoveNext();
        }
    }
    rs->Close();
}

// Treats the answers 1, 3, 4 and 5 as refusals and returns true; the number is emptied in the
// session and in the box. Answer 3 also empties both dates and moves the focus to the calendar,
// the others move it back to the number. Any other answer changes nothing.
bool NumarSerieRefuzat(int raspuns, platform::controls::TextBox &txtDocument, platform::controls::Label &lblDataDocument,
                       platform::controls::Label &lblDataPlata, platform::controls::ControlBase &Calendar)
{
    if (raspuns != 1 && raspuns != 3 && raspuns != 4 && raspuns != 5)
        return false;
    ContextDocument &c = ModulSubrutine::Context();
    c.DocumentCurent.clear();
    txtDocument.setText(QString());
    if (raspuns != 3) {
        txtDocument.SetFocus();
        return true;
    }
    c.DataDocCurent = DataZero;
    c.DataPlatiiCurenta = DataZero;
    lblDataDocument.setCaption(QString());
    lblDataPlata.setCaption(QString());
    Calendar.SetFocus();
    return true;
}

// Ends a load: a document only to view gets the focus in its lines before its header is disabled,
// an editable one starts in the partner box. The waiting frame goes last, so it stays up until the
// lines have finished loading.
void IncheieIncarcarea(platform::linegrids::GrilaLiniiFactura &linii, platform::controls::Frame &frmAntet,
                       platform::controls::TextBox &txtTert, platform::controls::Frame &frmAsteapta, int nrLinii,
                       bool vizualizare)
{
    linii.setNrLiniiDoc(nrLinii);
    if (vizualizare) {
        linii.Foc(0);
        frmAntet.setEnabled(false);
    } else {
        txtTert.SetFocus();
    }
    linii.IncheieIncarcarea();
    frmAsteapta.hide();
}

bool CautareProdusPermisa(const QString &filtru, QString &coloana, QString &model)
{
    // The main window is disabled while a dialog such as the centres' is open, so no product
    // search starts over it.
    if (!aMdiAlba::instance().Enabled()) {
        ReactiveazaCautarea();
        return false;
    }
    return ConditieProdus(filtru, coloana, model);
}

// Writes the partner into this computer's own lock row; the ComputerName condition leaves a row of
// another computer alone. The statement uses s.cheie, the key scrie hands to the step, rather than
// document.
bool TertInBlocare(const QString &document, const QString &tert)
{
    SalvareDocument salvare(nullptr);
    return salvare.scrie(document, [&](ScriereDocument &s) {
        s.legatura.Execute(QStringLiteral("UPDATE Lockup SET Tert = ? WHERE Document = ? AND ComputerName = ?"),
                           {tert, s.cheie, ModulSubrutine::Sesiune().NumeCalculator});
    });
}

// Null means the reading failed, which the caller must tell from a document without stored
// allocations. The latter gets a single row: a total of 250 gives one NEREPARTIZAT row with 250 in
// both amount fields.
std::shared_ptr<platform::components::ListaAlocari> AlocareStocata(bool client, const QString &document,
                                                                   const QString &tert, double total, double curs,
                                                                   const QDate &data, int ec)
{
    auto lista = std::make_shared<platform::components::ListaAlocari>();
    SalvareDocument citire(nullptr);
    const bool citita = citire.ruleaza([&] {
        auto rs = aMdiAlba::instance().Legatura().Execute(
            client ? QStringLiteral("SELECT NrDocumentIncasat, Suma, CursF, ValIniF, DataF, EcF FROM IncasariDefalcate"
                                    " WHERE NrDocumentIncasare = ? AND Magazin = ? ORDER BY Id")
                   : QStringLiteral("SELECT NrDocumentPlatit, Suma, CursF, ValIniF, DataF, EcF FROM PlatiDefalcate"
                                    " WHERE NrDocumentPlata = ? AND Furnizor = ? ORDER BY Id"),
            {document, tert});
        for (int n = 1; !rs->Eof(); rs->MoveNext(), ++n) {
            const QVariant dataF = rs->Fields(4).Value();
            lista->Adauga(n, rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble(),
                          rs->Fields(2).Value().toDouble(), rs->Fields(3).Value().toDouble(),
                          dataF.isNull() ? QDate() : QDate::fromString(dataF.toString().left(10), Qt::ISODate),
                          rs->Fields(5).Value().toInt(), QString());
        }
    });
    // Drops rows read before the error, so a partial list does not get out.
    if (!citita)
        return nullptr;
    if (lista->NumarElemente() == 0)
        lista->Adauga(1, QStringLiteral("NEREPARTIZAT"), total, curs, total, data, ec, QString());
    return lista;
}

// The row of this computer alone is deleted, so a lock another one holds on the same key stays.
void ElibereazaServiciile(const QString &cheie)
{
    try {
        aMdiAlba::instance().Legatura().Execute(QStringLiteral("DELETE FROM Lockup WHERE Document = ? AND ComputerName = ?"),
                                                {cheie, ModulSubrutine::Sesiune().NumeCalculator});
    } catch (const platform::Eroare &) {
        // The lock goes with this computer's other rows when its session ends.
    }
}

// Passes a document's header and lines to the NIR screen. False, with nothing changed, when that
// screen is not there or cannot take lines. Loading comes first because the controls filled below
// are found by name on the loaded form; one that is missing is skipped.
bool PredaNIR(const PredareNIR &nir, std::shared_ptr<ColectieRanduri> linii)
{
    platform::forms::Forma *ecranNir = ecran(shell::numeecrane::NIR);
    auto *primeste = dynamic_cast<PrimesteNIR *>(ecranNir);
    if (!ecranNir || !primeste)
        return false;
    ecranNir->Load();
    ecranNir->setTag(nir.ecranSursa);
    auto eticheta = [ecranNir](const char *nume, int index = -1) {
        return ecranNir->control<platform::controls::Label>(QString::fromLatin1(nume), index);
    };
    if (auto *f = ecranNir->control<platform::controls::Frame>(QStringLiteral("frmAsteapta")))
        f->show();
    if (auto *l = eticheta("lblClient"))
        l->setCaption(nir.client);
    if (auto *l = eticheta("lblDataDocument"))
        l->setCaption(nir.dataDocument);
    if (auto *l = eticheta("lblNIR")) {
        l->setCaption(nir.numar);
        l->setTag(QString::number(nir.depozit));
    }
    if (auto *l = eticheta("lblTipDoc"))
        l->setCaption(nir.tipDocument);
    if (auto *l = eticheta("lblDocument"))
        l->setCaption(nir.document);
    for (int i = 0; i < 5; ++i)
        if (auto *a = ecranNir->control<platform::controls::AfisajSuma>(QStringLiteral("txt"), i))
            a->setValoare(nir.valori[i]);
    for (int i = 0; i < 4; ++i)
        if (auto *l = eticheta("lbl", i))
            l->setCaption(nir.transport[i]);
    if (auto *f = ecranNir->control<platform::controls::Frame>(QStringLiteral("frmTip")))
        f->hide();
    if (auto *l = eticheta("lblDataNIR"))
        l->setBackColor(0x404040);
    // The lines go last, when the header is already in place, and are handed on as the same shared
    // collection.
    primeste->PrimesteLiniile(std::move(linii), nir.clasa, nir.codFiscal);
    ModulSubrutine::Context().EcCurent = 64;
    return true;
}

}  // namespace shell::comert
