/*
 * Edits one CapApi document, either a payment or, with tip_ 2, a receipt. Opening empties the
 * form, lists the five classes of that side and, when there is a key, loads the row over these
 * defaults. The save button turns the fields into a Document, and Salveaza checks it and inserts
 * or updates the row inside a transaction. An empty cheie_ means a document not stored yet, and
 * both the loading and the saving can turn the editor read-only through doarCitire_.
 */
#include "platform/components/editordecontaridiverse.h"

#include "platform/components/casetadata.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace platform::components {

namespace {
// Passed with the table name when a new document needs its key; the trailing blank is part of it.
const QString kPrefix = QStringLiteral("API ");

double numar(const QLineEdit *e, bool *ok)
{
    const QString t = e->text().trimmed();
    if (t.isEmpty()) {
        *ok = true;
        return 0;
    }
    return t.toDouble(ok);
}
}  // namespace

EditorDecontariDiverse::EditorDecontariDiverse(QWidget *parent)
    : EditorDocumentSimplu(QStringLiteral("EditorDecontariDiverse"), parent)
{
    txtDocumentTert = new QLineEdit(this);
    dtData = new CasetaData(this);
    dtData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtData->setCalendarPopup(true);
    cmbClasa = new QComboBox(this);
    txtTert = new QLineEdit(this);
    txtValoare = new QLineEdit(this);
    txtTva = new QLineEdit(this);
    txtCont = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Document:"), txtDocumentTert);
    form->addRow(QStringLiteral("Data:"), dtData);
    form->addRow(QStringLiteral("Clasa:"), cmbClasa);
    form->addRow(QStringLiteral("Tert:"), txtTert);
    form->addRow(QStringLiteral("Valoare:"), txtValoare);
    form->addRow(QStringLiteral("Din care TVA:"), txtTva);
    form->addRow(QStringLiteral("Cont:"), txtCont);
    aseaza(form, 420, 300);

    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        bool ok1 = false, ok2 = false;
        Document d;
        d.valoare = numar(txtValoare, &ok1);
        d.tva = numar(txtTva, &ok2);
        if (!ok1 || !ok2) {
            lblMesaj_->setText(QStringLiteral("Valoare incorecta"));
            return;
        }
        d.documentTert = txtDocumentTert->text();
        d.data = dtData->date();
        // The position in the list, 0 to 4, and not the class code; an empty list gives -1, which
        // Salveaza refuses.
        d.clasa = cmbClasa->currentIndex();
        d.tert = txtTert->text();
        d.cont = txtCont->text();
        Salveaza(d);
    });
}

void EditorDecontariDiverse::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru,
                                      qint32 idSocietate, quint8 tip, double vizualizare, int editare,
                                      const QString &cheie, qint32 idUtilizator)
{
    (void)anLucru;
    (void)idSocietate;
    (void)idUtilizator;
    // Any type other than 2 is opened as 1.
    incepeDeschiderea(legatura, tip == 2 ? 2 : 1, vizualizare != 0, editare, cheie);
    for (QLineEdit *e : {txtDocumentTert, txtTert, txtValoare, txtTva, txtCont})
        e->clear();
    cmbClasa->clear();
    for (int i = 0; i < 5; ++i)
        cmbClasa->addItem(QString::number(primaClasa() + i));
    dtData->setDate(dataLucru.isValid() ? dataLucru : QDate::currentDate());
    if (!cheie_.isEmpty())
        citeste();
    // Worked out after the row is read, because citeste may change tip_ and the title must name
    // the side of the stored document.
    const QString fel = tip_ == 2 ? QStringLiteral("Alte Incasari") : QStringLiteral("Alte Plati");
    arataDeschis({txtDocumentTert, dtData, cmbClasa, txtTert, txtValoare, txtTva, txtCont},
                 cheie_.isEmpty() ? fel : fel + QStringLiteral(" - ") + cheie_);
}

