#pragma once
// The production screen's outside editors.
//
// EditorEtape: the phases of one operation line of a technical sheet. Each row is a
// piece-work operation code (Sal_AcordCod), the phase number and the minutes. Accepta hands
// back a new collection (Crt = row number 1..n, CodProdus = the code, Pret = the phase,
// Accize = the minutes), or none when no row is left; Renunta (Escape, closing the window)
// hands back a copy of the rows it received, so leaving never drops phases that were there;
// with phases typed or deleted since the opening, the user is asked first and may stay.
// A code Sal_AcordCod does not hold is refused on Accepta. FaUnload is raised once per opening.
//
// EditorOrdinLucru: one production order (pC): key, date, limit date, product (a code of
// CoduriProdus, its name taken from there), quantity, drawn up by, the client order it serves.
// New (editare false) or changed (true, by its key: the key itself is not changed). Salveaza
// writes the row in one transaction and closes; Renunta closes. Refusals (empty or used key,
// unknown product, quantity not above 0, a limit before the date) show in the status line and
// write nothing. FaUnload is raised once per opening.
#include "platform/components/cutiemesaj.h"
#include "platform/components/tastaiesire.h"
#include "platform/linegrids/colectieranduri.h"

#include <QDate>
#include <QPointer>
#include <QWidget>
#include <memory>

class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace platform::db { class Legatura; }
namespace platform::controls { class EditareSageti; }

namespace production {

class EditorEtape : public QWidget {
    Q_OBJECT
public:
    explicit EditorEtape(QWidget *parent = nullptr);

    virtual void Deschide(platform::db::Legatura &legatura, std::shared_ptr<platform::linegrids::ColectieRanduri> randuri,
                          int IdUtilizator, int IdSocietate);

    // Edits as the buttons and cells make them.
    void AdaugaRand(const QString &cod, double faza, double minute);
    void StergeRand(int rand);
    bool Accepta();   // false when a code is unknown (nothing handed back, the editor stays)
    void Renunta();
    // The box that asks; by default one of the editor's own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    int NumarRanduri() const;
    QString mesaj() const;

    QTableWidget *grila = nullptr;
    QPushButton *cmdAdauga = nullptr;
    QPushButton *cmdSterge = nullptr;
    QPushButton *cmdAccepta = nullptr;
    QPushButton *cmdRenunta = nullptr;

Q_SIGNALS:
    void FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void iesi(std::shared_ptr<platform::linegrids::ColectieRanduri> rezultat);
    bool poateIesi();
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    std::shared_ptr<platform::linegrids::ColectieRanduri> primite_;
    platform::controls::EditareSageti *editare_ = nullptr;
    QLabel *lblMesaj_ = nullptr;
    bool iesit_ = false;
    QPointer<platform::components::CutieMesaj> cutie_;
    platform::components::UrmaModificari modificari_;
};

class EditorOrdinLucru : public QWidget {
    Q_OBJECT
public:
    explicit EditorOrdinLucru(QWidget *parent = nullptr);

    virtual void Deschide(platform::db::Legatura &legatura, int AnLucru, const QDate &DataLucru, bool editare,
                          const QString &cheie);
    // The late-bound form the document browser calls.
    Q_INVOKABLE void Deschide(QObject *legatura, int AnLucru, QDate DataLucru, bool editare, QString cheie);

    bool Salveaza();   // false with the reason in mesaj() when refused or failed
    // Leaves without writing; with something typed since the order was shown, the user is
    // asked first and may stay.
    void Renunta();
    // The box that asks; by default one of the editor's own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    QString mesaj() const;

    QLineEdit *txtId = nullptr;
    QDateEdit *dtData = nullptr;
    QDateEdit *dtLimita = nullptr;
    QLineEdit *txtCod = nullptr;
    QLabel *lblDenumire = nullptr;
    QDoubleSpinBox *txtCantitate = nullptr;
    QLineEdit *txtIntocmit = nullptr;
    QLineEdit *txtIdSup = nullptr;
    QPushButton *cmdSalveaza = nullptr;
    QPushButton *cmdRenunta = nullptr;

Q_SIGNALS:
    void FaUnload();

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void iesi();
    bool poateIesi();
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    QLabel *lblMesaj_ = nullptr;
    bool editare_ = false;
    bool iesit_ = false;
    QPointer<platform::components::CutieMesaj> cutie_;
    platform::components::UrmaModificari modificari_;
};

}  // namespace production
