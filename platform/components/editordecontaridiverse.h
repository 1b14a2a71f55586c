#pragma once
// EditorDecontariDiverse: one other payment (kind 1, classes 101-105) or other receipt (kind 2,
// classes 111-115), the document "API n" in CapApi, paid or collected through a cash desk (cash)
// or a bank (every other instrument), whose code and name the row keeps as the treasury list
// shows and orders them. A new document takes the next free number
// when it is saved, in the same transaction as its row; a stored one is shown, and changed only
// when it is neither view-only nor validated. FaUnload is raised exactly once per opening.
#include "platform/components/editordocumentsimplu.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace platform::db { class Legatura; }

namespace platform::components {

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

private:
    void citeste();
    // The cash desks for cash, the banks for any other instrument; keeps the chosen code when
    // the list holds it.
    void umpleBanci();
    int primaClasa() const { return tip_ == 2 ? 111 : 101; }
};

}  // namespace platform::components
