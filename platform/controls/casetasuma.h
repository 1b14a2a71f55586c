#pragma once
// The numeric box. Valoare is the number; the box shows it with Zecimale decimals, grouped,
// followed by the unit text Formatare ("1,234.50 Lei"). While it has the focus it shows the
// bare number for editing ("1234.50"), and the user types digits, one decimal sign ("." or
// ","), the thousands grouped with "," as the box shows them ("1,234.50"; platform/controls/
// sumatext.h says when a "," groups) and a leading "-"; anything else, more decimals than
// Zecimale or more whole digits than
// the number reader keeps exactly (platform/os/numar.h), is refused; a refused paste says so
// beside the box (NumarRefuzat). Every
// change of Valoare, typed or written by code, raises Change.
//
// Blocat (alias Locked) makes it a display: it still takes the focus and its keys still reach
// KeyDown, but typing changes nothing.
#include "platform/controls/controlbase.h"

#include <QLineEdit>

namespace platform::controls {

class CasetaSuma : public QLineEdit, public ControlEvents<CasetaSuma> {
    Q_OBJECT
    // By name, so the caller that writes "the active control's Valoare" finds it (and skips a
    // control without one).
    Q_PROPERTY(double Valoare READ Valoare WRITE setValoare NOTIFY Change)
    Q_PROPERTY(int Zecimale READ Zecimale WRITE setZecimale)
    Q_PROPERTY(QString Formatare READ Formatare WRITE setFormatare)
    Q_PROPERTY(bool Blocat READ Blocat WRITE setBlocat)
    Q_PROPERTY(bool Locked READ Blocat WRITE setBlocat STORED false)

public:
    explicit CasetaSuma(QWidget *parent = nullptr);

    double Valoare() const { return valoare_; }
    void setValoare(double valoare);
    // Decimals shown and accepted (0 to 10); 2 by default.
    int Zecimale() const { return zecimale_; }
    void setZecimale(int zecimale);
    QString Formatare() const { return formatare_; }
    void setFormatare(const QString &formatare);
    bool Blocat() const { return isReadOnly(); }
    void setBlocat(bool blocat) { setReadOnly(blocat); }
    bool Locked() const { return Blocat(); }
    void setLocked(bool locked) { setBlocat(locked); }

Q_SIGNALS:
    void Change();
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
    // A pasted text refused because it is no number the box reads (too long among them), with
    // the message shown beside the box.
    void NumarRefuzat(const QString &mesaj);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void showValoare();   // the text for the current state (editing or display)
    void typed(const QString &text);
    void updateValidator();

    double valoare_ = 0;
    int zecimale_ = 2;
    QString formatare_;
};

}  // namespace platform::controls
