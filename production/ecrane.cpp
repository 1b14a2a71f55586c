// The production screen in the screen registry, and the main window's branches for its list
// names: what a pick writes into the screen, and what a new entry asked from a list opens.
#include "platform/components/componentfactory.h"
#include "platform/components/cutiemesaj.h"
#include "platform/controls/textbox.h"
#include "platform/reports/raportreteta.h"
#include "production/editoareproductie.h"
#include "production/osproductie.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/ecrane.h"
#include "shell/editoareexterne.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

namespace production {

namespace {

OsProductie *ecranIncarcat()
{
    auto &e = platform::forms::instance<OsProductie>();
    return e.isLoaded() ? &e : nullptr;
}

void ramura(const char *lista, void (OsProductie::*ale)(const QStringList &))
{
    shell::inregistreazaRamuraCautare(QString::fromLatin1(lista), [ale](const shell::RandAles &r) {
        if (auto *e = ecranIncarcat())
            (e->*ale)(r.celule);
    });
}

// The production-order editor for a new order (held in the main window's pcc; its exit gives
// the focus to the production note's order field).
void DeschideEditorOrdinLucruNou()
{
    if (!shell::PregatesteEditorul(QStringLiteral("EditorOrdinLucru")))
        return;
    auto &main = aMdiAlba::instance();
    auto *editor =
        platform::components::ComponentFactory::instance().create<EditorOrdinLucru>(QStringLiteral("EditorOrdinLucru"));
    main.pcc = editor;
    QObject::connect(editor, &EditorOrdinLucru::FaUnload, &main, &aMdiAlba::pcc_FaUnload);
    const auto &s = ModulSubrutine::Sesiune();
    editor->Deschide(main.Legatura(), s.AnLucru, s.DataLucru, false, QString());
}

}  // namespace

void inregistreazaEcranele()
{
    // The production editors other screens open by class name.
    auto &fabrica = platform::components::ComponentFactory::instance();
    fabrica.setCreator(QStringLiteral("EditorEtape"), [] { return new EditorEtape; });
    fabrica.setCreator(QStringLiteral("EditorOrdinLucru"), [] { return new EditorOrdinLucru; });
    platform::reports::registerRaportReteta();
    shell::inregistreazaEcran(shell::numeecrane::OsProductie,
                              []() -> platform::forms::Forma & { return platform::forms::instance<OsProductie>(); });
    ramura("Coduri Produs - Productie", &OsProductie::aleProdusul);
    ramura("Comenzi", &OsProductie::aleComanda);
    ramura("Cautare Fise Tehnologice", &OsProductie::aleFisa);
    ramura("Coduri Produs - Productie Linii", &OsProductie::aleLinia);
    ramura("Centre De Productie - Productie Linii", &OsProductie::aleLinia);

    shell::inregistreazaRamuraCevaNou(QStringLiteral("Cautare Fise Tehnologice"), [](const QString &, platform::forms::Forma *) {
        auto &main = aMdiAlba::instance();
        shell::InchideCautarea();
        ModulSubrutine::objMesaj().Arata(QStringLiteral("De aici nu se pot introduce fise noi ! "), 16, 0, main.Caption(),
                                         3000, 3000);
        if (auto *e = ecranIncarcat(); e && e->txtCautare)
            e->txtCautare->setFocus();
    });
    shell::inregistreazaRamuraCevaNou(QStringLiteral("Comenzi"), [](const QString &, platform::forms::Forma *) {
        DeschideEditorOrdinLucruNou();
    });
}

}  // namespace production
