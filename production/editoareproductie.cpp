/*
 * Two editor windows built in code: one edits the phases of an operation as grid rows, the other
 * edits a production order as a form. Deschide has to come first: it keeps a pointer to the
 * connection, fills the controls, forgets the change marks and shows the window. The user leaves
 * by a button, Escape or closing the window; giving up goes through poateIesi, which may ask about
 * unsaved changes, and then iesi hides the window and emits FaUnload. The phase editor uses the
 * database just to check codes and hands its rows over in the signal, while the order editor
 * writes the pC table itself before it leaves.
 */
#include "production/editoareproductie.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/casetadata.h"
#include "platform/components/tastaiesire.h"
#include "platform/controls/editaresageti.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace production {

using namespace platform;
using namespace platform::components;

using platform::linegrids::ColectieRanduri;

namespace {

QLabel *eticheteMesaj(QWidget *parinte)
{
    auto *l = new QLabel(parinte);
    l->setObjectName(QStringLiteral("lblMesaj"));
    l->setStyleSheet(QStringLiteral("color: red"));
    return l;
}

// The stretch added first pushes the buttons to the right edge. The layout has no parent here; the
// addLayout call in the constructors takes ownership of it.
QHBoxLayout *randButoane(std::initializer_list<QPushButton *> butoane)
{
    auto *r = new QHBoxLayout;
    r->addStretch();
    for (auto *b : butoane)
        r->addWidget(b);
    return r;
}

// Accepts either decimal mark: "2,5" and "2.5" both give 2.5. A missing cell, an empty one or text
// that is not a number gives 0, with no message. The replacement works on a copy, so the cell
// keeps what was typed.
double numar(const QTableWidgetItem *item)
{
    return item ? item->text().trimmed().replace(u',', u'.').toDouble() : 0;
}

}  // namespace

// ---- EditorEtape ----

