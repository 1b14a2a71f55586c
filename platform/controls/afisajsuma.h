#pragma once
// The numeric label: shows Valoare with Zecimale decimals, grouped, followed by the unit text
// Formatare ("1,234.50 Lei"), right-aligned. Storno shows the amount as a reversal (in red).
// Tag, as on every control, may carry a value beside it (an exchange rate).
#include "platform/controls/controlbase.h"

#include <QLabel>

namespace platform::controls {

class AfisajSuma : public QLabel, public ControlEvents<AfisajSuma> {
    Q_OBJECT
    Q_PROPERTY(double Valoare READ Valoare WRITE setValoare)
    Q_PROPERTY(int Zecimale READ Zecimale WRITE setZecimale)
    Q_PROPERTY(QString Formatare READ Formatare WRITE setFormatare)
    Q_PROPERTY(bool Storno READ Storno WRITE setStorno)

public:
    explicit AfisajSuma(QWidget *parent = nullptr);

    double Valoare() const { return valoare_; }
    void setValoare(double valoare);
    int Zecimale() const { return zecimale_; }
    void setZecimale(int zecimale);
    QString Formatare() const { return formatare_; }
    void setFormatare(const QString &formatare);
    bool Storno() const { return storno_; }
    void setStorno(bool storno);

Q_SIGNALS:
    void GotFocus();
    void LostFocus();
    void KeyDown(int &KeyCode, int Shift);
    void KeyUp(int &KeyCode, int Shift);
    void KeyPress(int &KeyAscii);
    void Validate(bool &Cancel);
    void Click();
    void DblClick();
    void MouseDown(int Button, int Shift, double X, double Y);
    void MouseUp(int Button, int Shift, double X, double Y);
    void MouseMove(int Button, int Shift, double X, double Y);

private:
    void showValoare();

    double valoare_ = 0;
    int zecimale_ = 2;
    QString formatare_;
    bool storno_ = false;
    QPalette inainte_;          // the label's palette before a reversal
    bool paletaProprie_ = false;   // it was the label's own, not its parent's
};

}  // namespace platform::controls
