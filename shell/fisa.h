#pragma once
// The frame the three master-data cards share: a record shown in one of three modes (new,
// view, modify), the column of add / modify / previous / next buttons, Accepta and Iesire, the
// field flow by keys, the wait frame, the rights check before adding and changing, walking
// the list's recordset, and the return to whoever opened the card (its Tag names the asking
// screen, which answers through shell::RevenireDinFisa; an empty Tag, or a screen that does not
// take the user back from this card, reloads the list window of the card's kind).
//
// A card derives from it, builds its fields in construireCampuri, lists its field order, and
// answers the hooks below: how to empty, read, check and save its record.
#include "platform/forms/controlarray.h"
#include "platform/forms/forma.h"
#include "shell/contracte.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

namespace platform::controls {
class CommandButton;
class Frame;
class Label;
}  // namespace platform::controls
namespace platform::db {
class Legatura;
class Recordset;
}  // namespace platform::db

// The frame lives in shell/ so the cards of every subsystem (master data, fixed assets,
// employees) derive from the one frame; it keeps the namespace it was first written in.
namespace masterdata {

// ModFisa.
namespace Mod {
inline constexpr int Neinitializat = 0;
inline constexpr int Nou = 1;
inline constexpr int Vizualizare = 2;
inline constexpr int Modificare = 3;
}  // namespace Mod

class FisaMasterData : public platform::forms::Forma {
    Q_OBJECT
public:
    explicit FisaMasterData(const QString &name);

    int ModFisa = Mod::Neinitializat;
    std::shared_ptr<platform::db::Recordset> rsNavigare;

    platform::forms::ControlArray<platform::controls::CommandButton> *cmdAction;
    QPointer<platform::controls::CommandButton> cmdAccepta;
    QPointer<platform::controls::CommandButton> cmdRenunta;
    QPointer<platform::controls::Frame> fraButoane;
    QPointer<platform::controls::Frame> fraSus;
    QPointer<platform::controls::Frame> fraInfGenerale;
    QPointer<platform::controls::Frame> frmAsteapta;
    QPointer<platform::controls::Label> lblPaginaNumar;
    QPointer<platform::controls::Label> lblPaginaCurenta;

    // The buttons' events (public: the tests press them as a user's click).
    void cmdAccepta_Click();
    void cmdRenunta_Click() { Abandoneaza(); }
    void cmdAction_Click(int Index);

protected:
    // ---- what each card answers -------------------------------------------------------------
    virtual QString titlu() const = 0;            // the caption, title of the card's messages
    virtual QString codDrept() const = 0;         // the option code of AreDrept
    virtual int tipLista() const = 0;             // the list kind to go back to
    virtual void construireCampuri(QWidget *host) = 0;
    virtual QList<QWidget *> ordineCampuri() const = 0;   // field order, cmdAccepta and cmdRenunta last
    virtual QWidget *campDupaRenunta() const = 0;
    // The field that moving back from "Accepta" reaches; none: the enabled field before it in
    // the field order.
    virtual QWidget *campInainteDeAccepta() const { return nullptr; }
    virtual void golesteCampuri() = 0;            // new mode: empty fields, hide what only a stored record shows
    // Reads the record of rsNavigare's current row; false when it is not there any more (the
    // card has shown its "a fost deja sters" message).
    virtual bool citesteInregistrarea() = 0;
    virtual bool valideaza() = 0;                 // shows its message and focuses the field on refusal
    virtual bool salveazaNou() = 0;               // one transaction; shows the save error itself
    virtual bool salveazaModificat() = 0;
    virtual QString intrebareAlta() const = 0;    // "Doriti sa introduceti alte ... ?"
    virtual bool intreabaDupaEsec() const { return false; }   // the agent card asks after a failed insert too
    // The key of the shown record, and of the recordset's current row, to keep them in step.
    virtual QVariant cheieAfisata() const = 0;
    virtual QVariant cheieRand() const = 0;
    virtual QString criteriuCautare(const QVariant &cheie) const = 0;
    // Which card this is, for the screen it goes back to (shell::RevenireDinFisa); none: a card
    // no other screen opens, which always goes back to its list.
    virtual std::optional<shell::FelFisa> felFisa() const { return std::nullopt; }
    virtual void dupaActivareCampuri(bool activ) { (void)activ; }
    // Before the field flow gives a field the focus (a card with two pages shows its page).
    virtual void inainteDeFocus(QWidget *camp) { (void)camp; }
    virtual void focusAbandon();

