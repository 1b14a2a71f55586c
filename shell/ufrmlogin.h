#pragma once
// The login: the first screen in the main window, and again at every change of company. It
// finds the server through tessel.ini in the program's folder (or asks for its name and writes
// the file), opens the main window's connection on the catalogue, lists the company-year rows,
// checks the user, fixes the session values and the working date, reopens the connection on the
// chosen company-year database and hands over to the main menu.
//
// A black, borderless, rounded window of 9825 x 8070 twips, placed at every activation from the
// main window's size. It has no public members: everything it does starts from its own
// controls (found by name through Forma::control).
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"

#include <QPointer>
#include <QString>

namespace platform::controls {
class CommandButton;
class DatePicker;
class FlexGrid;
class Frame;
class Image;
class Label;
class Line;
class Shape;
class TextBox;
}  // namespace platform::controls

class ufrmLogin : public platform::forms::Forma {
    Q_OBJECT
public:
    ufrmLogin();

    void Form_Load() override;
    void Form_Activate() override;
    void Form_Resize() override;

protected:
    void createControls(QWidget *host) override;

private:
    using TextBox = platform::controls::TextBox;
    using Shape = platform::controls::Shape;

    void ConecteazaCatalogul();
    // No company to choose: the list and the chosen company's name are hidden.
    void ascundeSocietatile();
    QString caleConfigurare() const;
    void deschideConfigurareaServerului();
    void plaseaza();

    void cmdOk_Click();
    void cmdCancel_Click();
    void cmdServer_Click();
    void cmd_Click(int Index);
    void Grid_KeyDown(int &KeyCode, int Shift);
    void Grid_RowColChange();
    void txtUserName_KeyDown(int &KeyCode, int Shift);
    void txtPassword_KeyDown(int &KeyCode, int Shift);
    void D_KeyDown(int &KeyCode, int Shift);
    void txtServer_KeyDown(int &KeyCode, int Shift);
    void txtServer_KeyPress(int &KeyAscii);
    // The box with the focus and its rounded frame turn dark grey; both are black otherwise.
    void evidentiaza(TextBox *box, Shape *frame, bool focused);

    // The server name from tessel.ini: the Data Source of both connections. Kept while the
    // form is unloaded.
    QString NumeServer;

    // The form's own window inside the main window's screen area: black, rounded, placed.
    QPointer<QWidget> fereastra_;
    // The first activation after a load places the focus; later ones keep where the user left it.
    bool focusAsezat_ = false;

    QPointer<platform::controls::Frame> fraLogin;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::FlexGrid> Grid;
    QPointer<platform::controls::Image> Image1;
    QPointer<platform::controls::Line> Line1;
    QPointer<platform::controls::Line> Line2;
    QPointer<platform::controls::Label> lblAutentificare;
    QPointer<platform::controls::Label> lblUtilizator;
    QPointer<platform::controls::Label> lblParola;
    QPointer<platform::controls::Label> lblData;
    QPointer<platform::controls::Label> lblNumeServer;
    QPointer<Shape> sUser;
    QPointer<Shape> sPass;
    QPointer<Shape> Shape1;
    QPointer<TextBox> txtUserName;
    QPointer<TextBox> txtPassword;
    QPointer<TextBox> txtServer;
    QPointer<platform::controls::DatePicker> D;
    QPointer<platform::controls::CommandButton> cmdOk;
    QPointer<platform::controls::CommandButton> cmdServer;
    QPointer<platform::controls::CommandButton> cmdCancel;
    platform::forms::ControlArray<platform::controls::Label> *lblTitlu;
    platform::forms::ControlArray<platform::controls::Label> *z;
    platform::forms::ControlArray<platform::controls::CommandButton> *cmd;
};
