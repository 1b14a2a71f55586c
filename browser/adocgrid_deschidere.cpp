// The action buttons' dispatcher and the actions that create and open documents: a new
// document of the class in its editor, and the selected one previewed or, under the server's
// lock, opened for modification in the editor of its class.
#include "browser/adocgrid.h"
#include "browser/editoare.h"

#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/line.h"
#include "platform/controls/listbox.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/msgbox.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/documentdeschis.h"
#include "shell/documentlock.h"
#include "shell/drepturi.h"
#include "shell/modulsubrutine.h"
#include "shell/tiparire.h"

namespace ed = browser::editoare;

namespace {

const QString EroareDeSistem = QStringLiteral("Sistemul a detectat o erorare! Restartati aplicatia!");

// Accepts a date, a date with time, or text. Of text only the first ten characters are read, so
// "2024-03-15 10:20:00" gives 15 March 2024. Text that does not start that way, or an empty cell,
// gives an invalid QDate and no error.
QDate dataCelulei(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return QDate::fromString(v.toString().left(10), QStringLiteral("yyyy-MM-dd"));
}

// The classes whose documents are modified in ed::Facturi. ModificaDocumentul uses this to find
// the editor before locking and IncarcaEditorul to load it, so both follow a change made here.
bool clasaComerciala(int ec)
{
    switch (ec) {
    case 5: case 9: case 55: case 59: case 70: case 72: case 74: case 75: case 80: case 82: case 84: case 85:
        return true;
    default:
        return false;
    }
}

}  // namespace

void aDocGrid::cmdAction_Click(int Index)
{
    // Actions 1 to 4 do nothing while gridVizibil() is false; a new document and leaving need no
    // list.
    const bool cuLista = gridVizibil();
    // Buttons 3 and 4 change meaning with the class: for 160 and 161 they transfer the order to an
    // invoice and delete expired orders, for the rest they reverse the document and transfer the
    // delivery note.
    const bool comenzi = clasaBrowser_ == 160 || clasaBrowser_ == 161;
    switch (Index) {
    case 0:
        AdaugaDocumentul();
        break;
    case 1:
        if (cuLista)
            DeschideDocumentul();
        break;
    case 2:
        if (cuLista)
            StergeDocumentul();
        break;
    case 3:
        if (cuLista)
            comenzi ? TransferaComandaInFactura() : StorneazaDocumentul();
        break;
    case 4:
        if (cuLista)
            comenzi ? StergeComenziExpirate() : TransferaAvizInFactura();
        break;
    case 5:
        paraseste();
        break;
    default:
        break;
    }
}

void aDocGrid::AdaugaDocumentul()
{
    const auto clasa = browser::clasaDocument(clasaBrowser_);
    if (!clasa) {
        platform::forms::MsgBox(EroareDeSistem, 16, QStringLiteral("Eroare"));
        platform::forms::End();
        return;
    }
    // The right is tested before GolesteDocumentul, so a refused user leaves with the current
    // document as it was.
    if (!ModulSubrutine::AreDrept(clasa->codOptiune, QStringLiteral("A")))
        return;
    ModulSubrutine::GolesteDocumentul();
    switch (clasaBrowser_) {
    // These classes open no editor here: the chooser is shown, and its two buttons carry on.
    // Classes 74 and 84 are commercial too, but go straight to ed::Facturi.
    case 5: case 9: case 55: case 59: case 70: case 72: case 75: case 77: case 80: case 82: case 85: case 87:
        arataAlegerea();
        break;
    case 13: case 63: case 79: case 89:
        shell::DeschideDocumentNou(ed::FurnizoriEFacturi);
        break;
    case 74: case 84:
        shell::DeschideDocumentNou(ed::Facturi);
        break;
    case 2: case 3: case 4:
        shell::DeschideDocumentNou(ed::OsBonConsum);
        break;
    case 1: {
        const int r = ModulSubrutine::objMesaj().Arata(
            QStringLiteral("ATENTIE !\r\nData inventarului este corelata cu data validarii documentelor!! \r\n"
                           "Doriti sa continuati ?"),
            32, 4, titlu(), 0, 0);
        // Any answer other than Da opens nothing, though GolesteDocumentul has already run by
        // then.
        if (r == platform::components::CutieMesaj::Da)
            shell::DeschideDocumentNou(ed::OSInventar);
        break;
    }
    case 160: case 161:
        shell::DeschideDocumentNou(ed::KO);
        break;
    case 90:
        shell::DeschideDocumentNou(ed::OsProductie, {{shell::numeecrane::FisaTEhnologica, false}});
        break;
    case 91:
        deschideOrdinLucru(false, QString());
        break;
    default:
        break;
    }
}

