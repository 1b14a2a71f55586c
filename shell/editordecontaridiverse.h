#pragma once
// EditorDecontariDiverse: one other payment (kind 1, classes 101-105) or other receipt (kind 2,
// classes 111-115), the document "API n" in CapApi, paid or collected through a cash desk (cash)
// or a bank (every other instrument), whose code and name the row keeps as the treasury list
// shows and orders them. Its account comes from the kind picked among the company's kinds of
// other payments (AltePlati) or receipts (AlteIncasari), each with its account; the account may
// be changed, and is taken only when the chart of accounts holds it. A new document takes the
// next free number when it is saved, in the same transaction as its row; a stored one is shown,
// and changed only when it is neither view-only nor validated. FaUnload is raised exactly once
// per opening.
#include "shell/editordocumentsimplu.h"

#include <QDate>
#include <QPointer>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace platform::db { class Legatura; }

namespace platform::components { class FereastraCautare; }

namespace shell {


class EditorDecontariDiverse : public EditorDocumentSimplu {
    Q_OBJECT
public:
    // What one document holds; `clasa` is 0..4 (the instrument, cash first), added to 101
    // (payments) or 111 (receipts); `banca` the code of the cash desk (cash) or bank.
    struct Document {
        QString documentTert;
        QDate data;
        int clasa = 0;
        QString tert;
        double valoare = 0;
        double tva = 0;
        QString cont;
        int banca = 0;
    };

    explicit EditorDecontariDiverse(QWidget *parent = nullptr);
    ~EditorDecontariDiverse() override;

    // vizualizare non-zero = view only; editare 0 new, -1 the stored document `cheie`.
    virtual void Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, qint32 idSocietate,
                          quint8 tip, double vizualizare, int editare, const QString &cheie, qint32 idUtilizator);

    // Returns false when refused (reason in mesaj()); the key written is in cheie().
    bool Salveaza(const Document &d);

    QLineEdit *txtDocumentTert = nullptr;
    QDateEdit *dtData = nullptr;
    QComboBox *cmbClasa = nullptr;
    QLabel *lblBanca = nullptr;
    QComboBox *cmbBanca = nullptr;
    QLineEdit *txtTert = nullptr;
    QLineEdit *txtValoare = nullptr;
    QLineEdit *txtTva = nullptr;
    QLineEdit *txtCont = nullptr;
    // The kind's code, typed to narrow the lookup and filled by the pick; its description.
    QLineEdit *txtFel = nullptr;
    QLabel *lblFel = nullptr;

    // The lookup of the kinds of this side ("Alte Plati" or "Alte Incasari": code, description,
    // account), narrowed by what the kind box holds; a pick fills the kind and the account.
    // Enter in the kind box opens it while the box holds no kind picked (empty, or typed in).
    void CautaFelul();
    // The popup while it is open (the editor waits for it, disabled).
    platform::components::FereastraCautare *cautare() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void alegeFelul(const QStringList &celule);
    void inchideCautarea(QWidget *foc);
    // A stored document shows the kind its account belongs to, when one kind alone has it.
    void arataFelulContului();
    QString tabelFeluri() const { return tip_ == 2 ? QStringLiteral("AlteIncasari") : QStringLiteral("AltePlati"); }

    void citeste();
    // The cash desks for cash, the banks for any other instrument; keeps the chosen code when
    // the list holds it.
    void umpleBanci();
    int primaClasa() const { return tip_ == 2 ? 111 : 101; }

    QLabel *lblFelEticheta_ = nullptr;
    QPointer<platform::components::FereastraCautare> cautare_;
    bool felTastat_ = false;   // the kind box was typed in since its last pick
};

}  // namespace shell
