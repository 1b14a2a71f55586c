#pragma once
// EditorSabloane: the editor of the predefined accounting entries that the accounting note's
// lookup offers: a header (number and name, zConta_IDef) and its account lines in order
// (ZConta_LiniiDef). Saving an entry rewrites its lines in the same transaction. Checks before
// a save (status line, nothing written): a name is required, at least one line, every account
// filled and present in the chart of accounts. The window raises FaUnload exactly once, when
// the user leaves it, after asking when something typed was not saved. It opens on a new
// entry.
#include "platform/components/cutiemesaj.h"
#include "platform/components/tastaiesire.h"
#include <QDate>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform::controls { class EditareSageti; }

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

namespace platform::db { class Legatura; }

namespace shell {

class EditorSabloane : public QWidget {
    Q_OBJECT
public:
    // An account line: the account and its explanation.
    using Linie = QPair<QString, QString>;

    explicit EditorSabloane(QWidget *parent = nullptr);

    void Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, qint32 idSocietate, qint32 idUtilizator);

    // The entries as read: (number, name), by number.
    QList<QPair<int, QString>> Sabloane() const { return sabloane_; }
    QList<Linie> Linii(int numar) const;

    // Writes an entry: `numar` 0 adds a new one (its number is returned), otherwise the entry
    // with that number is rewritten. Returns 0 when refused; the reason is in mesaj().
    int Salveaza(int numar, const QString &denumire, const QList<Linie> &linii);
    bool Sterge(int numar);
    void Iesire_();
    QString mesaj() const;
    // The message box that asks before a delete (the program's one box); without it the
    // editor asks through a box of its own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    // The delete button: asks first, and deletes the chosen record only when not answered No.
    void cmdSterge_Click();

    QListWidget *lstSabloane = nullptr;
    QLineEdit *txtDenumire = nullptr;
    QTableWidget *grilaLinii = nullptr;
    QPushButton *cmdNou = nullptr;
    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdSterge = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void FaUnload();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves as "Iesire" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    void citeste();
    void arata(int index);
    // Blank name and lines, the focus on the name: a new entry.
    void intraPeNou();
    // True when nothing typed is unsaved, or the user agrees to lose it ("Nou", another entry
    // chosen, leaving).
    bool renuntaLaCeEScris();
    QList<Linie> liniiDinGrila() const;
    // The reason an entry is refused, empty when it may be saved; `linie` gets the line it
    // names (0-based among the lines), -1 for the name.
    QString verifica(const QString &denumire, const QList<Linie> &linii, int *linie = nullptr) const;
    void arataGreseala(int linie);

    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    QPointer<platform::components::CutieMesaj> cutie_;
    QList<QPair<int, QString>> sabloane_;
    QLabel *lblMesaj_ = nullptr;
    platform::controls::EditareSageti *editare_ = nullptr;
    int curent_ = 0;
    bool iesit_ = false;
    platform::components::UrmaModificari modificari_;
};

}  // namespace shell