// The invoice / return chooser; its buttons are the hand-over's (adocgrid_predare.cpp).
void aDocGrid::arataAlegerea()
{
    // Of the classes AdaugaDocumentul sends here, 5, 55, 70 and 80 offer a delivery note; the
    // rest, such as 9 or 72, offer an invoice.
    const bool aviz = clasaBrowser_ == 5 || clasaBrowser_ == 55 || clasaBrowser_ == 70 || clasaBrowser_ == 80;
    cmdFActura->setCaption(aviz ? QStringLiteral("&Aviz") : QStringLiteral("&Factura"));
    // The layout is set in full on each call, for a frame without the list: equal Y values keep
    // Line1 horizontal at 600, both buttons sit at 870, inside the frame's height of 1545.
    lstLp->hide();
    lblDOc->setTop(330);
    Line1->setY1(600);
    Line1->setY2(600);
    cmdFActura->setTop(870);
    cmdREtur->setTop(870);
    frmTip->setHeight(1545);
    frmTip->show();
    frmTip->raise();
    cmdFActura->SetFocus();
    DezactiveazaComenzile();
}

// The production-order editor is an outside component, held here until its exit event.
void aDocGrid::deschideOrdinLucru(bool existent, const QString &cheie)
{
    auto &fabrica = platform::components::ComponentFactory::instance();
    // Tested before the main window is disabled, so a missing component cannot leave it locked.
    // The controls are reopened because ModificaDocumentul arrives here with them closed.
    if (!fabrica.has(QStringLiteral("EditorOrdinLucru"))) {
        ActiveazaComenzile();
        return;
    }
    aMdiAlba &mdi = aMdiAlba::instance();
    mdi.setEnabled(false);
    pcom = fabrica.create(QStringLiteral("EditorOrdinLucru"));
    // Signal and slot are matched by text at run time, since the component is known here just as a
    // QObject; a renamed one still compiles but no longer connects. Connecting before Deschide
    // also catches an exit raised during that call.
    connect(pcom, SIGNAL(FaUnload()), this, SLOT(pcom_FaUnload()));
    const DateSesiune &s = ModulSubrutine::Sesiune();
    // The method is found by name and argument types, so this list must match the signature of
    // Deschide exactly. The direct connection runs it before invokeMethod returns, while the
    // referenced arguments are still alive.
    QMetaObject::invokeMethod(pcom, "Deschide", Qt::DirectConnection, Q_ARG(QObject *, &mdi.Legatura()),
                              Q_ARG(int, s.AnLucru), Q_ARG(QDate, s.DataLucru), Q_ARG(bool, existent),
                              Q_ARG(QString, cheie));
}

void aDocGrid::pcom_FaUnload()
{
    // Done outside the isLoaded() test, so the main window is released even if the browser was
    // unloaded while the editor was open.
    aMdiAlba::instance().setEnabled(true);
    // The control pointers are valid just while the window is loaded. cmbLuna takes the focus last
    // because ActiveazaComenzile, called without a target, puts it on the first action button.
    if (isLoaded()) {
        frmAsteapta->hide();
        Grid->hide();
        ActiveazaComenzile();
        cmbLuna->SetFocus();
    }
    // Deletion is deferred because this slot runs inside the component's own signal; destroying it
    // at once would pull the object from under its caller.
    if (pcom)
        pcom->deleteLater();
    pcom = nullptr;
}

