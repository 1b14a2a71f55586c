#pragma once
// What every line-entry grid shares: the lines (a ColectieRanduri the grid owns and numbers
// 1..n by position), the current line and column that follow the keyboard, the line limit,
// view-only mode, suspending line work, loading without events, text lines, the product
// conditions of the lookups and the stock direction of a quantity change. Each grid class says
// which fields its columns show and raises its own events from the hooks below.
//
// Keys (the focus sits in one cell editor laid over the current cell):
//   Enter, Tab        commit the cell and move right; past the last column, to the next line
//                     (a new blank line is appended when the current one is filled)
//   Shift+Tab         commit and move left
//   Up, Down          commit and move to the line above / below
//   Escape            end of the lines (the grid's end-of-lines event), view-only included
//   Ctrl+Insert       insert a blank line before the current one
//   Ctrl+Delete       delete the current line
//   Alt+T             make the current blank line a text line (or insert one before it)
//   Alt+letter        handed to the grid class (excise, VAT, centres, purchase price, ...)
// In a code or name column Enter on typed text that is not the line's product raises the
// lookup with a condition on that column; "'" and ";" cannot be typed there.
#include "platform/controls/controlbase.h"
#include "platform/linegrids/colectieranduri.h"

#include <QFrame>
#include <QList>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <functional>
#include <memory>
#include <optional>

class QLineEdit;
class QTableView;

namespace platform::linegrids {

class LineGridTableModel;

class GrilaLiniiBaza : public QFrame, public controls::ControlEvents<GrilaLiniiBaza> {
    Q_OBJECT
public:
    // What a column shows and edits.
    enum class Camp { Cod, Denumire, Cantitate, Pret, Discount, Tva, Valoare, Accize, Text, FlagC, Valuta };
    struct Coloana {
        Camp camp;
        QString titlu;
        int latime;          // pixels
        bool editabila;
        int zecimale;        // shown decimals of a number column
    };
    // A call the screen made, as recorded for tests: the member's name and its arguments.
    struct Apel {
        QString nume;
        QVariantList argumente;
    };

    explicit GrilaLiniiBaza(QWidget *parent = nullptr);
    ~GrilaLiniiBaza() override;

    std::shared_ptr<ColectieRanduri> Linii() const { return linii_; }

    int NrLiniiDoc() const { return nrLiniiDoc_; }
    void setNrLiniiDoc(int n);
    quint8 ClasaDoc() const { return clasaDoc_; }
    void setClasaDoc(quint8 clasa);
    bool vizualizeaza() const { return vizualizeaza_; }
    void setVizualizeaza(bool on);
    // Applies the flag to the view (greyed, no edits); edits are refused while the flag is on.
    void Vizul();
    // false stops line work (no keys taken); true gives it back and takes the focus.
    void Activeaza(bool on);
    bool activ() const { return activ_; }
    // Focus on column `col` of the current line (0 the first column, 2 the quantity, as the
    // screens number them; coloanaDeFoc says which of the grid's columns that is).
    void Foc(int col);
    // End of a load: the lines are as stored, nothing changed yet. May be called twice.
    void IncheieIncarcarea();

    // Many lines put in at once (a load, a note's lines): while a fill is open the view is not
    // laid out again and the totals wait; its end lays the view out once and raises the totals
    // once when any line asked for them, so a 200-line load costs one layout, not 200. Fills
    // nest; UmplereInBloc opens one for a scope (an exception ends it too).
    void incepeUmplerea();
    void incheieUmplerea();
    bool inUmplere() const { return umplere_ > 0; }
    class UmplereInBloc {
    public:
        explicit UmplereInBloc(GrilaLiniiBaza *grila) : grila_(grila) { grila_->incepeUmplerea(); }
        ~UmplereInBloc() { grila_->incheieUmplerea(); }
        UmplereInBloc(const UmplereInBloc &) = delete;
        UmplereInBloc &operator=(const UmplereInBloc &) = delete;

    private:
        GrilaLiniiBaza *grila_;
    };

    // 1-based current line (0 when there is none) and 0-based current column.
    int LinieCurenta() const { return linie_; }
    int ColoanaCurenta() const { return coloana_; }
    int NumarColoane() const { return static_cast<int>(coloane_.size()); }
    const Coloana &coloana(int col) const { return coloane_.at(col); }
    RandDocument *randCurent() const;

