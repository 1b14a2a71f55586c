#pragma once
// DialogCentre: the cost or revenue centres of one document line. Each row is a centre of the
// second level (yC2.CodC) with its first-level group (yC2.Cod) and an amount; the dialog shows
// how far the rows' sum is from the line's amount. It hands back a new collection, one item
// per row: Crt = row number 1..n, CodProdus = the group code, DenumireProdus = the centre code
// (the code the save writes, never a display name), Pret = the amount. Renunta (or Escape, or
// closing the window) hands back a copy of the rows it received, so leaving it never drops a
// split that was there; with rows typed or deleted since the opening, the user is asked first
// and may stay. FaUnload is raised exactly once per opening.
#include "platform/components/cutiemesaj.h"
#include "platform/components/tastaiesire.h"
#include "platform/linegrids/colectieranduri.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

namespace platform::db { class Legatura; }
namespace platform::controls { class EditareSageti; }

namespace shell {

class DialogCentre : public QWidget {
    Q_OBJECT
public:
    explicit DialogCentre(QWidget *parent = nullptr);

    virtual void Deschide(platform::db::Legatura &legatura, std::shared_ptr<platform::linegrids::ColectieRanduri> randuri,
                  double suma, bool doarCitire, qint32 idUtilizator, qint32 idSocietate);

    // A row as the dialog holds it.
    struct Rand {
        QString cod;      // first-level group
        QString codC;     // centre
        double suma = 0;
    };
    const QList<Rand> &randuri() const { return randuri_; }
    // The centres offered: (CodC, Cod, Denumire) of yC2, by CodC.
    struct Centru {
        QString codC, cod, denumire;
    };
    const QList<Centru> &centre() const { return centre_; }

    // Edits as the buttons and cells make them (tests and the keys use the same calls).
    // A centre code that yC2 does not hold is refused (false, reason in mesaj()).
    bool AdaugaRand(const QString &codC, double suma);
    bool ModificaRand(int rand, const QString &codC, double suma);
    void StergeRand(int rand);
    double Diferenta() const;   // line amount - sum of the rows
    void Accepta();
    void Renunta();
    // The box that asks; by default one of the dialog's own.
    void setCutieMesaj(platform::components::CutieMesaj *cutie) { cutie_ = cutie; }
    bool doarCitire() const { return doarCitire_; }
    QString mesaj() const;

    QTableWidget *grila = nullptr;
    QLabel *lblSuma = nullptr;
    QLabel *lblDiferenta = nullptr;
    QPushButton *cmdAccepta = nullptr;
    QPushButton *cmdRenunta = nullptr;

Q_SIGNALS:
    void FaUnload(std::shared_ptr<platform::linegrids::ColectieRanduri> LiniiCV);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void citesteCentre();
    void arata();
    void iesi(std::shared_ptr<platform::linegrids::ColectieRanduri> rezultat);
    const Centru *centru(const QString &codC) const;
    void dinGrila(int row, int column);
    bool poateIesi();
    platform::components::CutieMesaj &cutieMesaj();

    QPointer<platform::db::Legatura> legatura_;
    std::shared_ptr<platform::linegrids::ColectieRanduri> primite_;
    QList<Rand> randuri_;
    QList<Centru> centre_;
    platform::controls::EditareSageti *editare_ = nullptr;
    QLabel *lblMesaj_ = nullptr;
    QPointer<platform::components::CutieMesaj> cutie_;
    platform::components::UrmaModificari modificari_;
    double suma_ = 0;
    bool doarCitire_ = false;
    bool deschis_ = false;
    bool iesit_ = false;
    bool actualizare_ = false;
};

}  // namespace shell