// The selected row into the current-document context, by the class's column positions.
void aDocGrid::preiaRandulInContext()
{
    ContextDocument &c = ModulSubrutine::Context();
    // Column positions of the warehouse, date and key; date 1 and key 2 hold unless a class
    // overrides them. Class 64 reads columns 8, 1 and 4, class 90 reads 5, 1 and 2. Classes 91,
    // 160 and 161 leave the context untouched, and their key is read later from column 3.
    int dep = 0, data = 1, cheie = 2;
    switch (clasaBrowser_) {
    case 64: dep = 8; cheie = 4; break;
    case 1: case 2: case 3: case 4: dep = 3; break;
    case 90: dep = 5; break;
    case 91: case 160: case 161: return;
    default: dep = 6; break;
    }
    c.DepozitCurent = platform::os::cbyteVB(celula(dep));
    c.DataDocCurent = dataCelulei(celula(data));
    c.DataPlatiiCurenta = c.DataDocCurent;
    c.DocumentCurent = celula(cheie).toString().trimmed();
}

void aDocGrid::DeschideDocumentul()
{
    const auto clasa = browser::clasaDocument(clasaBrowser_);
    if (!clasa) {
        platform::forms::MsgBox(EroareDeSistem, 16, QStringLiteral("Eroare"));
        platform::forms::End();
        return;
    }
    // Row 0 and group rows stand for no document, so the context keeps its earlier values.
    if (Grid->Row() == 0 || Grid->IsGroupRow(Grid->Row()))
        return;
    preiaRandulInContext();
    arataAsteptarea();
    const int r = ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti doar vizualizarea documentului?"), 32, 4,
                                                    QStringLiteral("Vizualizare-Modificare"), 0, 0);
    // Every answer but Da means modification, which then needs the right "M" instead of "V".
    const bool vizualizare = r == platform::components::CutieMesaj::Da;
    if (!ModulSubrutine::AreDrept(clasa->codOptiune, vizualizare ? QStringLiteral("V") : QStringLiteral("M"))) {
        ActiveazaComenzile();
        return;
    }
    // Whoever runs next must reopen the controls: the preview does so at its end, modification on
    // the paths where no editor opens, and the production order through pcom_FaUnload.
    DezactiveazaComenzile();
    if (vizualizare)
        VizualizeazaDocumentul();
    else
        ModificaDocumentul();
}

// The previews belong to the printing subsystem, reached by id with the document's key and
// class; the browser chooses the print by class (a voucher or transfer by its type's print
// form) and gives its controls back afterwards.
QWidget *aDocGrid::cadruAsteptare() const { return frmAsteapta; }
QWidget *aDocGrid::grilaDocumente() const { return Grid; }