// When the row is gone or the query fails, the reason is shown in the form and the editor turns
// read-only instead of closing.
void EditorDecontariDiverse::citeste()
{
    try {
        auto rs = legatura_->Execute(QStringLiteral("SELECT DocumentTert, DataDoc, EC, Tert, Valoare, DinCAreTVA, ContOp,"
                                                    " Validat FROM CapApi WHERE Document = ?"),
                                     {cheie_});
        if (rs->Eof()) {
            lblMesaj_->setText(QStringLiteral("Acest document a fost sters!!"));
            doarCitire_ = true;
            return;
        }
        txtDocumentTert->setText(rs->Fields(0).Value().toString());
        // The first ten characters are the date alone: "2026-03-31T00:00:00" is read as
        // "2026-03-31".
        dtData->setDate(QDate::fromString(rs->Fields(1).Value().toString().left(10), Qt::ISODate));
        const int ec = rs->Fields(2).Value().toInt();
        // The class decides the side: a document of the other side is shown, never rewritten.
        if (ec < primaClasa() || ec > primaClasa() + 4) {
            // tip_ changes before the list is filled again, so that the codes offered are those of
            // the document's own side: an EC of 112 met while paying sets tip_ to 2.
            tip_ = ec >= 111 ? 2 : 1;
            cmbClasa->clear();
            for (int i = 0; i < 5; ++i)
                cmbClasa->addItem(QString::number(primaClasa() + i));
        }
        cmbClasa->setCurrentIndex(qBound(0, ec - primaClasa(), 4));
        txtTert->setText(rs->Fields(3).Value().toString());
        // Fixed notation with two decimals gives text that numar can read back, 1234.5 as
        // "1234.50"; the default format would turn 1234567.89 into "1.23457e+06".
        txtValoare->setText(QString::number(rs->Fields(4).Value().toDouble(), 'f', 2));
        txtTva->setText(QString::number(rs->Fields(5).Value().toDouble(), 'f', 2));
        txtCont->setText(rs->Fields(6).Value().toString());
        if (rs->Fields(7).Value().toInt() != 0)
            doarCitire_ = true;
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        doarCitire_ = true;
    }
}

// The checks run before the first query and stop at the first failure, leaving its message in the
// form. True comes back only once the transaction is committed.
bool EditorDecontariDiverse::Salveaza(const Document &d)
{
    if (!incepeSalvarea())
        return false;
    const QString docTert = d.documentTert.trimmed();
    if (docTert.isEmpty()) {
        lblMesaj_->setText(QStringLiteral("Completati numarul documentului"));
        return false;
    }
    if (!d.data.isValid()) {
        lblMesaj_->setText(QStringLiteral("Data Invalida!!"));
        return false;
    }
    if (d.clasa < 0 || d.clasa > 4) {
        lblMesaj_->setText(QStringLiteral("Clasa incorecta"));
        return false;
    }
    // The VAT is contained in the value: 119 with 19 of VAT passes, 19 with 119 does not. A VAT of
    // 0 is accepted, a value of 0 is not.
    if (d.valoare <= 0 || d.tva < 0 || d.tva > d.valoare) {
        lblMesaj_->setText(QStringLiteral("Valoare incorecta"));
        return false;
    }
    // Blank text goes to the query as an empty QVariant and not as an empty string.
    const auto textSauNull = [](const QString &t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    // Worked on as a copy: if the insert fails, cheie_ is still empty and the next attempt is
    // again a new document that asks for its own key.
    QString cheie = cheie_;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        if (cheie.isEmpty()) {
            cheie = urmatoareaCheie(QStringLiteral("CapApi"), kPrefix);
            // A new row starts with Validat 0, so it can still be changed by later saves.
            legatura_->Execute(QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, Tert, Valoare,"
                                              " DinCAreTVA, TipValuta, CursValutar, ContOp, Validat)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, 'ROL', 1, ?, 0)"),
                               {cheie, docTert, d.data.toString(Qt::ISODate), primaClasa() + d.clasa,
                                textSauNull(d.tert), d.valoare, d.tva, textSauNull(d.cont)});
        } else {
            // Validated since it was read: the row stays as it is.
            auto rs = legatura_->Execute(QStringLiteral("SELECT Validat FROM CapApi WHERE Document = ?"), {cheie});
            // Eof is tested first, since a row deleted in the meantime has no field to read.
            if (rs->Eof() || rs->Fields(0).Value().toInt() != 0) {
                tranzactie.rollback();
                doarCitire_ = true;
                lblMesaj_->setText(rs->Eof() ? QStringLiteral("Acest document a fost sters!!")
                                             : QStringLiteral("Acest Document nu poate fi modificat !"));
                return false;
            }
            // The currency, its rate and Validat are not in the list, so they keep their stored
            // values.
            legatura_->Execute(QStringLiteral("UPDATE CapApi SET DocumentTert = ?, DataDoc = ?, EC = ?, Tert = ?,"
                                              " Valoare = ?, DinCAreTVA = ?, ContOp = ? WHERE Document = ?"),
                               {docTert, d.data.toString(Qt::ISODate), primaClasa() + d.clasa, textSauNull(d.tert),
                                d.valoare, d.tva, textSauNull(d.cont), cheie});
        }
        // Inside the try, so an Eroare raised by the commit is also shown and leaves cheie_ as it
        // was.
        tranzactie.commit();
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        return false;
    }
    // From here the document counts as stored, and the next save takes the update branch.
    cheie_ = cheie;
    setWindowTitle((tip_ == 2 ? QStringLiteral("Alte Incasari - ") : QStringLiteral("Alte Plati - ")) + cheie_);
    lblMesaj_->setText(QStringLiteral("Salvat: %1").arg(cheie_));
    return true;
}

}  // namespace platform::components
