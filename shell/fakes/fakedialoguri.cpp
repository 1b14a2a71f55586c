/*
 * Stands in for three dialogs so that tests can drive the code that opens them. Installing a fake
 * replaces the factory's creator for that name; each object then made is remembered, and the test
 * fetches the newest one through last(). Deschide stores its arguments and marks the fake open,
 * and raiseFaUnload ends that opening by emitting the exit signal. Uninstalling registers a
 * creator of the real class again.
 */
#include "shell/fakes/fakedialoguri.h"

#include "platform/components/componentfactory.h"

#include <QPointer>

namespace shell {

using namespace platform;
using namespace platform::components;

namespace {
// QPointer does not own the fake and turns null when it is destroyed, so last() gives nullptr
// rather than a dangling pointer.
QPointer<FakeDialogCentre> ultimulDialog;
QPointer<FakeEditorAjustari> ultimulEditor;
QPointer<FakeEditorDecontariDiverse> ultimulDecontari;
}  // namespace

void FakeDialogCentre::Deschide(platform::db::Legatura &legatura,
                                std::shared_ptr<platform::linegrids::ColectieRanduri> randuri, double suma,
                                bool doarCitire, qint32 idUtilizator, qint32 idSocietate)
{
    // The connection is kept as a bare address, while the shared pointer keeps the row collection
    // alive as long as this record exists.
    openings_.append({&legatura, std::move(randuri), suma, doarCitire, idUtilizator, idSocietate});
    open_ = true;
}

void FakeDialogCentre::raiseFaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV)
{
    if (!open_)
        return;
    // Cleared before the signal, so a slot that calls Deschide again leaves the fake open for the
    // next raise.
    open_ = false;
    Q_EMIT FaUnload(std::move(LiniiCV));
}

void FakeDialogCentre::installInFactory()
{
    // Only fakes made by this creator reach last(); one a test constructs itself does not.
    ComponentFactory::instance().setCreator(QStringLiteral("DialogCentre"), [] {
        auto *d = new FakeDialogCentre;
        ultimulDialog = d;
        return static_cast<QObject *>(d);
    });
}

void FakeDialogCentre::uninstallFromFactory()
{
    // The last fake made stays reachable through last() while it lives.
    ComponentFactory::instance().setCreator(QStringLiteral("DialogCentre"), [] { return new DialogCentre; });
}

FakeDialogCentre *FakeDialogCentre::last() { return ultimulDialog.data(); }

void FakeEditorAjustari::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru,
                                  qint32 idSocietate, quint8 tip, double vizualizare, int editare,
                                  const QString &cheie, qint32 idUtilizator)
{
    openings_.append({&legatura, anLucru, dataLucru, idSocietate, tip, vizualizare, editare, cheie, idUtilizator});
    open_ = true;
}

void FakeEditorAjustari::raiseFaUnload()
{
    if (!open_)
        return;
    // Closing first also makes a second raise from inside a slot do nothing.
    open_ = false;
    Q_EMIT FaUnload();
}

void FakeEditorAjustari::installInFactory()
{
    ComponentFactory::instance().setCreator(QStringLiteral("EditorAjustari"), [] {
        auto *e = new FakeEditorAjustari;
        ultimulEditor = e;
        return static_cast<QObject *>(e);
    });
}

void FakeEditorAjustari::uninstallFromFactory()
{
    ComponentFactory::instance().setCreator(QStringLiteral("EditorAjustari"), [] { return new EditorAjustari; });
}

FakeEditorAjustari *FakeEditorAjustari::last() { return ultimulEditor.data(); }

void FakeEditorDecontariDiverse::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru,
                                          qint32 idSocietate, quint8 tip, double vizualizare, int editare,
                                          const QString &cheie, qint32 idUtilizator)
{
    // Openings accumulate and are not cleared on exit: two openings with a raise between them
    // leave two records.
    openings_.append({&legatura, anLucru, dataLucru, idSocietate, tip, vizualizare, editare, cheie, idUtilizator});
    open_ = true;
}

void FakeEditorDecontariDiverse::raiseFaUnload()
{
    if (!open_)
        return;
    open_ = false;
    Q_EMIT FaUnload();
}

void FakeEditorDecontariDiverse::installInFactory()
{
    ComponentFactory::instance().setCreator(QStringLiteral("EditorDecontariDiverse"), [] {
        auto *e = new FakeEditorDecontariDiverse;
        ultimulDecontari = e;
        return static_cast<QObject *>(e);
    });
}

void FakeEditorDecontariDiverse::uninstallFromFactory()
{
    // The creator is replaced, not removed, so the name still yields an editor afterwards.
    ComponentFactory::instance().setCreator(QStringLiteral("EditorDecontariDiverse"),
                                            [] { return new EditorDecontariDiverse; });
}

FakeEditorDecontariDiverse *FakeEditorDecontariDiverse::last() { return ultimulDecontari.data(); }

}  // namespace shell
