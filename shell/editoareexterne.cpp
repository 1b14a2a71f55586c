/*
 * Opens editors on behalf of other screens and ties their closing back to the main window. The
 * settings, chart and predefined-entries openings share one order: PregatesteEditorul clears the
 * popup and disables the main window, the component factory creates the editor, a main window
 * member holds it, its exit signal is connected, and Deschide starts it with the session's values.
 * DeschideEditorDocument leaves the popup alone and takes its closing callback from the caller.
 * ramuraCevaNouComuna turns a list name into one of these actions.
 */
#include "shell/editoareexterne.h"

#include "shell/cautare.h"
#include "shell/validare.h"

#include "platform/components/componentfactory.h"
#include "shell/dialogcentre.h"
#include "shell/selectorcotatie.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"
#include "platform/components/editorplangeneral.h"
#include "shell/editorsabloane.h"
#include "shell/editorsetari.h"
#include "platform/components/fereastracautare.h"
#include "platform/forms/forma.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

namespace shell {

using platform::components::ComponentFactory;

void inregistreazaComponentele()
{
    auto &fabrica = ComponentFactory::instance();
    auto adauga = [&fabrica](const QString &clasa, ComponentFactory::Creator creeaza) {
        // The test comes before setCreator so that a creator registered earlier is not replaced,
        // which also makes a second call of this function harmless.
        if (!fabrica.has(clasa))
            fabrica.setCreator(clasa, std::move(creeaza));
    };
    adauga(QStringLiteral("DialogCentre"), [] { return new DialogCentre; });
    adauga(QStringLiteral("EditorAjustari"), [] { return new EditorAjustari; });
    adauga(QStringLiteral("EditorDecontariDiverse"), [] { return new EditorDecontariDiverse; });
    adauga(QStringLiteral("EditorSabloane"), [] { return new EditorSabloane; });
    adauga(QStringLiteral("EditorSetari"), [] { return new EditorSetari; });
    adauga(QStringLiteral("SelectorCotatie"), [] { return new SelectorCotatie; });
}

// The popup is closed before the class is looked up, so it is gone even when the answer is false.
// After true the caller has to go on and open the editor, because the main window stays disabled
// until that editor's exit handler runs.
bool PregatesteEditorul(const QString &clasa)
{
    auto &main = aMdiAlba::instance();
    if (main.GridFiltru)
        main.GridFiltru->Inchide();
    main.GridFiltru.reset();
    if (!ComponentFactory::instance().has(clasa)) {
        // No editor will open here, so no exit handler would come to enable the window again.
        main.setEnabled(true);
        return false;
    }
    main.setEnabled(false);
    return true;
}

void DeschideEditorSetari(const QString &lista)
{
    if (!PregatesteEditorul(QStringLiteral("EditorSetari")))
        return;
    auto &main = aMdiAlba::instance();
    auto *editor = ComponentFactory::instance().create<shell::EditorSetari>(QStringLiteral("EditorSetari"));
    // The holder is set and the exit signal connected before Deschide, so an exit raised while the
    // editor is still opening already finds both in place.
    main.objParametraj = editor;
    editor->setCutieMesaj(&ModulSubrutine::objMesaj());
    QObject::connect(editor, &shell::EditorSetari::Iesire, &main, &aMdiAlba::objParametraj_Iesire);
    const auto &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), lista, s.IdSocietate, s.IdUtilizator);
}

// Names are compared exactly, case included. "Alte Plati" opens the settings editor on "Plati",
// while "Banci", which has a null second column, opens it on "Banci". A name that matches nothing
// gives an empty function, which the caller must test before calling.
RamuraCevaNou ramuraCevaNouComuna(const QString &numeLista)
{
    static const struct {
        const char *lista;
        const char *editor;   // null: the list's own name
    } liste[] = {{"Tipuri de clienti", nullptr}, {"Categorii de clienti", nullptr}, {"Tipuri de furnizori", nullptr},
                 {"Categorii de furnizori", nullptr}, {"Tipuri de produse", nullptr}, {"Unitati de vinzare", nullptr},
                 {"Rate TVA", nullptr}, {"Grupe de produse", nullptr}, {"Subgrupe de produse", nullptr},
                 {"Coduri vamale", nullptr}, {"Alte Documente Iesire", nullptr}, {"Alte Documente Intrare", nullptr},
                 {"Documente de Transfer", nullptr}, {"Documente Corectie Terti", nullptr}, {"Banca Tert", nullptr},
                 {"Banci", nullptr}, {"Casierii", nullptr}, {"Documente de iesire", nullptr}, {"Serii Avize", nullptr},
                 {"Alte Incasari", "Incasari"}, {"Alte Plati", "Plati"}, {"Producatori", nullptr},
                 {"Angajati", nullptr}, {"Centre De Productie - Productie Linii", "Centre de productie"},
                 {"Grupe Amortizari", nullptr}, {"Locatii", nullptr}, {"Grupe De Munca", "Salarii"}};
    for (const auto &l : liste)
        if (numeLista == QLatin1String(l.lista)) {
            // The name is copied into a QString and captured by value, because the returned
            // function runs after this one has ended.
            const QString editor = QString::fromLatin1(l.editor ? l.editor : l.lista);
            return [editor](const QString &, platform::forms::Forma *) { DeschideEditorSetari(editor); };
        }
    if (numeLista == QLatin1String("Facturi Cheltuieli Externe"))
        return [](const QString &, platform::forms::Forma *ecran) {
            // The popup is closed first because that also enables the main window, and a widget
            // under a disabled parent cannot take the focus. With no screen, or no such control on
            // it, closing the popup is all that happens.
            InchideCautarea();
            if (QWidget *camp = ecran ? ecran->control(QStringLiteral("txt"), 10) : nullptr)
                camp->setFocus();
        };
    return {};
}