    // ---- the frame's own steps --------------------------------------------------------------
    void createControls(QWidget *host) override;
    void Form_Activate() override;
    void Form_KeyDown(int &KeyCode, int Shift) override;
    void Form_QueryUnload(bool &Cancel, int UnloadMode) override;
    void Form_Unload(bool &Cancel) override;

public:
    void AdaugaProdusFrame();
    // PreiaCampuri: view mode on the record `cod` of rp (invalid: its current row).
    void PreiaCampuriFrame(std::shared_ptr<platform::db::Recordset> rp, const QVariant &cod);

protected:
    void ActiveazaCampurile(bool activ);
    void Abandoneaza();
    void arataAsteptare(bool arata);
    // Runs one save's writes in a guarded transaction with the wait frame shown. Returns the
    // error's description when they failed (rolled back by then), so the caller shows it only
    // after the transaction has ended.
    std::optional<QString> scrieInTranzactie(const std::function<void(platform::db::Legatura &)> &scrie);
    // The field flow: moves along ordineCampuri; true when the key moved the focus.
    void pasCamp(QWidget *camp, int &KeyCode, int Shift, bool textLaMargine = true);
    bool cheieBlocata(int &KeyCode);
    // Binds a text box to the card: focus colours (a left box stays readable: green on black,
    // as the list filters), refused characters and the field flow.
    void legaTextBox(QWidget *camp);
    // A box's own check: the message when its value may not stay, "" when it may. It runs when
    // the box is left by key (the focus stays then) and again on the accept path, whatever
    // moved the focus (a mouse click on "Accepta" too), so a refused value is never saved.
    void regulaCamp(QWidget *camp, std::function<QString()> regula);
    // Runs the box's check; on refusal shows the message and gives the box the focus.
    bool verificaCamp(QWidget *camp);
    // A record refused by the card's own checks: the message (error icon, the card's title),
    // the focus on the field at fault (shown first when on another page; none: where it is).
    // Always false, for `return refuza(...)`.
    bool refuza(const QString &text, QWidget *camp);
    // The accept path's checks, in field order: every box's check, then every text box's
    // length (a text written by code longer than its box takes is refused, never cut).
    bool verificaCampurile();
    // The code box of a record: no quote, semicolon, comma or blank typed; nothing before it
    // (Left, Up and Shift+Tab are swallowed); Enter, Tab, Down and Right go on to `urmator`.
    void legaCodul(QWidget *cod, QWidget *urmator);
    // A lookup field: while its text is typed and not picked, Enter opens the popup with the
    // statement (its values bound) under the list name. True when the popup opened.
    bool deschideCautarea(const QString &sql, const QString &numeLista, const QVariantList &valori = {});
    void mutaFocus(QWidget *camp);
    // A page switch asked by the user (PageUp/PageDown, the page picture): `arata` shows the
    // page. When the control that had the focus went out of sight with its page, the first
    // field of the field flow on the page now shown takes the focus (the card's first button
    // when none can), so that Tab and Enter go on along the fields the user sees and never
    // through the hidden page.
    void schimbaPagina(const std::function<void()> &arata);
    // A frame grouping some of a page's fields, its caption (may be "") in the cards' green over
    // its border. Its fields take their places relative to it.
    static platform::controls::Frame *grupCampuri(QWidget *pagina, const QString &titlu, double stanga, double sus,
                                                  double latime, double inaltime);
    int mesaj(const QString &text, int icon, int butoane, const QString &titlu);
    // A change written back: the statement's write in a guarded transaction, then, once it has
    // ended, its error ("Au aparut erori la salvare : " and the description, focus on
    // `campEroare`) or, when it touched no row, `mesajSters` (the record was deleted elsewhere).
    // The card keeps the typed values either way. True when the row was written.
    bool scrieModificarea(const std::function<void(platform::db::Legatura &, long &randuri)> &scrie,
                          QWidget *campEroare, const QString &mesajSters);

private:
    QList<QPair<QPointer<QWidget>, std::function<QString()>>> reguli_;
    void Anterior();
    void Urmator();
    void sincronizeaza();
};

// Shared pieces of the cards.
// A text box's value for a statement: the text as typed, bound (never put into the SQL).
QVariant textSauNull(const QString &text);

}  // namespace masterdata
