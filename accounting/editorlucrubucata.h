#pragma once
// EditorLucruBucata: one piece-work record (sal_acord): the date, the production order, the
// article or operation code, the quantity and the employee's mark. A new record takes its key
// when it is saved; a stored one is shown, and changed only while it is not validated (V).
// FaUnload is raised exactly once per opening (the shell of EditorDocumentSimplu).
#include "shell/editordocumentsimplu.h"

#include <QDate>
#include <QString>

class QDateEdit;
class QLineEdit;

namespace accounting {

class EditorLucruBucata : public shell::EditorDocumentSimplu {
    Q_OBJECT
public:
    struct Inregistrare {
        QDate data;
        QString comanda;
        QString cod;
        double cantitate = 0;
        QString marca;
    };

    explicit EditorLucruBucata(QWidget *parent = nullptr);
    // editare 0: a new record; -1: the stored record `cheie` (its IDA).
    virtual void Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, int editare,
                          const QString &cheie, qint32 idSocietate);
    // False when refused (reason in mesaj()); the key written is in cheie().
    bool Salveaza(const Inregistrare &r);

    QDateEdit *dtData = nullptr;
    QLineEdit *txtComanda = nullptr;
    QLineEdit *txtCod = nullptr;
    QLineEdit *txtCantitate = nullptr;
    QLineEdit *txtMarca = nullptr;

private:
    void citeste();
};

}  // namespace accounting
