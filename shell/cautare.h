#pragma once
// The shared lookup popup as the screens use it: opening it over the disabled main window, and
// the main window's branches per list name.
//
// A screen that needs a pick builds the statement (every value it takes from outside bound to
// a "?"), and calls DeschideCautarea with a list name; the popup's events go to the main
// window's handlers (aMdiAlba::GridFiltru_*). The handler of a picked row runs the branch
// registered for the list name, exactly as named (case and blanks count); each screen's issue
// registers its branches at start-up. A picked row reaches its branch as cells: cell 0 is the
// row's number and is never read, cell k is the k-th column of the screen's statement, so the
// statement fixes what each branch reads.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <memory>

namespace platform::components { class ListaAlocari; }
namespace platform::forms { class Forma; }

namespace shell {

// A picked row as its branch receives it.
struct RandAles {
    QString Deunde;                   // the list name
    QString TextulTrimis;             // the cells joined by ";" (a ";" in a value sent as ",")
    QStringList celule;               // the cells, unchanged
    platform::forms::Forma *ecran;    // the screen in front when the pick came (ActiveForm), or null
};
using RamuraCautare = std::function<void(const RandAles &rand)>;

// New-entry requests (and, for the allocation list names, the confirmed allocation): the
// branch receives the list name and the screen in front.
using RamuraCevaNou = std::function<void(const QString &Deunde, platform::forms::Forma *ecran)>;

// A second registration under the same name replaces the first; an empty function removes it.
void inregistreazaRamuraCautare(const QString &numeLista, RamuraCautare ramura);
void inregistreazaRamuraCevaNou(const QString &numeLista, RamuraCevaNou ramura);
// Twin screens (the two trade editors) share list names and control names but are filled by
// their own code: a branch registered for a screen's name serves that screen when it is in
// front, before the branch of the list name alone.
void inregistreazaRamuraCautare(const QString &numeEcran, const QString &numeLista, RamuraCautare ramura);
void inregistreazaRamuraCevaNou(const QString &numeEcran, const QString &numeLista, RamuraCevaNou ramura);
// The branch of exactly this list name (for the screen in front when given), or an empty function.
RamuraCautare ramuraCautare(const QString &numeLista, const platform::forms::Forma *ecran = nullptr);
RamuraCevaNou ramuraCevaNou(const QString &numeLista, const platform::forms::Forma *ecran = nullptr);

// Lookup mode: a new popup into aMdiAlba.GridFiltru with its events connected to the main
// window's handlers, the main window disabled, then Deschide(sql, numeLista, Legatura, 0, 0,
// "ROL", nothing, 0, 1, 0, 0). A statement that fails comes back through the filter-error
// handler, which closes the popup again.
void DeschideCautarea(const QString &sql, const QString &numeLista, const QVariantList &valori = {});

// Allocation mode (the "Alocare ..." list names): the same, with the currency of the documents
// to settle, the stored allocation of a document being modified (or null), the amount to
// spread, the rate (1 in lei), the document's date and class.
void DeschideAlocarea(const QString &sql, const QString &numeLista, const QString &valuta,
                      std::shared_ptr<platform::components::ListaAlocari> alocari, double suma, double curs,
                      const QDate &data, int clasa, const QVariantList &valori = {});

// What a lookup field's key does while the main window is disabled and a popup is held: the
// popup comes back to the front instead of a new one. False when there is none to bring back.
bool ReactiveazaCautarea();

// True while the main window is disabled (a lookup popup or an outside window holds the user):
// the popup, if any, comes back to the front, and the caller does nothing else with its key or
// click.
bool FereastraExternaDeschisa();

}  // namespace shell
