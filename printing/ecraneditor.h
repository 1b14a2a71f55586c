#pragma once
// What the print routines read of an editor, by name through the screen registry (so this
// library links no editor), and the guard that gives the screen back on every path.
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

namespace printing {

class EcranEditor {
public:
    explicit EcranEditor(const QString &nume);
    bool exista() const { return forma_ != nullptr; }
    platform::forms::Forma *forma() const { return forma_; }

    // A text box's Text, a label's or frame's Caption, a numeric box's Valoare; "" / 0 when the
    // control is missing.
    QString text(const QString &control, int index = -1) const;
    double valoare(const QString &control) const;
    // A public member of the form (a Q_PROPERTY such as DinAviz or strCasierieId).
    QString membru(const QString &nume) const;
    // The lines of the line grid named `grila` (its LiniiDocument); empty when it has none.
    std::shared_ptr<platform::linegrids::ColectieRanduri> linii(const QString &grila) const;
    QList<LinieBon> liniiBon(const QString &grila) const;
    QWidget *control(const QString &nume) const;

private:
    platform::forms::Forma *forma_ = nullptr;
};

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

// One preview of a stored document from the browser: the browser's wait frame and the main
// window held while `fa` reads and calls; `fa` returns the message to show once they are given
// back ("" for none). An error it raises is shown under the title "Eroare".
void previzualizare(const std::function<QString(platform::db::Legatura &)> &fa);

}  // namespace printing
