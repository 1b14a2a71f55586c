/*
 * Holds the connection, the rows, the sum and the read-only flag it is opened with, and hands a
 * row collection out through FaUnload on leaving.
 */
#include "platform/components/dialogcentre.h"

#include "platform/db/legatura.h"

#include <QCloseEvent>
#include <QKeyEvent>

namespace platform::components {

using platform::linegrids::ColectieRanduri;

DialogCentre::DialogCentre(QWidget *parent) : QWidget(parent) {}

void DialogCentre::Deschide(platform::db::Legatura &legatura, std::shared_ptr<ColectieRanduri> randuri, double suma,
                            bool doarCitire, qint32, qint32)
{
    // Only the address is kept, so the connection must outlive the use this window makes of it.
    legatura_ = &legatura;
    // The collection is shared and not copied: other holders of the pointer see the same rows.
    primite_ = std::move(randuri);
    suma_ = suma;
    doarCitire_ = doarCitire;
    deschis_ = true;
    // Cleared on each opening, so a window opened again does not start as already left.
    iesit_ = false;
}

bool DialogCentre::AdaugaRand(const QString &, double) { return false; }
bool DialogCentre::ModificaRand(int, const QString &, double) { return false; }
void DialogCentre::StergeRand(int) {}
double DialogCentre::Diferenta() const { return suma_; }
void DialogCentre::Accepta() {}
void DialogCentre::Renunta() {}
QString DialogCentre::mesaj() const { return {}; }
void DialogCentre::closeEvent(QCloseEvent *event) { QWidget::closeEvent(event); }
void DialogCentre::keyPressEvent(QKeyEvent *event) { QWidget::keyPressEvent(event); }
void DialogCentre::citesteCentre() {}
void DialogCentre::arata() {}
void DialogCentre::iesi(std::shared_ptr<ColectieRanduri> rezultat) { Q_EMIT FaUnload(std::move(rezultat)); }
const DialogCentre::Centru *DialogCentre::centru(const QString &) const { return nullptr; }
void DialogCentre::dinGrila(int, int) {}

}  // namespace platform::components
