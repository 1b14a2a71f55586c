#pragma once
// The editor whose document a print routine prints, reached through the screen registry and the
// document it hands over (so this library links no editor), and the guard that gives the screen
// back on every path.
#include "printing/bonfiscal.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class QWidget;
namespace platform::db { class Legatura; }
namespace platform::forms { class Forma; }
namespace platform::linegrids { class ColectieRanduri; }
namespace shell { class DocumentDeTiparit; }

namespace printing {

// The open document of the registered editor `nume` and the editor itself, as the editor hands
// them over (shell::DocumentDeTiparit); nullptr when no such editor is built.
struct EditorDeschis {
    platform::forms::Forma *forma = nullptr;
    shell::DocumentDeTiparit *editor = nullptr;
    explicit operator bool() const { return editor != nullptr; }
};
EditorDeschis editorDeschis(const QString &nume);

// The product lines of a document for its fiscal receipt (text lines included, as the receipt
// leaves them out itself).
QList<LinieBon> liniiPentruBon(const platform::linegrids::ColectieRanduri *linii);

// Shows the wait frame and disables the main window and the editor; the destructor gives all
// three back, whatever way the routine ends.
class GardaTiparire {
public:
    GardaTiparire(platform::forms::Forma *editor, QWidget *asteptare);
    ~GardaTiparire();
    GardaTiparire(const GardaTiparire &) = delete;
    GardaTiparire &operator=(const GardaTiparire &) = delete;

private:
    QPointer<QWidget> asteptare_;
    platform::forms::Forma *editor_;
};

// The browser's wait frame, and its list (a receipt note's preview is placed over it); nullptr
// while the browser is not loaded.
QWidget *asteptareBrowser();
QWidget *grilaBrowser();

// One preview of a stored document from the browser: the browser's wait frame and the main
// window held while `fa` reads and calls; `fa` returns the message to show once they are given
// back ("" for none). An error it raises is shown under the title "Eroare".
void previzualizare(const std::function<QString(platform::db::Legatura &)> &fa);

}  // namespace printing
