#pragma once
// FereastraInstrumente: the small utilities window that F2 and the menu's option 51 open over
// any screen: a calendar, a calculator, the session values and a new currency (through the
// server's AdaugaValuta, which adds the exchange-rate column and the price-list rate; that is
// all it writes). Each opening replaces the window held before (the main window's holder
// releases it); it raises Iesire exactly once, when the user closes it.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::controls { class MonthView; }
namespace platform::db { class Legatura; }

namespace platform::components {

class FereastraInstrumente : public QWidget {
    Q_OBJECT
public:
    explicit FereastraInstrumente(QWidget *parent = nullptr);

    // Opening a window that is already open only gives it the new connection and values.
    void Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, qint16 anLucru, qint32 idSocietate);
    // The same, for callers that open the window by name without knowing its class.
    Q_INVOKABLE void Deschide(platform::db::Legatura *legatura, const QDate &dataLucru, int anLucru, int idSocietate);

    // The calculator: + - * / and parentheses, "." or "," as decimal sign. Returns false for an
    // expression it cannot read (or a division by zero); the result shows in lblRezultat.
    static bool calculeaza(const QString &expresie, double &rezultat);
    void Calculeaza();
    void Iesire_();
    // Adds the currency typed in txtValuta in its own transaction; the outcome (or the server's
    // refusal) shows in lblValuta. True when the currency was added.
    bool AdaugaValuta();

    platform::controls::MonthView *calendar = nullptr;
    QLineEdit *txtExpresie = nullptr;
    QLabel *lblRezultat = nullptr;
    QLabel *lblSesiune = nullptr;
    QPushButton *cmdInchide = nullptr;
    QLineEdit *txtValuta = nullptr;
    QPushButton *cmdAdaugaValuta = nullptr;
    QLabel *lblValuta = nullptr;

Q_SIGNALS:
    void Iesire();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape closes the window as "Inchide" does: the keyboard alone gets back to the screen.
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool iesit_ = false;
    QPointer<platform::db::Legatura> legatura_;
};

}  // namespace platform::components