    // The user's actions as the keys make them (the driver and the key handler call these).
    // `keyCode` and `shift` are the system's key codes (vbKeyReturn, ...) and shift mask.
    bool trateazaTasta(int keyCode, int shift);
    void mergiLa(int crt, int col);
    QString textEditor() const;
    void setTextEditor(const QString &text);

    QTableView *vedere() const { return view_; }
    QLineEdit *editor() const { return editor_; }

    const QList<Apel> &apeluri() const { return apeluri_; }
    void golesteApeluri() { apeluri_.clear(); }

    // "[Cod Produs] LIKE 'x%'" from what was typed ("/" stands for any text); empty when the
    // typed text holds "'" or ";". Desparte takes such a condition apart again, so a handler
    // can bind the pattern instead of pasting the condition into its SQL. The column comes
    // back as one of "[Cod Produs]", "[Denumire Produs]", "[Cod]", "[Denumire]".
    static QString conditieProdus(const QString &coloana, const QString &tastat);
    static bool DesparteConditia(const QString &Filtru, QString &coloana, QString &model);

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

public:
    // The form runtime's key path: the screen's KeyDown first, then the grid's own keys.
    void raiseKeyDown(int &KeyCode, int Shift) override;

    // Column captions the screen places above the grid, left to right: the first over the line
    // numbers, then one per column. The grid then draws no heading of its own (the captions
    // would show twice) and lines each column up under its caption.
    void setTitluriDeasupra(const QList<QWidget *> &titluri);

protected:
    // Before an Alt command that reads the line's amounts: the amount being typed counts, as
    // after Enter (a search text in the code or name column is dropped). False: refused.
    bool comiteInainteDeComanda();
    // The same, for a command on the current line: the line it was given on, found again after
    // the commit (whose events reach the screen and may remove or insert lines), while it is
    // still the current line. nullptr when there was no line, when the commit was refused, or
    // when the commit took the line away (a custody line left at 0 goes): the command was for
    // that line, so it does nothing rather than act on the line that took its place.
    RandDocument *comiteLiniaComenzii();
    // A grid left without any line gets one blank line to type into, its first cell current.
    void puneLiniaGoala();
    void setColoane(QList<Coloana> coloane);
    // The heading of the line-number column, shown above the numbers ("Crt" on most documents);
    // empty by default.
    void setTitluNumere(const QString &titlu);
    QString titluNumere() const;
    void inregistreaza(const QString &nume, QVariantList argumente);

    // Puts a line in (the member PuneLinie of each grid). `nou` false is a list pick: it fills
    // the current blank line (or appends one) and makes it current. Text lines (name ";") are
    // stored with kind 100 and every number 0. `completeaza` gives the line the grid's own
    // fields before the view and the totals hear of it (a pick raises the totals, which reach
    // the screen). False when refused by the line limit.
    bool puneLinie(const QString &cod, const QString &denumire, double cantitate, double pret, double discount,
                   double accize, double tva, quint8 fel, bool nou,
                   const std::function<void(RandDocument &)> &completeaza = {});
    void renumeroteaza();
    void reafiseaza();
    void semnaleazaTotaluri();
    int coloanaCampului(Camp camp) const;   // -1 when no column shows it

