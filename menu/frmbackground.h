#pragma once
// The main menu screen: six section buttons with a label under each, the title picture, and the
// cascading columns of option controls that a section opens. A leaf option is handed to the
// dispatcher (ExecutaOptiunea), which opens a list window in place of the menu or runs an
// action over it.
//
// The screen keeps its state in its controls, as the system does: the highlighted section is
// the one whose label is red, options are shown while option control 1 is visible, and the
// current option of a column is the one whose fore colour is red.
//
// The work is split by concern: frmbackground.cpp (the screen, its section buttons and keys),
// frmbackground_optiuni.cpp (building, placing and walking the option columns) and
// frmbackground_actiuni.cpp (running an option).
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "shell/contracte.h"

#include <QList>
#include <QPointer>
#include <QString>

namespace platform::controls {
class ButonNavigare;
class CommandButton;
class Frame;
class Image;
class Label;
}  // namespace platform::controls

class frmBackground : public platform::forms::Forma, public shell::MeniuPrincipal {
    Q_OBJECT
    Q_PROPERTY(QString TipGestiune MEMBER TipGestiune)
public:
    frmBackground();

    // "FIFO", "LIFO" or "CUMP": Societati.ModalitateCalcul of the company logged into. Written
    // by the login, kept while the screen is unloaded; it names the stock calculation option.
    QString TipGestiune;
    void setTipGestiune(const QString &tipGestiune) override { TipGestiune = tipGestiune; }

    // ---- Sections -----------------------------------------------------------------------------
    // Highlights section k (0 to 5): its label red and its button's highlighted picture.
    void EvidentiazaSectiunea(int k);
    // Gives the focus to the highlighted section's button; nothing when none is highlighted.
    void FocusSectiune();
    // Closes every open option, leaving only the section buttons.
    void DistrugeToateOptiunile();

    // ---- Options ------------------------------------------------------------------------------
    // Runs a leaf option by its code; called by the option controls. A code the menu does not
    // know does nothing at all.
    void ExecutaOptiunea(const QString &cod);
    // The index of the loaded option with that code, or 0.
    int IndexOptiune(const QString &cod) const;

    // The controls (valid while the screen is loaded).
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd;
    platform::forms::ControlArray<platform::controls::ButonNavigare> *mnuOptiune;
    platform::controls::Label *eticheta(int sectiune) const;
    QPointer<platform::controls::Image> imgTitlu;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> Label5;

    // The option last handled by the pointer, 0 after a leaf was clicked; kept across closing.
    qint16 UltimaOptiuneMouse = 0;

protected:
    void createControls(QWidget *host) override;
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // One option of the column being built: what ConstruiesteMeniul hands to the controls.
    struct DateOptiune {
        QString text;
        bool areSubMeniu = false;
        double Left = 0;
        double Top = 0;
        double Width = 0;
    };

    // Sections (frmbackground.cpp).
    void Aseaza();
    bool optiuniAfisate() const;
    void deschideSectiunea(int k);
    void intreabaDeIesire();
    void cmd_GotFocus(int Index);
    void cmd_MouseDown(int Index);
    void cmd_MouseMove(int Index);
    void cmd_KeyDown(int Index, int &KeyCode, int Shift);

    // Option columns (frmbackground_optiuni.cpp).
    void ConstruiesteMeniul(const QString &cod);
    void AsazaMeniul(int n, int buton, double latime, double deplasare);
    void AsazaSubmeniul(int n, int parinte, double latime, bool dreapta);
    void AsazaLaAncora(int n, int rand, double latime);
    void AfiseazaMeniul(const QString &cod);
    void DeschideOptiunea(const QString &numeArray, int k);
    void SelecteazaOptiunea(const QString &numeArray, int k);
    void InchideSubmeniul(const QString &cod);
    void InchideNivelul(int k);
    void FocusOptiune(const QString &cod);
    void intraInSubmeniu(int k);
    void evidentiaza(int k);
    void mnuOptiune_KeyDown(int Index, int &KeyCode, int Shift);
    void mnuOptiune_MouseDown(int Index);
    void mnuOptiune_MouseMove(int Index);
    platform::forms::ControlArray<platform::controls::ButonNavigare> *optiuni(const QString &numeArray) const;

    // Running an option (frmbackground_actiuni.cpp).
    void arataEroarea(const platform::Eroare &e, bool meniulDescarcat);

    QList<DateOptiune> DateMeniu;   // positions 1 to N of the column being built; 0 unused
};

namespace menu {
// Registers the menu's screens by name (shell/ecrane.h), so that the login, which may not link
// this library, sets TipGestiune and shows the menu; called once when the program starts.
void inregistreazaEcranele();
}  // namespace menu
