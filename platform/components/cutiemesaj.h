#pragma once
// The one message box of the process (`objMesaj`). `Arata` shows a modal box and returns the
// button pressed: 6 Yes, 7 No, 1 OK. Escape on a Yes/No box answers No, and the box has no
// close button, so a caller that acts "on anything but No" never acts on a dismissed box.
// Return answers the default button, Yes unless the question asks for No (ImplicitNu).
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::components {

class CutieMesaj : public QObject {
    Q_OBJECT
public:
    enum Icon { Stop = 16, Intrebare = 32, Atentie = 48, Informatie = 64 };
    // ImplicitNu is added to DaNu by a question whose Yes throws work away (leaving typing
    // unsaved, giving up a document or the operation under way): No is its default and focused
    // button, so Return, like Escape, keeps the work.
    enum Butoane { DoarOK = 0, DaNu = 4, ImplicitNu = 256, DaNuImplicitNu = DaNu | ImplicitNu };
    enum Raspuns { OK = 1, Da = 6, Nu = 7 };

    explicit CutieMesaj(QObject *parent = nullptr);

    // text: shown character for character, CR LF as a line break; (x, y) in twips: (0, 0)
    // centres the box on the frame, any other pair puts its top-left corner at that offset from
    // the frame's top-left corner.
    virtual int Arata(const QString &text, int icon, int buttons, const QString &title, int x, int y);

    // The window the box is placed against (the main frame); none centres it on the screen.
    void setFrame(QWidget *frame) { frame_ = frame; }
    QWidget *frame() const { return frame_; }

private:
    QPointer<QWidget> frame_;
};

// Whether `buttons` asks Yes and No (DaNu, with or without ImplicitNu).
bool esteIntrebare(int buttons);

// The question every delete of a stored record asks first ("Doriti Stergerea Inregistrarii ?",
// Yes and No). True unless the answer is No.
bool confirmaStergerea(CutieMesaj &cutie);

// The question an editor asks before it is left with typing not saved ("Doriti sa iesiti fara
// salvare ?", Yes and No, No the default, under the editor's title). True unless the answer is No.
bool confirmaIesireaFaraSalvare(CutieMesaj &cutie, const QString &titlu);

// The text as the box lays it out: CR LF, lone CR and LF all become one line break.
QString textMesaj(const QString &text);

}  // namespace platform::components