void aDocGrid::VizualizeazaDocumentul()
{
    using shell::IdTiparire;
    ContextDocument &c = ModulSubrutine::Context();
    // The context is captured by reference, so a key assigned in a case just before the call is
    // the one printed. The class sent is the browser's, not the row's.
    auto tipareste = [&c, this](IdTiparire id) { shell::Tipareste(id, {c.DocumentCurent, int(clasaBrowser_)}); };
    switch (clasaBrowser_) {
    case 64:
        c.DocumentCurent = celula(4).toString().trimmed();
        tipareste(IdTiparire::aDocGrid_VizualizeazaNIR);
        break;
    case 91:
        shell::Tipareste(IdTiparire::aDocGrid_VizualizeazaComandaProductie, {celula(3).toString().trimmed(), 91});
        break;
    case 160:
    case 161:
        c.DocumentCurent = celula(3).toString().trimmed();
        tipareste(IdTiparire::aDocGrid_VizualizeazaComanda);
        break;
    case 90:
        tipareste(IdTiparire::aDocGrid_VizualizeazaNotaProductie);
        break;
    case 1:
        tipareste(IdTiparire::aDocGrid_VizualizeazaInventar);
        break;
    // A trade list holds returns and invoiced notes too: the print takes the row's own class
    // (a return prints as one, an invoiced note hands its class to the report).
    case 5: case 55: case 70: case 80:
        shell::Tipareste(IdTiparire::aDocGrid_VizualizeazaAviz, {c.DocumentCurent, celula(3).toInt()});
        break;
    case 2:
    case 3:
    case 4: {
        // Class 4 finds its print form through the transfer header, classes 2 and 3 through the
        // consumption voucher header. A type without a form comes back as 'Doc Sters'.
        const QString sql =
            clasaBrowser_ == 4
                ? QStringLiteral("SELECT coalesce(TipuriBonConsum.[Forma Tiparire], 'Doc Sters') FROM TipuriBonConsum"
                                 " INNER JOIN CapTransF ON TipuriBonConsum.NumarBonConsum = CapTransF.TipTransfer"
                                 " WHERE CapTransF.IdTransfer = ?")
                : QStringLiteral("SELECT coalesce(TipuriBonConsum.[Forma Tiparire], 'Doc Sters') FROM TipuriBonConsum"
                                 " INNER JOIN CapBonConsum ON TipuriBonConsum.NumarBonConsum = CapBonConsum.[Tip Bon Consum]"
                                 " WHERE CapBonConsum.IdBonConsum = ?");
        auto rs = aMdiAlba::instance().Legatura().Execute(sql, {c.DocumentCurent});
        // A missing header or type row gives the same marker as an empty form, so both end in the
        // message below. The text is copied out before the recordset closes; a form matching none
        // of the three values prints nothing.
        const QString forma = rs->Eof() ? QStringLiteral("Doc Sters") : rs->Fields(0).Value().toString().trimmed();
        rs->Close();
        if (forma == QLatin1String("Doc Sters"))
            ModulSubrutine::objMesaj().Arata(QStringLiteral("Acest document a fost sters sau este anulat!"), 64, 0,
                                             QStringLiteral("Atentie!"), 0, 0);
        else if (forma.compare(QLatin1String("Aviz"), Qt::CaseInsensitive) == 0)
            tipareste(clasaBrowser_ == 4 ? IdTiparire::aDocGrid_VizualizeazaTransferAviz
                                         : IdTiparire::aDocGrid_VizualizeazaBonConsumAviz);
        else if (forma.compare(QLatin1String("Bon Consum"), Qt::CaseInsensitive) == 0)
            tipareste(clasaBrowser_ == 4 ? IdTiparire::aDocGrid_VizualizeazaTransferBon
                                         : IdTiparire::aDocGrid_VizualizeazaBonConsum);
        break;
    }
    default:
        shell::Tipareste(IdTiparire::aDocGrid_VizualizeazaFactura, {c.DocumentCurent, celula(3).toInt()});
        break;
    }
    ActiveazaComenzile();
    lstLp->Clear();
    lstLp->AddItem(QStringLiteral("LP - Implicit"));
}

