#pragma once
// The budgets window: the monthly revenue and expense budgets (yCB) of the cost centres of one
// category, filtered by month and by patterns on the group and centre codes, listed by an
// asynchronous query into an editable grid whose two budget columns are written back to yCB
// when the user leaves an edited row; four totals (filtered and whole-category) under it.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/interogareasincrona.h"

#include <QPointer>

namespace platform::controls {
class AfisajSuma;
class ComboBox;
class CommandButton;
class Frame;
class Label;
class ListGrid;
class TextBox;
}  // namespace platform::controls

class Buget : public platform::forms::Forma {
    Q_OBJECT
public:
    Buget();

    // The main window's completion dispatch calls it when this window's query ends.
    void Filtreaza();

    platform::forms::ControlArray<platform::controls::ComboBox> *cmb;
    platform::forms::ControlArray<platform::controls::TextBox> *txt;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    platform::forms::ControlArray<platform::controls::AfisajSuma> *lblTotal;   // 0..3, as Totaluri() lists them
    QPointer<platform::controls::ListGrid> jBuget;
    QPointer<platform::controls::Frame> x;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::CommandButton> cmdCAncelrs;

    void cmdAction_Click(int Index);
    void cmdCAncelrs_Click();
    std::shared_ptr<platform::db::Recordset> ListaBugete() const { return lista_.recordset(); }

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;

private:
    struct Filtre {
        QString conditie;        // the month, category and pattern conditions
        QVariantList valori;
        QString categorie;       // the category condition alone
        QVariantList valoriCategorie;
    };
    Filtre filtre() const;
    void Totaluri();
    void IntoarceLaMeniu();
    void ascundeLista();

    shell::InterogareAsincrona lista_;
};

namespace accounting {
void inregistreazaBuget();
}  // namespace accounting
