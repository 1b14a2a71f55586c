/*
 * Splits one document line's amount over centres in a window of its own. Deschide copies the
 * received rows into randuri_, which is the truth from then on: typed cells go through dinGrila
 * into AdaugaRand, ModificaRand or StergeRand, and arata redraws the whole grid from the list.
 * Accepta, Renunta and closing the window all end in iesi, which hides the dialog and raises
 * FaUnload. Deschide must come first, since iesi does nothing before it.
 */
#include "shell/dialogcentre.h"

#include "platform/components/fereastraexterna.h"
#include "platform/controls/editaresageti.h"
#include "platform/controls/sumatext.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <cmath>

namespace shell {

using namespace platform;
using namespace platform::components;

using platform::linegrids::ColectieRanduri;

namespace {
// Two decimals as the amount boxes write them: a difference left only by the binary sums of
// amounts that match reads 0.00, never -0.00.
QString suma2(double v) { return platform::controls::sumaEditText(v, 2); }
}  // namespace

DialogCentre::DialogCentre(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("DialogCentre"));
    setWindowTitle(QStringLiteral("Repartizare pe centre"));
    grila = new QTableWidget(0, 3, this);
    grila->setObjectName(QStringLiteral("grila"));
    grila->setHorizontalHeaderLabels({QStringLiteral("Centru"), QStringLiteral("Grupa"), QStringLiteral("Suma")});
    grila->horizontalHeader()->setStretchLastSection(true);
    editare_ = new platform::controls::EditareSageti(grila);
    lblSuma = new QLabel(this);
    lblDiferenta = new QLabel(this);
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdAccepta = new QPushButton(QStringLiteral("&Accepta"), this);
    cmdRenunta = new QPushButton(QStringLiteral("&Renunta"), this);
    auto *sume = new QHBoxLayout;
    sume->addWidget(lblSuma);
    sume->addStretch();
    sume->addWidget(lblDiferenta);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(cmdAccepta);
    butoane->addWidget(cmdRenunta);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(grila, 1);
    tot->addLayout(sume);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    resize(480, 320);

