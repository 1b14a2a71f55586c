#pragma once
// ExecutorProceduri: the runner of the special operations of the menu's section 3, opened with
// the operation's text. This version runs one of them:
//   "validare"  closes a period: the user picks a date; the server's procedure Validare marks
//               every document, accounting note and piece-work record dated up to it validated
//               (its screens then show it without letting it change or go; the payroll of a
//               month waits for its piece-work records to be validated) and moves the
//               validation dates of every depot (Clienti, Furnizori, Altele) to it, in one
//               transaction. A date before a depot's current validation date never moves it
//               back. The company's own dates live in the catalogue, which this connection only
//               reads; the server administration tool moves them.
// For the other texts ("tr-JC", "FIFO", "LIFO", "CUMP", "tr-tva", "tr-121"), whose rules are
// not written yet, the window says plainly that the operation is not available in this
// version. The window raises Iesire exactly once, when the user leaves it.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QPushButton;

namespace platform::db { class Legatura; }

namespace menu {

class ExecutorProceduri : public QWidget {
    Q_OBJECT
public:
    explicit ExecutorProceduri(QWidget *parent = nullptr);

    void Deschide(platform::db::Legatura &legatura, const QString &operatie, qint16 anLucru, const QDate &dataLucru,
                  qint32 idSocietate);

    QString operatie() const { return operatie_; }
    bool disponibila() const;
    // Runs the operation with the date chosen; true when it was done. The outcome is in mesaj().
    bool Executa();
    void Iesire_();
    QString mesaj() const;

    QLabel *lblOperatie = nullptr;
    QDateEdit *dataValidare = nullptr;
    QPushButton *cmdExecuta = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void Iesire();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves as "Iesire" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool valideaza(const QDate &pana);

    QPointer<platform::db::Legatura> legatura_;
    QString operatie_;
    QLabel *lblMesaj_ = nullptr;
    bool iesit_ = false;
};

}  // namespace menu
