/*
 * Edits one partner balance correction, kept as a row of LiniiCorectii under a document key.
 * Deschide resets the form and, when given a key, lets citeste fill it; the save button parses the
 * amount and passes the fields to Salveaza, which checks them and writes the row in a transaction.
 * The inherited cheie_, tip_ and doarCitire_ carry the state between these steps: an empty key
 * means a new correction, the kind chooses the partner table and the EC codes, and the last blocks
 * changes. Deschide has to come first, since it supplies the connection the queries use.
 */
#include "shell/editorajustari.h"

#include "platform/components/casetadata.h"
#include "shell/planconturi.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace shell {

using namespace platform;
using namespace platform::components;

namespace {
const QString kPrefix = QStringLiteral("CORECTIE ");
}  // namespace

EditorAjustari::EditorAjustari(QWidget *parent) : EditorDocumentSimplu(QStringLiteral("EditorAjustari"), parent)
{
    setWindowTitle(QStringLiteral("Corectii solduri parteneri"));
    txtTert = new QLineEdit(this);
    txtTert->setObjectName(QStringLiteral("txtTert"));
    lblDenumire = new QLabel(this);
    dtData = new CasetaData(this);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    cmbSens = new QComboBox(this);
    // The order matters: index 0 is taken as debit by the save handler below and is set for the
    // debit codes in citeste.
    cmbSens->addItems({QStringLiteral("Debit"), QStringLiteral("Credit")});
    txtValoare = new QLineEdit(this);
    txtCont = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Partener:"), txtTert);
    form->addRow(QString(), lblDenumire);
    form->addRow(QStringLiteral("Data:"), dtData);
    form->addRow(QStringLiteral("Sens:"), cmbSens);
    form->addRow(QStringLiteral("Valoare:"), txtValoare);
    form->addRow(QStringLiteral("Cont:"), txtCont);
    aseaza(form, 420, 260);

    connect(txtTert, &QLineEdit::editingFinished, this, [this] { lblDenumire->setText(numeTert(txtTert->text())); });
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        // Unreadable text is stopped here with its own message, so it is not mistaken for an
        // amount of 0, which Salveaza refuses separately.
        const std::optional<double> valoare = platform::os::citesteNumar(txtValoare->text());
        if (!valoare) {
            lblMesaj_->setText(platform::os::mesajNumarNecitit());
            return;
        }
        Salveaza(txtTert->text(), dtData->date(), cmbSens->currentIndex() == 0, *valoare, txtCont->text());
    });
}

void EditorAjustari::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru,
                              qint32 idSocietate, quint8 tip, double vizualizare, int editare, const QString &cheie,
                              qint32 idUtilizator)
{
    (void)anLucru;
    (void)idSocietate;
    (void)idUtilizator;
    // Kind 0 is opened as for viewing whatever vizualizare says, because it has no partner to
    // correct and numeTert finds no name for it.
    incepeDeschiderea(legatura, tip, vizualizare != 0 || tip == 0, editare, cheie);
    dataLucru_ = dataLucru;
    // The fields are emptied before citeste runs, so a document that cannot be read leaves a blank
    // form and not the values of the one opened before.
    txtTert->clear();
    lblDenumire->clear();
    txtValoare->clear();
    txtCont->clear();
    cmbSens->setCurrentIndex(0);
    dtData->setDate(dataLucru.isValid() ? dataLucru : QDate::currentDate());
    if (tip == 0)
        lblMesaj_->setText(QStringLiteral("Documentul nu are partener de corectat"));
    // Reading comes before arataDeschis because citeste may still turn the document read-only.
    if (!cheie_.isEmpty())
        citeste();
    arataDeschis({txtTert, dtData, cmbSens, txtValoare, txtCont},
                 cheie_.isEmpty() ? QStringLiteral("Corectie noua") : cheie_);
}

// Fills the form from the document's first row in Crt order. A missing row or a failed query
// leaves a message and makes the editor read-only, so nothing can be saved over a document that
// was not read.
void EditorAjustari::citeste()
{
    try {
        auto rs = legatura_->Execute(QStringLiteral("SELECT [Cod Tert], Data, EC, Valoare, Cont, Validat FROM LiniiCorectii"
                                                    " WHERE Document = ? ORDER BY Crt"),
                                     {cheie_});
        if (rs->Eof()) {
            lblMesaj_->setText(QStringLiteral("Acest document a fost sters!!"));
            doarCitire_ = true;
            return;
        }
        txtTert->setText(rs->Fields(0).Value().toString());
        lblDenumire->setText(numeTert(txtTert->text()));
        // Only the date part is parsed: "2024-03-05T00:00:00" is cut to "2024-03-05".
        dtData->setDate(QDate::fromString(rs->Fields(1).Value().toString().left(10), Qt::ISODate));
        const int ec = rs->Fields(2).Value().toInt();
        // Reverses the code built in Salveaza: 200 and 202 are debit, anything else is shown as
        // credit.
        cmbSens->setCurrentIndex(ec == 200 || ec == 202 ? 0 : 1);
        txtValoare->setText(QString::number(rs->Fields(3).Value().toDouble(), 'f', 2));
        txtCont->setText(rs->Fields(4).Value().toString());
        // A validated correction is shown, never changed.
        if (rs->Fields(5).Value().toInt() != 0)
            doarCitire_ = true;
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        doarCitire_ = true;
    }
}