    // Hooks of the grid classes (their events). Defaults answer as when nobody listens.
    virtual void cereMesaj(const QString &text, int butoane, bool &nu) { (void)text; (void)butoane; nu = false; }
    virtual void schimbaCantitatea(bool restituie, const QString &cod, double veche, double &cantitate, int crt)
    { (void)restituie; (void)cod; (void)veche; (void)cantitate; (void)crt; }
    virtual void cautaProdus(const QString &filtru) { (void)filtru; }
    virtual void totaluri() {}
    virtual void sfarsitLinii(bool &refuz) { refuz = false; }
    virtual void modificaLinii(double suma, int crt) { (void)suma; (void)crt; }
    virtual bool tastaAlt(QChar litera) { (void)litera; return false; }
    // A currency typed into a Valuta column: false refuses it; the grid may write it as it
    // keeps it (its own spelling).
    virtual bool acceptaValuta(QString &valuta) const { (void)valuta; return true; }
    // Whether a cell of a goods line may be edited (beyond view-only and the column's flag).
    virtual bool celulaEditabila(const RandDocument &rand, int col) const;
    // Stock direction of a line (see politicastoc.h); 0 raises no quantity event.
    virtual int semnStoc(const RandDocument &rand) const;
    virtual bool cuTextLinii() const { return true; }
    // What a text line and a blank line are in this grid. Where the text column holds something
    // else (the kind letter of a production line), a line is blank without a code and a name.
    virtual bool linieDeText(const RandDocument &rand) const { return rand.esteText(); }
    virtual bool linieGoala(const RandDocument &rand) const { return rand.esteGol(); }
    // A negative number typed into a column of a goods line: the message (through cereMesaj)
    // that refuses it, or "" where the document takes it.
    virtual QString refuzNegativ(Camp camp) const { (void)camp; return {}; }
    // The refusal of the grids whose lines move stock and have no return or correction lines:
    // a negative quantity would move the stock the wrong way, and a stocked product has no
    // negative price.
    static QString refuzNegativPeStoc(Camp camp);
    // A text column edited on a goods line: the grid may adjust the typed text, or refuse it.
    virtual bool normalizeazaText(const RandDocument &rand, QString &text) const { (void)rand; (void)text; return true; }
    // A filled line whose name column is its own free text (an accounting line's explanation):
    // typing there changes the text instead of asking the lookup.
    virtual bool denumireLibera(const RandDocument &rand) const { (void)rand; return false; }
    // A grid whose lines are fixed by its caller (each stands for a stored row): the keys add
    // and remove no line.
    virtual bool liniiFixe() const { return false; }
    // The grid's column that Foc(col) puts the focus on: the same one, where the grid's columns
    // begin with the code as the screens count them.
    virtual int coloanaDeFoc(int col) const { return col; }

    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void construieste();
    void aliniazaLaTitluri();
    // The editor over the current cell with the cell's text (hidden without a current line).
    // Amanata: its text now, its place when the event loop next runs (lines coming one by one).
    enum class Asezare { Acum, Amanata };
    void aranjeazaEditorul(Asezare asezare = Asezare::Acum);
    void aseazaEditorul();              // the editor moved over the current cell, scrolled to
    void amanaAsezarea();               // one posted aseazaEditorul for a run of line changes
    void reaseaza();                    // the view rebuilt from the lines, the editor placed
    bool comite();                      // the editor's text into the current cell
    bool comiteCantitatea(RandDocument &rand, double noua);
    void eliminaLinia(int crt);
    bool editabila(int crt, int col) const;
    bool mutaDreapta();
    void mutaStanga();
    void mutaVertical(int pas);
    // A line reached on an empty cell it cannot take (a blank line's price, a text line's
    // quantity) is entered at its first cell that takes typing: the empty cell would show no
    // caret, and on the blank last line every key but Shift+Tab would do nothing.
    void intraInCelulaVizibila();
    bool adaugaLinieGoala();
    bool insereazaLinie();
    bool stergeLinia();
    bool linieText();
    void renuntaLaCautare();             // a code or name column shows its cell again, not a search text
    void sfarsit();
    bool permiteLiniaNoua();
    void stergeGoaleleDeLaSfarsit();
    int primaColoanaEditabila(int crt) const;
    QString textCelula(const RandDocument &rand, int col) const;

    friend class LineGridTableModel;

    std::shared_ptr<ColectieRanduri> linii_;
    QList<Coloana> coloane_;
    QList<Apel> apeluri_;
    QTableView *view_ = nullptr;
    QList<QPointer<QWidget>> titluriDeasupra_;
    QLineEdit *editor_ = nullptr;
    LineGridTableModel *model_ = nullptr;
    int linie_ = 0;
    int coloana_ = 0;
    int nrLiniiDoc_ = 200;
    quint8 clasaDoc_ = 0;
    bool vizualizeaza_ = false;
    std::optional<QPalette> paletaEditabila_;   // the view's colours before its first Vizul
    bool activ_ = true;
    int linieTextInLucru_ = 0;   // the line Alt+T made a text line, until its text is entered
    int umplere_ = 0;            // open fills (incepeUmplerea)
    bool reasezareAmanata_ = false;
    bool reafisareAmanata_ = false;
    bool totaluriAmanate_ = false;
    bool asezareAmanata_ = false;     // the editor's place waits in a posted call
};

}  // namespace platform::linegrids
