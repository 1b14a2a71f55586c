#pragma once
// The shared lookup and allocation popup, held by the main window in `GridFiltru`. A screen
// that needs a pick gives it a statement and a list name; the popup runs the statement itself,
// shows the rows, and raises its events to the main window. It is a top-level window, so it
// stays usable while the main window is disabled.
//
// Lookup mode: the user narrows the rows with the filter box ("/" stands for any run of
// characters; the apostrophe and the semicolon are refused as keystrokes; text typed while the
// rows have the focus goes into the box) and picks a row with
// Enter or a double click (ApasaGrid), asks for a new entry with Insert or "Nou" (CevaNou) where
// the list has one to offer, or leaves with Escape (ApasaEscape). The filter works on the rows already read, never by putting
// the typed text into SQL, so it cannot fail; MesajDeEroare comes only from a statement that
// does not run.
//
// Allocation mode (the eight "Alocare ..." list names): the statement lists a partner's open
// documents with the columns Document, [Data Document] ('dd/mm/yyyy'), Ec, Valoare, Curs and
// Sold (read by name), then any columns to show. Each row gets an amount, pre-filled from the
// list given to Deschide; F5 spreads the amount to allocate over the rows in their order, each
// up to its Sold; no row goes below 0 or above its Sold and the total never exceeds the amount.
// "Accepta" (Alt+A from any control of the popup, an amount being typed included) refills the
// list (one row per document with an amount, then "NEREPARTIZAT" with what is left) and raises
// CevaNou. In the grid the arrows go from cell to cell and Tab leaves it for the buttons.
#include "platform/components/listaalocari.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <vector>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace platform::controls {
class EditareSageti;
}

namespace platform::db {
class Legatura;
class Recordset;
class RowStore;
}  // namespace platform::db

namespace platform::components {

class ModelCautare;
class FiltruCautare;

class FereastraCautare : public QWidget {
    Q_OBJECT
public:
    explicit FereastraCautare(QWidget *parent = nullptr);
    ~FereastraCautare() override;

    // Made through the component factory when something is registered there under
    // "FereastraCautare" (a test's double), else the real popup. The caller owns it.
    // The real popup is the one made ready while the user was idle, when there is one (see
    // Inchide).
    static FereastraCautare *create();

    // Lookup mode: (sql, name, conn, 0, 0, "ROL", nullptr, 0, 1, 0, 0). Allocation mode for the
    // eight "Alocare ..." list names. `valori` are bound to the statement's "?" in order: what
    // the user typed or picked never becomes statement text. A lookup on a database file runs
    // its statement on a worker, as the lists do: the popup shows at once with its wait frame
    // (Escape cancels, as any Escape does) and the rows come in when the worker has them; a
    // statement that fails then raises MesajDeEroare. Otherwise (allocation mode, an in-memory
    // database) it returns once the rows are shown, MesajDeEroare raised before it returns.
    virtual void Deschide(const QString &sql, const QString &numeLista, platform::db::Legatura *conn,
                          int zero1, int zero2, const QString &valuta,
                          std::shared_ptr<ListaAlocari> alocari, double suma, double curs,
                          const QVariant &data, int clasa, const QVariantList &valori = {});
    virtual void Reactiveaza();
    virtual void Inchide();
    std::shared_ptr<ListaAlocari> Alocari() const { return alocari_; }

    static bool isAllocationList(const QString &numeLista);

    // Whether the user is offered a new entry ("Nou" and Insert) in lookup mode: only where the
    // caller has somewhere to create one (a depot list has not). Set before Deschide; on by default.
    void setNewEntryOffered(bool on) { nouOferit_ = on; }
    bool newEntryOffered() const { return nouOferit_; }

    // What was asked for, and what the statement gave.
    QString listName() const { return numeLista_; }
    bool allocationMode() const { return alocare_; }
    int rowCount() const;                 // every row of the statement, whatever the filter
    QStringList columnNames() const;      // the statement's columns, in its order
    // A row's cells as the handlers receive them: its 1-based number, then each column as text
    // (NULL as "", whole numbers in decimal, fractions with "." and no grouping, texts as they
    // are). `rand` is 0-based among the statement's rows.
    QStringList cells(int rand) const;
    // The cells joined by ";"; a ";" inside a value is sent as "," so the cells never shift.
    static QString joinCells(const QStringList &celule);
    // The value of a column of a row, as the statement gave it.
    QVariant value(int rand, const QString &coloana) const;

