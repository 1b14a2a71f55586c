/*
 * Loads one sal_acord row into a small form and writes it back, or inserts a new one. Deschide()
 * has to come first: it passes the connection and key to the base class, then citeste() fills the
 * boxes for a stored record. The save button packs the boxes into an Inregistrare for Salveaza(),
 * which other code can also call directly. An empty cheie_ means insert, a filled one update;
 * doarCitire_ is set when the row is validated, gone or could not be read. Refusals and database
 * errors are shown in lblMesaj_.
 */
#include "accounting/editorlucrubucata.h"

#include "platform/components/casetadata.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace accounting {

using namespace platform;
using namespace platform::components;

EditorLucruBucata::EditorLucruBucata(QWidget *parent)
    : shell::EditorDocumentSimplu(QStringLiteral("EditorLucruBucata"), parent)
{
    setWindowTitle(QStringLiteral("Plata In Acord"));
    dtData = new CasetaData(this);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    txtComanda = new QLineEdit(this);
    txtCod = new QLineEdit(this);
    txtCantitate = new QLineEdit(this);
    txtMarca = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Data:"), dtData);
    form->addRow(QStringLiteral("Comanda:"), txtComanda);
    form->addRow(QStringLiteral("Cod:"), txtCod);
    form->addRow(QStringLiteral("Cantitate:"), txtCantitate);
    form->addRow(QStringLiteral("Marca:"), txtMarca);
    aseaza(form, 380, 260);

    // Only the quantity is checked here, because Inregistrare holds it as a number and unreadable
    // text could not be passed on. The other checks are in Salveaza(), so a direct caller meets
    // them too.
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        const std::optional<double> cantitate = platform::os::citesteNumar(txtCantitate->text());
        if (!cantitate) {
            lblMesaj_->setText(platform::os::mesajNumarNecitit());
            return;
        }
        Inregistrare r;
        r.cantitate = *cantitate;
        r.data = dtData->date();
        r.comanda = txtComanda->text();
        r.cod = txtCod->text();
        r.marca = txtMarca->text();
        Salveaza(r);
    });
}

void EditorLucruBucata::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru, int editare,
                                 const QString &cheie, qint32 idSocietate)
{
    (void)anLucru;
    (void)idSocietate;
    // Comes first because cheie_, tested below, is set by this call. The boxes are then emptied,
    // since the same editor may be opened again after another record.
    incepeDeschiderea(legatura, 0, false, editare, cheie);
    for (QLineEdit *e : {txtComanda, txtCod, txtCantitate, txtMarca})
        e->clear();
    // The working date, or today when that is invalid, is the proposal for a new record; citeste()
    // replaces it with the stored date.
    dtData->setDate(dataLucru.isValid() ? dataLucru : QDate::currentDate());
    if (!cheie_.isEmpty())
        citeste();
    // Comes after citeste(), so the window is shown with the row's values in place and doarCitire_
    // already settled.
    arataDeschis({dtData, txtComanda, txtCod, txtCantitate, txtMarca},
                 cheie_.isEmpty() ? QStringLiteral("Plata In Acord") : QStringLiteral("Plata In Acord - ") + cheie_);
}

void EditorLucruBucata::citeste()
{
    try {
        auto rs = legatura_->Execute(QStringLiteral("SELECT Data, Comanda, Cod, Cant, Marca, V FROM sal_acord WHERE IDA = ?"),
                                     {cheie_});
        if (rs->Eof()) {
            lblMesaj_->setText(QStringLiteral("Acest document a fost sters!!"));
            doarCitire_ = true;
            return;
        }
        // The first ten characters are the yyyy-MM-dd part; a time stored after it is cut off.
        dtData->setDate(QDate::fromString(rs->Fields(0).Value().toString().left(10), Qt::ISODate));
        txtComanda->setText(rs->Fields(1).Value().toString());
        txtCod->setText(rs->Fields(2).Value().toString());
        txtCantitate->setText(QString::number(rs->Fields(3).Value().toDouble()));
        txtMarca->setText(rs->Fields(4).Value().toString());
        // A non-zero V marks a validated record, which may be looked at but not changed.
        doarCitire_ = rs->Fields(5).Value().toInt() != 0;
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        // After a failed read the boxes don't hold the stored values, so saving them over the row
        // is ruled out.
        doarCitire_ = true;
    }
}

