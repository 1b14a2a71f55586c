#pragma once
// The wait for another computer's write lock, as the user sees it. The main window's connection
// calls pas() while a statement waits for a lock another process holds (a save, a delete, a
// stock recomputation on another computer), and on a server while a statement of a write is not
// answered yet. A short wait shows nothing; a longer one shows a small window, with "Renunta":
// that button or Escape gives the wait up, the statement ends with "Operatia a fost anulata."
// and nothing is written. The window says the database is in use by another computer only while
// the connection says another one holds what the statement waits for; otherwise that the server
// is working (a slow save of the user's own is no other computer's doing). Meanwhile the windows stay painted and the program answers; no other key or click
// reaches the screens. Timers and queued calls still run: the waiting connection refuses them
// any statement, and its heartbeat and list completions wait for the statement's end
// (Legatura::candEsteLibera). The connection's time-outs still end a wait that lasts too long.
#include <QElapsedTimer>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace shell {

class AsteptareBlocare : public QObject {
    Q_OBJECT
public:
    static AsteptareBlocare &instance();

    // Milliseconds of waiting before the window shows and the events are pumped.
    static constexpr int PragAfisareMs = 300;
    // Milliseconds a statement may go unanswered once the program is being terminated.
    static constexpr int PragTerminareMs = 1000;
    // While the window shows, the events are pumped at most once every PasDesenareMs, for a
    // slice of FelieDesenareMs: the connection calls pas() at every retry of its lock, and a
    // retry that waited for the events would find the lock taken again by a computer that asked
    // for it later. The window is still drawn and answers its keys many times a second.
    static constexpr int PasDesenareMs = 40;
    static constexpr int FelieDesenareMs = 4;

    // The hook of Legatura::setAsteptareBlocare: false once the user gave the wait up.
    bool pas(int msAsteptate, bool altCalculator);

    // The window's texts: another computer holds what the statement waits for, or nobody is
    // known to.
    static QString textAltCalculator();
    static QString textServerLucreaza();
    // A wait that cannot be given up (the server ending a write: platform/db/renuntare.h): the
    // window shows this, without its cancel.
    static QString textIncheiere();

    // The wait window while it shows (the tests look at it), else nullptr.
    QWidget *fereastra() const;
    QPushButton *butonRenunta() const { return renunta_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    AsteptareBlocare();
    void incepe(bool altCalculator);
    void spune(bool altCalculator);
    void termina();
    bool inFereastra(QObject *o) const;

    QPointer<QWidget> fereastra_;
    QPointer<QPushButton> renunta_;
    QPointer<QLabel> text_;
    QTimer sfarsit_;   // no call for a while: the wait is over
    QElapsedTimer desenat_;   // since the events were last pumped
    bool activa_ = false;
    bool anulata_ = false;
    bool inPas_ = false;
};

}  // namespace shell