    connect(cmdAccepta, &QPushButton::clicked, this, [this] { Accepta(); });
    connect(cmdRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    connect(grila, &QTableWidget::cellChanged, this, [this](int row, int column) { dinGrila(row, column); });
    modificari_.urmareste(this);
}

void DialogCentre::Deschide(platform::db::Legatura &legatura, std::shared_ptr<ColectieRanduri> randuri, double suma,
                            bool doarCitire, qint32 idUtilizator, qint32 idSocietate)
{
    (void)idUtilizator;
    (void)idSocietate;
    legatura_ = &legatura;
    // primite_ stays as received, for the copy handed back on leaving; the editing works on
    // randuri_ alone.
    primite_ = std::move(randuri);
    suma_ = suma;
    doarCitire_ = doarCitire;
    deschis_ = true;
    iesit_ = false;
    lblMesaj_->clear();
    randuri_.clear();
    if (primite_) {
        for (int i = 1; i <= primite_->NumarElemente(); ++i) {
            const auto *r = primite_->Element(i);
            randuri_.append({r->CodProdus(), r->DenumireProdus(), r->Pret()});
        }
    }
    // The message was cleared above, so a reading error reported here stays in view; the rows
    // received are still shown, since arata does not look them up in centre_.
    citesteCentre();
    grila->setEditTriggers(doarCitire_ ? QAbstractItemView::NoEditTriggers : QAbstractItemView::AllEditTriggers);
    cmdAccepta->setEnabled(!doarCitire_);
    arata();
    // Forgets changes only after the grid is filled, so the question on leaving concerns the
    // user's own edits.
    modificari_.uita();
    arataFereastraExterna(*this);
    grila->setFocus();
}

void DialogCentre::citesteCentre()
{
    centre_.clear();
    if (!legatura_)
        return;
    try {
        for (auto rs = legatura_->Execute(QStringLiteral("SELECT CodC, Cod, Denumire FROM yC2 ORDER BY CodC"));
             !rs->Eof(); rs->MoveNext())
            centre_.append({rs->Fields(0).Value().toString(), rs->Fields(1).Value().toString(),
                            rs->Fields(2).Value().toString()});
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
    }
}

// Finds a centre without regard to case or outer spaces; rows then store the table's spelling. The
// pointer leads into centre_ and holds only until that list is read again.
const DialogCentre::Centru *DialogCentre::centru(const QString &codC) const
{
    for (const Centru &c : centre_)
        if (c.codC.compare(codC.trimmed(), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// A refusal leaves the grid as it is; dinGrila does the redrawing that wipes the typed text. The
// group is taken from the centre found, not from the caller.
bool DialogCentre::AdaugaRand(const QString &codC, double suma)
{
    if (doarCitire_)
        return false;
    const Centru *c = centru(codC);
    if (!c) {
        lblMesaj_->setText(QStringLiteral("Centrul %1 nu exista").arg(codC.trimmed()));
        return false;
    }
    randuri_.append({c->cod, c->codC, suma});
    lblMesaj_->clear();
    arata();
    return true;
}

bool DialogCentre::ModificaRand(int rand, const QString &codC, double suma)
{
    if (doarCitire_ || rand < 0 || rand >= randuri_.size())
        return false;
    const Centru *c = centru(codC);
    if (!c) {
        lblMesaj_->setText(QStringLiteral("Centrul %1 nu exista").arg(codC.trimmed()));
        // Puts the row's former centre and amount back over what was typed.
        arata();
        return false;
    }
    randuri_[rand] = {c->cod, c->codC, suma};
    lblMesaj_->clear();
    arata();
    return true;
}

void DialogCentre::StergeRand(int rand)
{
    // The empty row at the end has index randuri_.size(), so it is refused here, as is -1 from a
    // grid with no current row.
    if (doarCitire_ || rand < 0 || rand >= randuri_.size())
        return;
    modificari_.marcheaza();
    randuri_.removeAt(rand);
    arata();
}

// Positive while something is left to split, negative past the amount: a line of 100 with rows of
// 60 and 30 gives 10.
double DialogCentre::Diferenta() const
{
    double total = 0;
    for (const Rand &r : randuri_)
        total += r.suma;
    return suma_ - total;
}

QString DialogCentre::mesaj() const { return lblMesaj_->text(); }

void DialogCentre::arata()
{
    // setItem raises cellChanged, which would come back through dinGrila for each cell written;
    // the flag keeps the redraw from being taken for typing.
    actualizare_ = true;
    // One empty row at the end takes a new centre.
    const int n = static_cast<int>(randuri_.size());
    grila->setRowCount(n + (doarCitire_ ? 0 : 1));
    for (int i = 0; i < grila->rowCount(); ++i) {
        const bool gol = i >= n;
        auto *codC = new QTableWidgetItem(gol ? QString() : randuri_[i].codC);
        auto *cod = new QTableWidgetItem(gol ? QString() : randuri_[i].cod);
        cod->setFlags(cod->flags() & ~Qt::ItemIsEditable);
        auto *suma = new QTableWidgetItem(gol ? QString() : suma2(randuri_[i].suma));
        suma->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        grila->setItem(i, 0, codC);
        grila->setItem(i, 1, cod);
        grila->setItem(i, 2, suma);
    }
    lblSuma->setText(QStringLiteral("Valoare linie: %1").arg(suma2(suma_)));
    lblDiferenta->setText(QStringLiteral("Diferenta: %1").arg(suma2(Diferenta())));
    actualizare_ = false;
}

void DialogCentre::dinGrila(int row, int column)
{
    if (actualizare_ || doarCitire_)
        return;
    // The texts are copied out before anything else, because a redraw replaces the items they come
    // from.
    const QString codC = grila->item(row, 0) ? grila->item(row, 0)->text() : QString();
    const QString textSuma = grila->item(row, 2) ? grila->item(row, 2)->text().trimmed() : QString();
    // An empty amount counts as 0; text that is no number is refused and the redraw brings back
    // the stored value.
    const std::optional<double> citita = textSuma.isEmpty() ? std::optional<double>(0.0) : platform::os::citesteNumar(textSuma);
    const double suma = citita.value_or(0.0);
    if (!citita) {
        lblMesaj_->setText(platform::os::mesajNumarNecitit());
        arata();
        return;
    }
    if (row >= randuri_.size()) {
        // An amount typed first just stays in its cell and is picked up once the centre is typed.
        // With a line of 100 and 60 already split, a centre alone gets 40; with 120 split, 0.
        if (column == 0 && !codC.trimmed().isEmpty()) {
            // A new row starts with what is left of the line's amount.
            if (!AdaugaRand(codC, textSuma.isEmpty() ? std::max(0.0, Diferenta()) : suma))
                arata();
        }
        return;
    }
    // Emptying the centre of an existing row deletes the row.
    if (codC.trimmed().isEmpty()) {
        StergeRand(row);
        return;
    }
    ModificaRand(row, codC, suma);
}

void DialogCentre::Accepta()
{
    editare_->Termina();   // an amount still being typed (Alt+A) counts
    if (doarCitire_) {
        Renunta();
        return;
    }
    // The difference is only shown and does not stop the acceptance. With no rows the result is an
    // empty collection, not null.
    auto rezultat = std::make_shared<ColectieRanduri>();
    int i = 0;
    for (const Rand &r : randuri_) {
        ++i;
        rezultat->Adauga(i, {}, r.cod, r.codC, 0, r.suma, 0, 0, 1, 0, {});
    }
    iesi(rezultat);
}

void DialogCentre::Renunta()
{
    // Leaving keeps the split as it came (a copy, so the caller may clear its own rows first).
    if (poateIesi())
        iesi(primite_ ? primite_->Copie() : nullptr);
}

// Made at the first question; the QPointer also lets a new one replace a box that was set from
// outside and has since been destroyed.
CutieMesaj &DialogCentre::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

// Rows typed or deleted and not accepted are lost on leaving: the user says so first, or stays.
// A cell still being typed (Renunta by its Alt key) counts, and stays typed on a No.
bool DialogCentre::poateIesi()
{
    if (iesit_ || !deschis_ || doarCitire_)
        return true;
    editare_->Termina();
    return !modificari_.modificat() || confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle());
}

void DialogCentre::iesi(std::shared_ptr<ColectieRanduri> rezultat)
{
    if (iesit_ || !deschis_)
        return;
    // Set before the signal, so a close that follows or comes from its handler finds the dialog
    // already ended and raises nothing more.
    iesit_ = true;
    hide();
    Q_EMIT FaUnload(std::move(rezultat));
}

void DialogCentre::closeEvent(QCloseEvent *event)
{
    if (!poateIesi()) {
        event->ignore();
        return;
    }
    event->accept();
    iesi(primite_ ? primite_->Copie() : nullptr);
}

void DialogCentre::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Renunta();
        return;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::ControlModifier) {
        StergeRand(grila->currentRow());
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace shell