EditorEtape::EditorEtape(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorEtape"));
    setWindowTitle(QStringLiteral("Fazele operatiei"));
    // The column order is a contract: 0 is the code, 1 the phase, 2 the minutes. AdaugaRand and
    // Accepta reach the cells by these indexes, so moving a column means changing them too.
    grila = new QTableWidget(0, 3, this);
    grila->setObjectName(QStringLiteral("grila"));
    grila->setHorizontalHeaderLabels({QStringLiteral("Cod operatie"), QStringLiteral("Faza"), QStringLiteral("Minute")});
    grila->horizontalHeader()->setStretchLastSection(true);
    editare_ = new platform::controls::EditareSageti(grila);
    lblMesaj_ = eticheteMesaj(this);
    cmdAdauga = new QPushButton(QStringLiteral("A&dauga"), this);
    cmdSterge = new QPushButton(QStringLiteral("&Sterge"), this);
    cmdAccepta = new QPushButton(QStringLiteral("&Accepta"), this);
    cmdRenunta = new QPushButton(QStringLiteral("&Renunta"), this);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(grila, 1);
    tot->addWidget(lblMesaj_);
    tot->addLayout(randButoane({cmdAdauga, cmdSterge, cmdAccepta, cmdRenunta}));
    resize(460, 320);
    // AdaugaRand appends at the end, so rowCount() - 1 is the new row; its code cell is opened at
    // once for typing.
    connect(cmdAdauga, &QPushButton::clicked, this, [this] {
        AdaugaRand(QString(), 0, 0);
        grila->setCurrentCell(grila->rowCount() - 1, 0);
        grila->editItem(grila->item(grila->rowCount() - 1, 0));
    });
    connect(cmdSterge, &QPushButton::clicked, this, [this] {
        const int r = grila->currentRow();
        if (r < 0)
            return;
        // Tested before the row goes, while its text can still be read. Deleting a row with no
        // code is not marked as a change here, because Accepta would skip such a row anyway.
        if (grila->item(r, 0) && !grila->item(r, 0)->text().trimmed().isEmpty())
            modificari_.marcheaza();
        StergeRand(r);
    });
    connect(cmdAccepta, &QPushButton::clicked, this, [this] { Accepta(); });
    connect(cmdRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    modificari_.urmareste(this);
}

// Opens the editor on a collection, which may be null. The phase travels in pretNeconvertit and
// the minutes in Accize, so those two fields have a special meaning for this window. The
// collection received is kept in primite_ and is not edited: the user works on the grid, and
// giving up sends back a copy of it.
void EditorEtape::Deschide(platform::db::Legatura &legatura, std::shared_ptr<ColectieRanduri> randuri, int, int)
{
    legatura_ = &legatura;
    primite_ = randuri;
    iesit_ = false;
    grila->setRowCount(0);
    // The collection counts its elements from 1, while the grid counts its rows from 0.
    if (randuri)
        for (int i = 1; i <= randuri->NumarElemente(); ++i) {
            const auto *r = randuri->Element(i);
            AdaugaRand(r->Cod(), r->pretNeconvertit(), r->Accize());
        }
    // There is at least one row to type in, so the setCurrentCell(0, 0) below has a cell to land
    // on. If its code stays blank, Accepta leaves it out.
    if (grila->rowCount() == 0)
        AdaugaRand(QString(), 1, 0);
    // Has to follow the filling of the grid: rows loaded here, or marks left from an earlier
    // opening, must not make poateIesi ask about changes the user did not make.
    modificari_.uita();
    arataFereastraExterna(*this);
    grila->setFocus();
    grila->setCurrentCell(0, 0);
}

// QString::number writes "." for decimals whatever the machine's locale, a form that numar reads
// back.
void EditorEtape::AdaugaRand(const QString &cod, double faza, double minute)
{
    const int r = grila->rowCount();
    grila->insertRow(r);
    grila->setItem(r, 0, new QTableWidgetItem(cod));
    grila->setItem(r, 1, new QTableWidgetItem(QString::number(faza)));
    grila->setItem(r, 2, new QTableWidgetItem(QString::number(minute)));
}

// An index outside the grid is ignored. The change mark is not set here but by the button's
// handler, so another caller that wants the question on leaving has to set it.
void EditorEtape::StergeRand(int rand)
{
    if (rand >= 0 && rand < grila->rowCount())
        grila->removeRow(rand);
}

int EditorEtape::NumarRanduri() const { return grila->rowCount(); }

QString EditorEtape::mesaj() const { return lblMesaj_->text(); }

// Builds a new collection from the grid and leaves with it. The first code that is not found, or a
// database error, stops the work with a message and false: the window stays open and nothing is
// emitted. Rows with a blank code are skipped and the rest are numbered without gaps, so rows "A",
// "", "B" become elements 1 and 2.
bool EditorEtape::Accepta()
{
    editare_->Termina();   // a cell still being typed (Alt+A) counts
    auto rezultat = std::make_shared<ColectieRanduri>();
    for (int r = 0; r < grila->rowCount(); ++r) {
        QString cod = grila->item(r, 0) ? grila->item(r, 0)->text().trimmed() : QString();
        if (cod.isEmpty())
            continue;
        // With no connection the codes are taken as typed, trimmed but not checked.
        if (legatura_) {
            try {
                auto rs = legatura_->Execute(QStringLiteral("SELECT Cod FROM Sal_AcordCod WHERE Cod = ?"), {cod});
                if (rs->Eof()) {
                    lblMesaj_->setText(QStringLiteral("Codul %1 nu exista in lista operatiilor in acord!").arg(cod));
                    return false;
                }
                // The phase keeps the code as the piece-work list writes it, whatever the case
                // typed, so the sheet and its print show the one spelling of the code.
                cod = rs->Fields(0).Value().toString();
            } catch (const platform::Eroare &e) {
                lblMesaj_->setText(e.Descriere);
                return false;
            }
        }
        rezultat->Adauga(rezultat->NumarElemente() + 1, QString(), cod, QString(), 0, numar(grila->item(r, 1)), 0, 0, 1,
                         numar(grila->item(r, 2)), QString());
    }
    // An empty result is sent as null, not as an empty collection, so whoever receives FaUnload
    // must accept null. Null also comes from giving up when the editor was opened without a
    // collection.
    iesi(rezultat->NumarElemente() > 0 ? rezultat : nullptr);
    return true;
}

// Sends the result of Copie() rather than primite_ itself. If the user chooses to stay, nothing is
// emitted.
void EditorEtape::Renunta()
{
    if (poateIesi())
        iesi(primite_ ? primite_->Copie() : nullptr);
}

// The box is made at the first question and kept for later ones.
CutieMesaj &EditorEtape::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

// Phases typed or deleted and not accepted are lost on leaving: the user says so first, or
// stays. A cell still being typed (Renunta by its Alt key) counts, and stays typed on a No.
bool EditorEtape::poateIesi()
{
    // Once the editor has left, a later close must not ask again.
    if (iesit_)
        return true;
    editare_->Termina();
    return !modificari_.modificat() || confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle());
}

