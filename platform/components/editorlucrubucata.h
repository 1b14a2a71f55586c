#pragma once
// EditorLucruBucata: one piece-work record (sal_acord): the date, the production order, the
// article or operation code, the quantity and the employee's mark. A new record takes its key
// when it is saved; a stored one is shown, and changed only while it is not validated (V).
// FaUnload is raised exactly once per opening.
#include <QDate>
#include <QPointer>
#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace platform::db { class Legatura; }

namespace platform::components {

class EditorLucruBucata : public QWidget {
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
    void Iesire_();
    QString cheie() const { return cheie_; }
    bool doarCitire() const { return doarCitire_; }
    QString mesaj() const;

    QDateEdit *dtData = nullptr;
    QLineEdit *txtComanda = nullptr;
    QLineEdit *txtCod = nullptr;
    QLineEdit *txtCantitate = nullptr;
    QLineEdit *txtMarca = nullptr;
    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void FaUnload();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void citeste();

    QPointer<platform::db::Legatura> legatura_;
    QLabel *lblMesaj_ = nullptr;
    QString cheie_;
    bool doarCitire_ = false;
    bool iesit_ = false;
};

}  // namespace platform::components