    // The filter box. An empty text shows every row; otherwise a row shows when any of its
    // cells starts with the text, "/" standing for any run of characters, without regard to case.
    QString filterText() const;
    void setFilterText(const QString &text);
    // The statement's rows (0-based) the filter lets through, in order.
    QList<int> visibleRows() const;
    // The row under the cursor (0-based among the statement's rows), -1 when none.
    int currentRow() const;

    // What the keys and buttons do.
    void pick(int rand);      // Enter or double click: ApasaGrid with the row's cells
    void askNew();            // Insert or "Nou": CevaNou
    void cancel();            // Escape or the window's close box: ApasaEscape

    // Allocation mode.
    double amountToSpread() const { return suma_; }
    double allocatedAmount(int rand) const;
    double totalAllocated() const;
    // Sets a row's amount, kept between 0 and its Sold and within what the other rows leave.
    void setAllocatedAmount(int rand, double suma);
    void spread();            // F5
    void accept();            // "Accepta": refills the list, then CevaNou

Q_SIGNALS:
    // A row picked: cell 0 (the row number), then each column, joined by ";" (a ";" inside a
    // value is sent as ","); `celule` carries the same cells unchanged.
    void ApasaGrid(const QString &Deunde, const QString &TextulTrimis, const QStringList &celule);
    void CevaNou(const QString &Deunde);
    void ApasaEscape();
    void MesajDeEroare(double Numar, QString &Descriere);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    std::shared_ptr<ListaAlocari> alocari_;
    // Whether a lookup on a database file runs on a worker (the default).
    void setRunsOnWorker(bool on) { peLucrator_ = on; }

private:
    void buildWindow();
    void veniInFata();
    void showRows(std::shared_ptr<platform::db::RowStore> rows);
    bool prepareAllocation();
    void updateSummary();
    void moveCursor(int steps);
    int coloanaCursor() const;
    int column(const QString &name) const;

    QString numeLista_;
    QString valuta_;
    bool alocare_ = false;
    double suma_ = 0;
    double curs_ = 1;
    QDate data_;
    int clasa_ = 0;
    bool closingByCode_ = false;
    bool nouOferit_ = true;
    bool peLucrator_ = true;

    // The lookup statement running on a worker, and the wait frame shown meanwhile.
    bool waiting() const;
    void stopWaiting();
    std::shared_ptr<platform::db::Recordset> asincron_;
    QMetaObject::Connection completare_;
    QLabel *asteapta_ = nullptr;
    // Type-ahead while the rows are still coming: an Enter is kept and acts on them once they
    // are shown (the code typed before it filters them); the keys typed after it are held back
    // and then go where the focus is, so they reach the screen's next field after the pick.
    bool alegereAmanata_ = false;
    std::vector<std::unique_ptr<QKeyEvent>> tasteAmanate_;
    QObject *prinzator_ = nullptr;   // holds the keys while an Enter waits (application-wide filter)
    bool amanaTasta(QKeyEvent *event);
    void dupaRanduri();
    void uitaAmanarea();

    // Allocation columns, by position in the statement's result.
    int colDocument_ = -1, colData_ = -1, colEc_ = -1, colValoare_ = -1, colCurs_ = -1, colSold_ = -1;

    ModelCautare *model_ = nullptr;
    FiltruCautare *filtru_ = nullptr;
    QLabel *titlu_ = nullptr;
    QLabel *rezumat_ = nullptr;
    QLineEdit *txtFiltru_ = nullptr;
    QTableView *grid_ = nullptr;
    platform::controls::EditareSageti *editare_ = nullptr;
    QPushButton *cmdNou_ = nullptr;
    QPushButton *cmdRepartizeaza_ = nullptr;
    QPushButton *cmdAccepta_ = nullptr;
};

}  // namespace platform::components