void aDocGrid::ModificaDocumentul()
{
    ContextDocument &c = ModulSubrutine::Context();
    switch (clasaBrowser_) {
    case 64:
        // The interface is asked for before loading, so a missing editor is noticed while the
        // controls can still be handed back.
        if (auto *nota = ed::ca<shell::IncarcaNotaReceptie>(ed::NIR)) {
            ed::incarca(ed::NIR);
            nota->IncarcaNIR(shell::DocumentDeschis::dinSesiune());   // the row taken above
        } else {
            ActiveazaComenzile();
        }
        return;
    case 91:
        deschideOrdinLucru(true, celula(3).toString());
        return;
    case 160:
    case 161: {
        c.DocumentCurent = celula(3).toString().trimmed();
        // Reopened before the editor test, so the browser is usable whether it stays on screen or
        // is hidden for the order editor.
        ActiveazaComenzile();
        auto *comanda = ed::ca<shell::IncarcaDocument>(ed::KO);
        if (!comanda)
            return;
        Hide();
        ed::incarca(ed::KO);
        comanda->Incarca(shell::DocumentDeschis::dinSesiune());   // the order of the row
        return;
    }
    default:
        break;
    }
    // Nothing to lock for when the class's editor is not built yet.
    QString editor;
    // These tests must stay in step with the branches of IncarcaEditorul: a class given an editor
    // here but no branch there would be locked and then open nothing.
    if (clasaComerciala(clasaBrowser_))
        editor = ed::Facturi;
    else if (browser::esteClasaValuta(clasaBrowser_))
        editor = ed::FurnizoriEFacturi;
    else if (clasaBrowser_ >= 2 && clasaBrowser_ <= 4)
        editor = ed::OsBonConsum;
    else if (clasaBrowser_ == 90)
        editor = ed::OsProductie;
    else if (clasaBrowser_ == 1)
        editor = ed::OSInventar;
    if (editor.isEmpty() || !ed::exista(editor)) {
        ActiveazaComenzile();
        return;
    }
    // Zero lets the editor load. Any other result gives the controls back and moves the focus to
    // the first text box.
    const int r = ModulSubrutine::IncepeDocument({.Operatiune = 10});
    if (r != 0) {
        ActiveazaComenzile();
        (*txt)(0)->SetFocus();
        return;
    }
    IncarcaEditorul();
}

void aDocGrid::IncarcaEditorul()
{
    // The row taken into the session and locked by Start, under the key Start gave back, is
    // the document the editor gets as its own, as the editor's load leaves the session.
    shell::DocumentDeschis document = shell::DocumentDeschis::dinSesiune();
    // The order matters: the document is made current, the editor loads for its class, and the
    // session is read again afterwards to pick up what the load changed. The capture is by
    // reference, so a class set later on the document is seen here.
    auto incarcaAviz = [&document](const QString &editor) {
        document.activeaza();   // the editor's load lays itself out for the document's class
        ed::incarca(editor);
        if (auto *e = ed::ca<shell::IncarcaAvizul>(editor))
            e->IncarcaAviz(shell::DocumentDeschis::dinSesiune());
    };
    // Unlike the helper above, this does not put the document back into the session first;
    // production notes and inventories load with the session as it stands.
    auto incarcaDocument = [](const QString &editor, const QVariantMap &moduri = {}) {
        ed::incarca(editor, moduri);
        if (auto *e = ed::ca<shell::IncarcaDocument>(editor))
            e->Incarca(shell::DocumentDeschis::dinSesiune());
    };
    if (clasaComerciala(clasaBrowser_) || browser::esteClasaValuta(clasaBrowser_)) {
        // A browser class lists derived classes too: the editor works in the row's own class.
        document.clasa = celula(3).toInt();
        // The editor follows the browser's class while the document keeps the row's: in a class 5
        // list, a row with 9 in column 3 opens ed::Facturi with class 9. The class must be set
        // before this call, which activates the document.
        incarcaAviz(clasaComerciala(clasaBrowser_) ? ed::Facturi : ed::FurnizoriEFacturi);
    } else if (clasaBrowser_ >= 2 && clasaBrowser_ <= 4) {
        incarcaAviz(ed::OsBonConsum);
    } else if (clasaBrowser_ == 90) {
        incarcaDocument(ed::OsProductie, {{shell::numeecrane::FisaTEhnologica, false}});
    } else if (clasaBrowser_ == 1) {
        incarcaDocument(ed::OSInventar);
    }
}
