#pragma once
// The customs grid of an import invoice: one row per customs code with the summed quantity and
// value (in the document's currency) of the lines of that code, and the duty of the code, typed
// in lei. The screen hands it the totals (ArataTotaluri), the user types the duties (Enter takes
// one and moves down) and confirms with Enter on the last row (or F10); TaxeConfirmate then
// hands the totals back, each duty in lei. A duty that is no number is refused with a message.
// Escape hides the grid without confirming (the screen gets Renuntat).
//
// TotaluriVamale is the widget-free collection of those rows; it is also what the screen
// spreads over its lines.
#include "platform/controls/controlbase.h"

#include <QFrame>
#include <QString>
#include <memory>
#include <vector>

class QTableWidget;

namespace platform::linegrids {

struct TotalVamal {
    QString Cod;
    double Cantitate = 0;
    double Valoare = 0;   // in the document's currency
    double Taxa = 0;      // in lei
    QString Text;
};

class TotaluriVamale {
public:
    void Adauga(const QString &Cod, double Cantitate, double Valoare, double Taxa, const QString &Text);
    int NumarElemente() const { return static_cast<int>(randuri_.size()); }
    // 1-based; out of range raises Eroare 9.
    TotalVamal &Element(int i);
    const TotalVamal &Element(int i) const;

private:
    std::vector<TotalVamal> randuri_;
};

class GrilaVamala : public QFrame, public controls::ControlEvents<GrilaVamala> {
    Q_OBJECT
public:
    explicit GrilaVamala(QWidget *parent = nullptr);

    // Shows the totals: the duties the screen gives are in the document's currency (the
    // lines' duties summed) and are shown in lei, multiplied by the rate.
    void ArataTotaluri(std::shared_ptr<TotaluriVamale> totaluri, const QString &valuta, double curs);
    void NumaiCitire();
    bool numaiCitire() const { return numaiCitire_; }
    std::shared_ptr<TotaluriVamale> totaluri() const { return totaluri_; }

    // Sets the duty (lei) of row `rand` (1-based) as if typed; the keyboard's way for tests.
    void setTaxa(int rand, double taxaLei);
    // Enter on the last row, or F10: hands the totals back.
    void Confirma();

Q_SIGNALS:
    void TaxeConfirmate(std::shared_ptr<platform::linegrids::TotaluriVamale> totaluri);
    void Renuntat();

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void taxaRefuzata(int row);
    void dupaEditare(int key);

    QTableWidget *tabel_ = nullptr;
    std::shared_ptr<TotaluriVamale> totaluri_;
    double curs_ = 1;
    bool numaiCitire_ = false;
};

}  // namespace platform::linegrids
