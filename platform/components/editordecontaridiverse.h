#pragma once
// EditorDecontariDiverse: one other payment (kind 1, classes 101-105) or other receipt (kind 2,
// classes 111-115), the document "API n" in CapApi. A new document takes the next free number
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
    // What one document holds; `clasa` is 0..4, added to 101 (payments) or 111 (receipts).
    struct Document {
        QString documentTert;
        QDate data;
        int clasa = 0;
        QString tert;
        double valoare = 0;
        double tva = 0;
        QString cont;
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
    QLineEdit *txtTert = nullptr;
    QLineEdit *txtValoare = nullptr;
    QLineEdit *txtTva = nullptr;
    QLineEdit *txtCont = nullptr;

private:
    void citeste();
    int primaClasa() const { return tip_ == 2 ? 111 : 101; }
};

}  // namespace platform::components
