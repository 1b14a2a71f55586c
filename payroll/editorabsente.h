#pragma once
// EditorAbsente: the sick-leave editor of one payroll row (an employee in a month). It shows
// the employee and the month, and takes the days of sick leave with the two indemnities, the
// one the company bears and the one the state bears. A save writes them into the row of
// sal_sal and has the server recompute the row (sal_modi), in one transaction; it is refused
// while the month and work group are validated. The window raises FaUnload exactly once, when
// the user leaves it, after asking when values typed were not saved.
#include "platform/components/cutiemesaj.h"
#include "platform/components/tastaiesire.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class QDoubleSpinBox;
class QLabel;
class QPushButton;

namespace platform::db { class Legatura; }

namespace payroll {

// The server's recomputation of one payroll row (sal_modi), on the caller's connection.
void RecalculeazaSalariul(platform::db::Legatura &legatura, const QString &cod, int t);

class EditorAbsente : public QWidget {
    Q_OBJECT
public:
    explicit EditorAbsente(QWidget *parent = nullptr);

    void Deschide(platform::db::Legatura &legatura, const QString &Nume, const QString &Prenume, const QString &Cod,
                  int T, const QString &GrupaMunca);

    // Writes the three values; false when refused (the reason is in mesaj()).
    bool Salveaza(double zile, double indemnizatieFirma, double indemnizatieStat);
    void Iesire_();
    QString mesaj() const;
    // The message box that asks before values typed and not saved are left (the program's one
    // box); without it the editor asks through a box of its own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }

    QDoubleSpinBox *txtZile = nullptr;
    QDoubleSpinBox *txtFirma = nullptr;
    QDoubleSpinBox *txtStat = nullptr;
    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdIesire = nullptr;

Q_SIGNALS:
    void FaUnload();

protected:
    void closeEvent(QCloseEvent *event) override;
    // Escape leaves as "Iesire" does.
    void keyPressEvent(QKeyEvent *event) override;

private:
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    QPointer<platform::components::CutieMesaj> cutie_;
    platform::components::UrmaModificari modificari_;
    QString cod_, grupa_;
    int t_ = 0;
    QLabel *lblAngajat_ = nullptr;
    QLabel *lblMesaj_ = nullptr;
    bool iesit_ = false;
};

}  // namespace payroll