// Checks run from the cheapest to those that need the database, and the first failure ends the
// save with its reason in lblMesaj_. cheie_ is not touched until the commit has succeeded.
bool EditorLucruBucata::Salveaza(const Inregistrare &r)
{
    if (!incepeSalvarea())
        return false;
    if (!r.data.isValid()) {
        lblMesaj_->setText(QStringLiteral("Data Invalida!!"));
        return false;
    }
    if (r.marca.trimmed().isEmpty() || r.cod.trimmed().isEmpty()) {
        lblMesaj_->setText(QStringLiteral("Completati marca si articolul"));
        return false;
    }
    // Written as a negation so that NaN is refused along with zero and negative quantities.
    if (!(r.cantitate > 0)) {
        lblMesaj_->setText(QStringLiteral("Cantitate incorecta"));
        return false;
    }
    // A working copy: if the insert or its commit fails, cheie_ is still empty and the next
    // attempt inserts again instead of updating a row that doesn't exist.
    QString cheie = cheie_;
    try {
        // Opened before the lookups, so the checks on the order and on V belong to the same
        // transaction as the write that relies on them.
        platform::db::Tranzactie tranzactie(*legatura_);
        // The list shows a record with its production order's product: a record whose order is
        // unknown would be stored and never listed again.
        auto comanda = legatura_->Execute(QStringLiteral("SELECT ID FROM PC WHERE ID = ?"), {r.comanda.trimmed()});
        if (comanda->Eof()) {
            tranzactie.rollback();
            lblMesaj_->setText(QStringLiteral("Comanda de productie inexistenta!"));
            return false;
        }
        // The order's key as the orders write it, whatever the case typed: the record lists
        // beside its order's rows.
        const QVariantList valori{r.data.toString(Qt::ISODate), comanda->Fields(0).Value().toString(), r.cod.trimmed(),
                                  r.cantitate, r.marca.trimmed()};
        if (cheie.isEmpty()) {
            // A new record starts unvalidated, with V = 0. RETURNING hands back the generated key
            // in the same statement, so no second query has to find the row.
            cheie = legatura_
                        ->Execute(QStringLiteral("INSERT INTO sal_acord (Data, Comanda, Cod, Cant, Marca, V)"
                                                 " VALUES (?, ?, ?, ?, ?, 0) RETURNING IDA"),
                                  valori)
                        ->Fields(0)
                        .Value()
                        .toString();
        } else {
            // Validated or deleted since it was read: nothing is written.
            auto rs = legatura_->Execute(QStringLiteral("SELECT V FROM sal_acord WHERE IDA = ?"), {cheie});
            if (rs->Eof() || rs->Fields(0).Value().toInt() != 0) {
                tranzactie.rollback();
                doarCitire_ = true;
                lblMesaj_->setText(rs->Eof() ? QStringLiteral("Acest document a fost sters!!")
                                             : QStringLiteral("Acest Document nu poate fi modificat !"));
                return false;
            }
            // The values are in the column order of both statements; the update adds only the key,
            // last, for its WHERE. V is left out, so saving never changes the validation mark.
            legatura_->Execute(QStringLiteral("UPDATE sal_acord SET Data = ?, Comanda = ?, Cod = ?, Cant = ?, Marca = ?"
                                              " WHERE IDA = ?"),
                               valori + QVariantList{cheie});
        }
        tranzactie.commit();
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        return false;
    }
    // Only after the commit: the key and the title then refer to a row that is really stored.
    salvat(cheie, QStringLiteral("Plata In Acord - ") + cheie);
    return true;
}

}  // namespace accounting