// Kind 2 looks the code up among Magazine, other non-zero kinds among Furnizori. An unknown code
// and a failed query both give an empty name, and Salveaza refuses to save without one.
QString EditorAjustari::numeTert(const QString &cod) const
{
    if (!legatura_ || tip_ == 0)
        return {};
    const QString sql = tip_ == 2 ? QStringLiteral("SELECT [Denumire Magazin] FROM Magazine WHERE Magazin = ?")
                                  : QStringLiteral("SELECT [Denumire Furnizor] FROM Furnizori WHERE Furnizor = ?");
    try {
        auto rs = legatura_->Execute(sql, {cod.trimmed()});
        return rs->Eof() ? QString() : rs->Fields(0).Value().toString();
    } catch (const Eroare &) {
        return {};
    }
}

bool EditorAjustari::Salveaza(const QString &codTert, const QDate &data, bool debit, double valoare,
                              const QString &cont)
{
    if (!incepeSalvarea())
        return false;
    const QString cod = codTert.trimmed();
    const QString nume = numeTert(cod);
    if (cod.isEmpty() || nume.isEmpty()) {
        lblMesaj_->setText(QStringLiteral("Partenerul nu exista"));
        return false;
    }
    if (!data.isValid()) {
        lblMesaj_->setText(QStringLiteral("Data Invalida!!"));
        return false;
    }
    // A closed period takes no correction, as it takes no payment or receipt.
    if (!dataPermisa(data))
        return false;
    if (valoare == 0) {
        lblMesaj_->setText(QStringLiteral("Valoarea nu poate fi 0"));
        return false;
    }
    // Kind 2 gives 200 for debit and 201 for credit; otherwise debit is 202 and credit 203.
    // citeste depends on these numbers, so the two must change together.
    const int ec = (tip_ == 2 ? 200 : 202) + (debit ? 0 : 1);
    // Work goes on in a copy, so a new document whose save fails keeps cheie_ empty and asks for a
    // key again on the next try.
    QString cheie = cheie_;
    try {
        // The account check, the choice of key, the delete and the insert share one transaction,
        // so an edited document is not committed with its old row gone and no new one.
        platform::db::Tranzactie tranzactie(*legatura_);
        // An account, when given, is one of the chart's: the correction is booked against it.
        if (!cont.trimmed().isEmpty()) {
            if (const QString motiv = contInafaraPlanului(*legatura_, cont); !motiv.isEmpty()) {
                tranzactie.rollback();
                lblMesaj_->setText(motiv);
                return false;
            }
        }
        if (cheie.isEmpty()) {
            cheie = urmatoareaCheie(QStringLiteral("LiniiCorectii"), kPrefix);
        } else {
            // Validation is asked of the database again because the document may have been
            // validated after citeste loaded it. The editor then turns read-only.
            auto rs = legatura_->Execute(QStringLiteral("SELECT 1 FROM LiniiCorectii WHERE Document = ? AND Validat <> 0"),
                                         {cheie});
            if (!rs->Eof()) {
                tranzactie.rollback();
                doarCitire_ = true;
                lblMesaj_->setText(QStringLiteral("Acest Document nu poate fi modificat !"));
                return false;
            }
            // An edit replaces the document: its rows are deleted and a single one is inserted
            // below under the same key.
            legatura_->Execute(QStringLiteral("DELETE FROM LiniiCorectii WHERE Document = ?"), {cheie});
        }
        legatura_->Execute(QStringLiteral("INSERT INTO LiniiCorectii (Document, Crt, Data, [Cod Tert], DenumireTert, Valoare,"
                                          " [Curs Valutar], [Tip Valuta], EC, Validat, Cont)"
                                          " VALUES (?, 1, ?, ?, ?, ?, 1, 'ROL', ?, 0, ?)"),
                           {cheie, data.toString(Qt::ISODate), cod, nume, valoare, ec,
                            cont.trimmed().isEmpty() ? QVariant() : QVariant(cont.trimmed())});
        tranzactie.commit();
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        return false;
    }
    // Reached only after the commit, so a save that failed is never reported as done.
    salvat(cheie, cheie);
    return true;
}

}  // namespace shell