// The flag is set before hide and the signal, so a slot that closes this window while handling
// FaUnload comes back here and returns at once. FaUnload thus goes out a single time for an
// opening, until Deschide resets the flag.
void EditorEtape::iesi(std::shared_ptr<ColectieRanduri> rezultat)
{
    if (iesit_)
        return;
    iesit_ = true;
    hide();
    Q_EMIT FaUnload(rezultat);
}

// Closing the window counts as giving up, with the same question and the same copy sent back.
// Ignoring the event is what keeps the window open on a No. After Accepta or Renunta, both calls
// see iesit_ and nothing more is emitted.
void EditorEtape::closeEvent(QCloseEvent *event)
{
    if (!poateIesi()) {
        event->ignore();
        return;
    }
    iesi(primite_ ? primite_->Copie() : nullptr);
    event->accept();
}

// Receives the keys that the focused child did not use up. Insert goes through the button's click,
// so it runs the same steps as the mouse.
void EditorEtape::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Renunta();
        return;
    }
    if (event->key() == Qt::Key_Insert) {
        cmdAdauga->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- EditorOrdinLucru ----

EditorOrdinLucru::EditorOrdinLucru(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorOrdinLucru"));
    setWindowTitle(QStringLiteral("Comanda de productie"));
    txtId = new QLineEdit(this);
    txtId->setMaxLength(50);
    dtData = new CasetaData(this);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtLimita = new CasetaData(this);
    dtLimita->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    txtCod = new QLineEdit(this);
    txtCod->setMaxLength(50);
    lblDenumire = new QLabel(this);
    txtCantitate = new QDoubleSpinBox(this);
    // The quantity is written with "." for decimals whatever the computer's language, as every
    // number the program shows (a spin box follows the machine's locale by itself).
    txtCantitate->setLocale(QLocale::c());
    txtCantitate->setDecimals(3);
    // Negative quantities cannot be entered, but 0 can, being the starting value; Salveaza is what
    // refuses it. With three decimals, the smallest quantity it accepts is 0.001.
    txtCantitate->setRange(0, 1e12);
    txtIntocmit = new QLineEdit(this);
    txtIntocmit->setMaxLength(50);
    txtIdSup = new QLineEdit(this);
    txtIdSup->setMaxLength(50);
    lblMesaj_ = eticheteMesaj(this);
    cmdSalveaza = new QPushButton(QStringLiteral("&Salveaza"), this);
    cmdRenunta = new QPushButton(QStringLiteral("&Renunta"), this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Comanda:"), txtId);
    form->addRow(QStringLiteral("Data:"), dtData);
    form->addRow(QStringLiteral("Data limita:"), dtLimita);
    form->addRow(QStringLiteral("Cod produs:"), txtCod);
    form->addRow(QStringLiteral("Denumire:"), lblDenumire);
    form->addRow(QStringLiteral("Cantitate:"), txtCantitate);
    form->addRow(QStringLiteral("Intocmit:"), txtIntocmit);
    form->addRow(QStringLiteral("Comanda client:"), txtIdSup);
    auto *tot = new QVBoxLayout(this);
    tot->addLayout(form);
    tot->addWidget(lblMesaj_);
    tot->addLayout(randButoane({cmdSalveaza, cmdRenunta}));
    // A refused save leaves the window open with its message; Salveaza itself does not close
    // anything.
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        if (Salveaza())
            iesi();
    });
    connect(cmdRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    // Shows the product's name once the code field is left. The label is cleared first, so an
    // unknown code or a failed query leaves it empty instead of showing the previous product's
    // name. This is for display; Salveaza looks the code up again and does the refusing.
    connect(txtCod, &QLineEdit::editingFinished, this, [this] {
        lblDenumire->clear();
        if (!legatura_)
            return;
        try {
            auto rs = legatura_->Execute(QStringLiteral("SELECT [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] = ?"),
                                         {txtCod->text().trimmed()});
            if (!rs->Eof())
                lblDenumire->setText(rs->Fields(0).Value().toString());
        } catch (const platform::Eroare &) {
        }
    });
    modificari_.urmareste(this);
}

// For callers that hold the connection as a plain QObject. If it is null or of another type, the
// window does not open and no signal follows.
void EditorOrdinLucru::Deschide(QObject *legatura, int AnLucru, QDate DataLucru, bool editare, QString cheie)
{
    if (auto *l = qobject_cast<platform::db::Legatura *>(legatura))
        Deschide(*l, AnLucru, DataLucru, editare, cheie);
}

// With editare false the form starts a new order and cheie is not used; with true it loads the
// order whose Id is cheie. editare_ is remembered because Salveaza chooses between INSERT and
// UPDATE by it.
void EditorOrdinLucru::Deschide(platform::db::Legatura &legatura, int AnLucru, const QDate &DataLucru, bool editare,
                                const QString &cheie)
{
    legatura_ = &legatura;
    editare_ = editare;
    iesit_ = false;
    // For a working year of 2024, the order date may run from 1 January 2024 to 31 December 2025,
    // and the limit date to 31 December 2029.
    dtData->setDateRange(QDate(AnLucru, 1, 1), QDate(AnLucru + 1, 12, 31));
    dtLimita->setDateRange(QDate(AnLucru, 1, 1), QDate(AnLucru + 5, 12, 31));
    dtData->setDate(DataLucru);
    // The proposed limit is one month later; addMonths falls back to the last day of a shorter
    // month, so 31 January 2025 gives 28 February 2025.
    dtLimita->setDate(DataLucru.addMonths(1));
    // The number is the key the UPDATE searches by, so it cannot be changed on an existing order.
    txtId->setReadOnly(editare);
    if (editare) {
        try {
            auto rs = legatura.Execute(QStringLiteral("SELECT Id, DataDoc, DataLimita, Cod, Denumire, Cantitate, Intocmit, IdSup"
                                                      " FROM pC WHERE Id = ?"),
                                       {cheie});
            if (!rs->Eof()) {
                auto v = [&](int i) { return rs->Fields(i).Value(); };
                txtId->setText(v(0).toString());
                // Keeps the date part of an ISO text: "2024-03-15T00:00:00" is cut to "2024-03-15"
                // before it is parsed.
                dtData->setDate(QDate::fromString(v(1).toString().left(10), Qt::ISODate));
                dtLimita->setDate(QDate::fromString(v(2).toString().left(10), Qt::ISODate));
                txtCod->setText(v(3).toString());
                // This is the name stored with the order. The catalogue's name replaces it when
                // the code field finishes editing or the order is saved.
                lblDenumire->setText(v(4).toString());
                txtCantitate->setValue(v(5).toDouble());
                txtIntocmit->setText(v(6).toString());
                txtIdSup->setText(v(7).toString());
            } else {
                lblMesaj_->setText(QStringLiteral("Comanda nu mai exista!"));
            }
        } catch (const platform::Eroare &e) {
            lblMesaj_->setText(e.Descriere);
        }
    }
    // Comes after the loading, so that the values written above do not count as the user's
    // changes.
    modificari_.uita();
    arataFereastraExterna(*this);
    (editare ? static_cast<QWidget *>(dtData) : txtId)->setFocus();
}

QString EditorOrdinLucru::mesaj() const { return lblMesaj_->text(); }

// Checks what needs no database first, then the product, then writes inside a transaction. It
// returns true only after the commit; each refusal puts its reason in the message label and
// returns false, leaving the form as it is for another try.
bool EditorOrdinLucru::Salveaza()
{
    if (!legatura_)
        return false;
    const QString id = txtId->text().trimmed();
    QString cod = txtCod->text().trimmed();
    // Returns false so that a check can show its message and leave in one statement.
    auto refuz = [this](const QString &text) {
        lblMesaj_->setText(text);
        return false;
    };
    if (id.isEmpty())
        return refuz(QStringLiteral("Introduceti numarul comenzii!"));
    if (txtCantitate->value() <= 0)
        return refuz(QStringLiteral("Cantitatea trebuie sa fie mai mare decat 0!"));
    // Equal dates pass: an order of 15 March may have 15 March as its limit, but not 14 March.
    if (dtLimita->date() < dtData->date())
        return refuz(QStringLiteral("Data limita nu poate fi inaintea datei comenzii!"));
    try {
        auto produs = legatura_->Execute(
            QStringLiteral("SELECT [Cod Produs], [Denumire Produs] FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod});
        if (produs->Eof())
            return refuz(QStringLiteral("Produsul nu exista!"));
        // The order keeps the product's code as the catalogue writes it, whatever the case typed:
        // the order lists, their filters and the prints show it as every other document does.
        cod = produs->Fields(0).Value().toString();
        const QString denumire = produs->Fields(1).Value().toString();
        txtCod->setText(cod);
        lblDenumire->setText(denumire);
        const QString idSup = txtIdSup->text().trimmed();
        // Opened before the duplicate check, so that the check and the INSERT run within the same
        // transaction. A refusal or an error leaves the block without reaching commit.
        platform::db::Tranzactie t(*legatura_);
        if (!editare_) {
            if (!legatura_->Execute(QStringLiteral("SELECT 1 FROM pC WHERE Id = ?"), {id})->Eof())
                return refuz(QStringLiteral("Exista deja o comanda cu acest numar!"));
            // Dates are sent as ISO text, not in the dd/MM/yyyy form shown on screen. A blank
            // customer order goes in as a null value rather than an empty text, and the UPDATE
            // below does the same.
            legatura_->Execute(QStringLiteral("INSERT INTO pC (Id, DataDoc, DataLimita, Cod, Denumire, Cantitate, Intocmit, IdSup)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                               {id, dtData->date().toString(Qt::ISODate), dtLimita->date().toString(Qt::ISODate), cod,
                                denumire, txtCantitate->value(), txtIntocmit->text(),
                                idSup.isEmpty() ? QVariant() : QVariant(idSup)});
        } else {
            legatura_->Execute(QStringLiteral("UPDATE pC SET DataDoc = ?, DataLimita = ?, Cod = ?, Denumire = ?, Cantitate = ?,"
                                              " Intocmit = ?, IdSup = ? WHERE Id = ?"),
                               {dtData->date().toString(Qt::ISODate), dtLimita->date().toString(Qt::ISODate), cod, denumire,
                                txtCantitate->value(), txtIntocmit->text(), idSup.isEmpty() ? QVariant() : QVariant(idSup),
                                id});
        }
        t.commit();
    } catch (const platform::Eroare &e) {
        return refuz(e.Descriere);
    }
    // The form now matches the stored order, so a caller that saves and then closes the window is
    // not asked about unsaved changes.
    modificari_.uita();
    return true;
}

void EditorOrdinLucru::Renunta()
{
    if (poateIesi())
        iesi();
}

CutieMesaj &EditorOrdinLucru::cutieMesaj()
{
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

// An order typed and not saved is lost on leaving: the user says so first, or stays.
bool EditorOrdinLucru::poateIesi()
{
    // The order of the tests matters: the question appears only if the editor has not already left
    // and something has changed.
    return iesit_ || !modificari_.modificat() || confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle());
}

// Runs after a save and after giving up alike, and FaUnload carries no value here, so the receiver
// cannot tell from the signal which of the two happened. As in the phase editor, the flag goes
// first to stop a second emission.
void EditorOrdinLucru::iesi()
{
    if (iesit_)
        return;
    iesit_ = true;
    hide();
    Q_EMIT FaUnload();
}

void EditorOrdinLucru::closeEvent(QCloseEvent *event)
{
    if (!poateIesi()) {
        event->ignore();
        return;
    }
    iesi();
    event->accept();
}

void EditorOrdinLucru::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Renunta();
        return;
    }
    // The helper sees the key before the base class and gets focusNextChild as its way to move on;
    // a true answer means the key is used up.
    if (EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        return;
    QWidget::keyPressEvent(event);
}

}  // namespace production
