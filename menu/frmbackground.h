#pragma once
// The main menu screen: the row of six section buttons, each with its label under it, and the
// company's stock valuation method `TipGestiune` that the login writes. The options of each
// section come with the menu's own work; until then the sections only show.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"

#include <QString>

namespace platform::controls {
class CommandButton;
class Label;
}  // namespace platform::controls

class frmBackground : public platform::forms::Forma {
    Q_OBJECT
    Q_PROPERTY(QString TipGestiune MEMBER TipGestiune)
public:
    frmBackground();

    // "FIFO", "LIFO" or "CUMP": Societati.ModalitateCalcul of the company logged into. Written
    // by the login, kept while the screen is unloaded.
    QString TipGestiune;

protected:
    void createControls(QWidget *host) override;
    void Form_Resize() override;

private:
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd;
    QList<platform::controls::Label *> etichete_;
};

namespace menu {
// Registers the menu's screens by name (shell/ecrane.h), so that the login, which may not link
// this library, sets TipGestiune and shows the menu; called once when the program starts.
void inregistreazaEcranele();
}  // namespace menu
