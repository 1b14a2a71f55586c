#pragma once
// EditorSetari: the editor of one settings list (depots, series, VAT rates, product types,
// centres ...). Opened with a list name, it shows the rows of the table behind that name
// (listesetari.h) and lets the user add, change and delete them; each save is one
// transaction. Its window is a top-level window, so it stays usable while the main window is
// disabled; it raises Iesire exactly once, when the user leaves it (asking first when a row was
// typed and not written). It opens with blank boxes, ready for a new row.
//
// Checks before a save (shown in the editor's status line; nothing written): the key is
// required (unless the database numbers it), must be a number where the key is one, and must
// not exist already; required columns must be filled; numbers must be numbers. A row whose key
// is still used elsewhere (products of a VAT rate, documents of a depot ...) is not deleted.
// A key is never changed: other tables refer to it. Depots are added and deleted through the
// server's routines (AdaugaDepozit, StergeDepozit), which also make or drop the depot's stock
// table.
#include "platform/components/cutiemesaj.h"
#include "shell/listesetari.h"
#include "platform/components/tastaiesire.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <functional>
#include <QVariantList>
#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform::db { class Legatura; }

namespace shell {

class EditorSetari : public QWidget {
    Q_OBJECT
public:
    explicit EditorSetari(QWidget *parent = nullptr);

    // Shows the list and returns at once. A list name the editor does not know shows that in
    // the status line, with nothing to edit.
    void Deschide(platform::db::Legatura &legatura, const QString &numeLista, qint32 idSocietate,
                  qint32 idUtilizator);

    QString numeLista() const { return numeLista_; }
    const ListaSetari *lista() const { return lista_; }

    // The rows as read: the key first, then the editable columns.
    int NumarRanduri() const { return int(randuri_.size()); }
    QVariantList Rand(int i) const { return randuri_.value(i); }
    // The row whose key equals `cheie` (case aside), or -1.
    int IndexRand(const QVariant &cheie) const;

    // The actions of the buttons, on values given in column order (key first). Each returns
    // true when the change was written; false leaves the reason in mesaj().
    bool Adauga(const QVariantList &valori);
    bool Modifica(int rand, const QVariantList &valori);
    bool Sterge(int rand);
    // Leaves the editor (raises Iesire).
    void Iesire_();

    QString mesaj() const;
    // The message box that asks before a delete (the program's one box); without it the
    // editor asks through a box of its own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    // The delete button: asks first, and deletes the chosen record only when not answered No.
    void cmdSterge_Click();

    QTableWidget *grila = nullptr;
    QList<QLineEdit *> campuri;   // one per column, key first
    QPushButton *cmdAdauga = nullptr;
    QPushButton *cmdModifica = nullptr;
    QPushButton *cmdSterge = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void Iesire();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves the editor as "Iesire" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void citeste();
    void construiesteCampuri();
    void arataRandul(int rand);
    QVariantList valoriDinCampuri() const;
    // Checks and converts the values typed; an empty QString result means they are fine.
    // The reason a row is refused, empty when it may be written; `camp` gets the field it names.
    QString verifica(QVariantList &valori, bool nou, int *camp = nullptr) const;
    bool cheieFolosita(const QVariant &cheie, QString &unde) const;
    bool existaCheia(const QVariant &cheie) const;
    // Runs one change in a guarded transaction: the function returns a refusal text (nothing is
    // committed then) or "". Shows the refusal or the error after the transaction ended, else
    // reads the rows again.
    bool scrie(const std::function<QString()> &scrieRandul);
    void refuza(const QString &text, int camp = -1);

    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    QPointer<platform::components::CutieMesaj> cutie_;
    QString numeLista_;
    const ListaSetari *lista_ = nullptr;
    QList<QVariantList> randuri_;
    QLabel *lblMesaj_ = nullptr;
    QWidget *zonaCampuri_ = nullptr;
    bool iesit_ = false;
    platform::components::UrmaModificari modificari_;
};

}  // namespace shell
