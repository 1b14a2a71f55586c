#pragma once
// EditorAjustari: a partner balance correction, the document "CORECTIE n" in LiniiCorectii.
// Kind 2 corrects clients (classes 200 debit, 201 credit, partners from Magazine), kind 1
// suppliers (202 debit, 203 credit, partners from Furnizori); kind 0 (any other class) opens
// the window with nothing to correct. A new correction takes the next free number when it is
// saved, in the same transaction as its line; a stored one is shown, and changed only when it
// is neither view-only nor validated. FaUnload is raised exactly once per opening.
#include "shell/editordocumentsimplu.h"

#include <QDate>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace platform::db { class Legatura; }

namespace shell {

class EditorAjustari : public EditorDocumentSimplu {
    Q_OBJECT
public:
    explicit EditorAjustari(QWidget *parent = nullptr);

    // vizualizare non-zero = view only; editare 0 new, -1 the stored correction `cheie`.
    virtual void Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, qint32 idSocietate,
                  quint8 tip, double vizualizare, int editare, const QString &cheie, qint32 idUtilizator);

    // Writes the correction: partner, date, debit (true) or credit, amount in lei, account.
    // Returns false when refused (reason in mesaj()); the key written is in cheie().
    bool Salveaza(const QString &codTert, const QDate &data, bool debit, double valoare, const QString &cont = {});

    QLineEdit *txtTert = nullptr;
    QLabel *lblDenumire = nullptr;
    QDateEdit *dtData = nullptr;
    QComboBox *cmbSens = nullptr;
    QLineEdit *txtValoare = nullptr;
    QLineEdit *txtCont = nullptr;

private:
    void citeste();
    QString numeTert(const QString &cod) const;

    QDate dataLucru_;
};

}  // namespace shell