void InchideCautarea()
{
    auto &main = aMdiAlba::instance();
    if (main.GridFiltru)
        main.GridFiltru->Inchide();
    main.GridFiltru.reset();
    main.setEnabled(true);
}

void DeschideEditorPlanGeneralNou()
{
    // EditorPlanGeneral is not among the classes inregistreazaComponentele adds, so this opens
    // something only if its creator was registered elsewhere.
    if (!PregatesteEditorul(QStringLiteral("EditorPlanGeneral")))
        return;
    auto &main = aMdiAlba::instance();
    auto *editor =
        ComponentFactory::instance().create<platform::components::EditorPlanGeneral>(QStringLiteral("EditorPlanGeneral"));
    main.Contite = editor;
    QObject::connect(editor, &platform::components::EditorPlanGeneral::FaUnload, &main, &aMdiAlba::Contite_FaUnload);
    const auto &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), s.DataLucru, false, s.IdSocietate, s.IdUtilizator, {}, {}, {}, {}, {}, false, QDate());
}

void DeschideEditorSabloane()
{
    if (!PregatesteEditorul(QStringLiteral("EditorSabloane")))
        return;
    auto &main = aMdiAlba::instance();
    auto *editor = ComponentFactory::instance().create<shell::EditorSabloane>(QStringLiteral("EditorSabloane"));
    main.objConta = editor;
    editor->setCutieMesaj(&ModulSubrutine::objMesaj());
    QObject::connect(editor, &shell::EditorSabloane::FaUnload, &main, &aMdiAlba::objConta_FaUnload);
    const auto &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), s.DataLucru, s.IdSocietate, s.IdUtilizator);
}

shell::EditorDocumentSimplu *DeschideEditorDocument(const QString &clasa, quint8 tip, double vizualizare,
                                                                   int editare, const QString &cheie, QObject *context,
                                                                   std::function<void()> laInchidere)
{
    using namespace platform::components;
    auto &fabrica = ComponentFactory::instance();
    // Tested before anything is changed: on null the main window keeps its state and laInchidere
    // is never connected, so the caller must not wait for it.
    if (!fabrica.has(clasa))
        return nullptr;
    auto *editor = fabrica.create<EditorDocumentSimplu>(clasa);
    // Qt ties the connection to context as well: once that object is destroyed, the callback is no
    // longer called.
    QObject::connect(editor, &EditorDocumentSimplu::FaUnload, context, std::move(laInchidere));
    auto &main = aMdiAlba::instance();
    main.setEnabled(false);
    const auto &s = ModulSubrutine::Sesiune();
    // The period check is installed before Deschide, so it is already there when the user can
    // first save.
    PuneInchidereaPerioadei(*editor, tip);
    // Both take the same opening arguments.
    if (auto *ajustari = qobject_cast<EditorAjustari *>(editor)) {
        ajustari->Deschide(main.Legatura(), s.AnLucru, s.DataLucru, s.IdSocietate, tip, vizualizare, editare, cheie,
                           s.IdUtilizator);
    } else if (auto *decontari = qobject_cast<EditorDecontariDiverse *>(editor)) {
        decontari->Deschide(main.Legatura(), s.AnLucru, s.DataLucru, s.IdSocietate, tip, vizualizare, editare, cheie,
                            s.IdUtilizator);
    }
    return editor;
}

void PuneInchidereaPerioadei(shell::EditorDocumentSimplu &editor, quint8 tip)
{
    // Only kind 2 selects the receipts; any other value falls to the payments.
    const QString familie = tip == 2 ? QStringLiteral("Incasari") : QStringLiteral("Plati");
    // Only the family name is captured. The connection and the company are read again at each
    // check, so the answer follows the session as it stands then, not as it was when the editor
    // opened.
    editor.setVerificaData([familie](const QDate &data) {
        return VerificaDataValidare(aMdiAlba::instance().Legatura(), ModulSubrutine::Sesiune().IdSocietate, familie,
                                    data);
    });
}

}  // namespace shell
