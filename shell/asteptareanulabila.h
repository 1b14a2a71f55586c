#pragma once
// Long work on the GUI thread (over a second: a book stock of 100,000 products, a long
// depreciation plan) shows in its screen's wait frame how far it got, and the user can stop it
// with Escape or the "Renunta" button shown under the frame. The work calls continua() between
// two of its blocks: the frame shows the progress, the window events are processed (so it
// repaints and sees the cancel), and the answer is false once the user cancelled; the work then
// ends without writing anything (it throws Anulare, its transaction rolls back).
// While it lives, every other key and click is held back, so nothing else starts meanwhile.
#include "platform/db/legatura.h"
#include "platform/os/eroare.h"

#include <QElapsedTimer>

#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QString>

namespace platform::controls {
class Frame;
class Label;
class ProgressBar;
}  // namespace platform::controls

namespace shell {

class AsteptareAnulabila : public QObject {
public:
    // `bara`: the frame's progress bar, when it has one; else the count goes after the caption
    // `eticheta` ("Asteptati Va Rog !! 3 / 12"), which gets its own text back at the end.
    AsteptareAnulabila(platform::controls::Frame *cadru, platform::controls::ProgressBar *bara,
                       platform::controls::Label *eticheta = nullptr);
    ~AsteptareAnulabila() override;
    AsteptareAnulabila(const AsteptareAnulabila &) = delete;
    AsteptareAnulabila &operator=(const AsteptareAnulabila &) = delete;

    bool continua(int facute, int total);
    bool anulata() const { return anulata_; }
    QPushButton *butonRenunta() const { return buton_; }

    // The error a cancelled work throws, and how its caller knows it from a failure.
    static platform::Eroare Anulare();
    static bool esteAnulare(const platform::Eroare &e);

protected:
    bool eventFilter(QObject *obiect, QEvent *eveniment) override;

private:
    QPointer<platform::controls::ProgressBar> bara_;
    QPointer<platform::controls::Label> eticheta_;
    QString textEticheta_;
    QPointer<QPushButton> buton_;
    bool anulata_ = false;
};

// Work handed to the server in one call (a stored procedure) tells nothing of how far it got.
// While this lives, each statement that call runs on `legatura` first gives the wait a turn (at
// most every tenth of a second), so the frame repaints and sees the cancel; once cancelled, the
// statement fails with Anulare and the call rolls back whole.
class AnulareInComenzi : public platform::db::StatementObserver {
public:
    AnulareInComenzi(platform::db::Legatura &legatura, AsteptareAnulabila &asteptare);
    ~AnulareInComenzi() override;
    AnulareInComenzi(const AnulareInComenzi &) = delete;
    AnulareInComenzi &operator=(const AnulareInComenzi &) = delete;

    void beforeStatement(const QString &sql, const QVariantList &values) override;

private:
    platform::db::Legatura &legatura_;
    AsteptareAnulabila &asteptare_;
    QElapsedTimer ultimaTura_;
};

}  // namespace shell
