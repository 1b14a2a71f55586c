#include "shell/editordecontaridiverse.h"

#include "platform/components/casetadata.h"
#include "platform/components/fereastracautare.h"
#include "shell/planconturi.h"
#include "platform/components/tastaiesire.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/os/numar.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <optional>

namespace shell {

using namespace platform;
using namespace platform::components;

namespace {
const QString kPrefix = QStringLiteral("API ");
const QString kBancaGresita = QStringLiteral("Introduceti o banca/caserie corecta!!");

// An empty box is 0; anything else must read as the number boxes read a number.
std::optional<double> numar(const QLineEdit *e)
{
    if (e->text().trimmed().isEmpty())
        return 0.0;
    return platform::os::citesteNumar(e->text());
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
    // The instruments in the order of their classes: cash is the first of each range.
    cmbClasa->addItems({QStringLiteral("Numerar"), QStringLiteral("Ordin de Plata"), QStringLiteral("Fila CEC"),
                        QStringLiteral("Bilet La Ordin"), QStringLiteral("Ordin Compensare")});
    lblBanca = new QLabel(QStringLiteral("Caserie:"), this);
    cmbBanca = new QComboBox(this);
    txtFel = new QLineEdit(this);
    lblFelEticheta_ = new QLabel(this);
    lblFel = new QLabel(this);
    txtTert = new QLineEdit(this);
    txtValoare = new QLineEdit(this);
    txtTva = new QLineEdit(this);
    txtCont = new QLineEdit(this);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Document:"), txtDocumentTert);
    form->addRow(QStringLiteral("Data:"), dtData);
    form->addRow(QStringLiteral("Tip Document:"), cmbClasa);
    form->addRow(lblBanca, cmbBanca);
    form->addRow(lblFelEticheta_, txtFel);
    form->addRow(QString(), lblFel);
    form->addRow(QStringLiteral("Tert:"), txtTert);
    form->addRow(QStringLiteral("Valoare:"), txtValoare);
    form->addRow(QStringLiteral("Din care TVA:"), txtTva);
    form->addRow(QStringLiteral("Cont:"), txtCont);
    aseaza(form, 420, 370);

    connect(cmbClasa, &QComboBox::currentIndexChanged, this, [this] { umpleBanci(); });
    // A kind typed is only a filter for its lookup: the description and the account are the
    // pick's, so typing drops the description the box showed.
    connect(txtFel, &QLineEdit::textEdited, this, [this] {
        felTastat_ = true;
        lblFel->clear();
    });
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] {
        const std::optional<double> valoare = numar(txtValoare);
        const std::optional<double> tva = numar(txtTva);
        if (!valoare || !tva) {
            lblMesaj_->setText(platform::os::mesajNumarNecitit());
            return;
        }
        Document d;
        d.valoare = *valoare;
        d.tva = *tva;
        d.banca = cmbBanca->currentData().toInt();
        d.documentTert = txtDocumentTert->text();
        d.data = dtData->date();
        d.clasa = cmbClasa->currentIndex();
        d.tert = txtTert->text();
        d.cont = txtCont->text();
        Salveaza(d);
    });
}

EditorDecontariDiverse::~EditorDecontariDiverse()
{
    delete cautare_.data();
}

void EditorDecontariDiverse::Deschide(platform::db::Legatura &legatura, int anLucru, const QDate &dataLucru,
                                      qint32 idSocietate, quint8 tip, double vizualizare, int editare,
                                      const QString &cheie, qint32 idUtilizator)
{
    (void)anLucru;
    (void)idSocietate;
    (void)idUtilizator;
    incepeDeschiderea(legatura, tip == 2 ? 2 : 1, vizualizare != 0, editare, cheie);
    inchideCautarea(nullptr);
    for (QLineEdit *e : {txtDocumentTert, txtFel, txtTert, txtValoare, txtTva, txtCont})
        e->clear();
    lblFel->clear();
    felTastat_ = false;
    {
        const QSignalBlocker blocheaza(cmbClasa);
        cmbClasa->setCurrentIndex(0);
    }
    cmbBanca->clear();
    umpleBanci();
    dtData->setDate(dataLucru.isValid() ? dataLucru : QDate::currentDate());
    if (!cheie_.isEmpty())
        citeste();
    // The side is known only now: a stored document of the other side is shown as such.
    lblFelEticheta_->setText(tip_ == 2 ? QStringLiteral("Tip incasare:") : QStringLiteral("Tip plata:"));
    if (!cheie_.isEmpty())
        arataFelulContului();
    const QString fel = tip_ == 2 ? QStringLiteral("Alte Incasari") : QStringLiteral("Alte Plati");
    arataDeschis({txtDocumentTert, dtData, cmbClasa, cmbBanca, txtFel, txtTert, txtValoare, txtTva, txtCont},
                 cheie_.isEmpty() ? fel : fel + QStringLiteral(" - ") + cheie_);
}

void EditorDecontariDiverse::CautaFelul()
{
    if (!legatura_ || doarCitire_ || cautare_)
        return;
    // What the box holds narrows the kinds by the start of their code or description; "/"
    // stands for any run of characters, as in every lookup.
    const QString text = txtFel->text().trimmed();
    const QString model = QString(text).replace(QLatin1Char('/'), QLatin1Char('%')) + QLatin1Char('%');
    FereastraCautare *popup = FereastraCautare::create();
    cautare_ = popup;
    // New kinds are made in the settings list, from the menu, not over an open document.
    popup->setNewEntryOffered(false);
    connect(popup, &FereastraCautare::ApasaGrid, this,
            [this](const QString &, const QString &, const QStringList &celule) { alegeFelul(celule); });
    connect(popup, &FereastraCautare::ApasaEscape, this, [this] { inchideCautarea(txtFel); });
    connect(popup, &FereastraCautare::MesajDeEroare, this, [this](double, QString &descriere) {
        const QString text = descriere;
        inchideCautarea(txtFel);
        lblMesaj_->setText(text);
    });
    lblMesaj_->clear();
    setEnabled(false);
    // The table is one of the two constants of the side; the typed text is bound.
    popup->Deschide(QStringLiteral("SELECT Cod, Descriere, Cont FROM ") + tabelFeluri() +
                        QStringLiteral(" WHERE upper(Cod) LIKE upper(?) OR upper(Descriere) LIKE upper(?) ORDER BY Descriere"),
                    tip_ == 2 ? QStringLiteral("Alte Incasari") : QStringLiteral("Alte Plati"), legatura_.data(), 0, 0,
                    QStringLiteral("ROL"), nullptr, 0, 1, 0, 0, {model, model});
}

FereastraCautare *EditorDecontariDiverse::cautare() const { return cautare_; }

void EditorDecontariDiverse::alegeFelul(const QStringList &celule)
{
    // Cell 0 is the row's number; then the statement's code, description and account.
    txtFel->setText(celule.value(1));
    lblFel->setText(celule.value(2));
    txtCont->setText(celule.value(3));
    felTastat_ = false;
    inchideCautarea(txtTert);
}

void EditorDecontariDiverse::inchideCautarea(QWidget *foc)
{
    if (FereastraCautare *popup = cautare_) {
        cautare_ = nullptr;
        popup->disconnect(this);
        popup->Inchide();
        // Its own signal may be what closes it: it goes once that is over.
        popup->deleteLater();
    }
    setEnabled(true);
    if (foc) {
        raise();
        activateWindow();
        foc->setFocus();
    }
}

void EditorDecontariDiverse::arataFelulContului()
{
    try {
        auto rs = legatura_->Execute(QStringLiteral("SELECT Cod, Descriere FROM ") + tabelFeluri() +
                                         QStringLiteral(" WHERE Cont = ? ORDER BY Cod LIMIT 2"),
                                     {txtCont->text().trimmed()});
        if (rs->Eof())
            return;
        const QString cod = rs->Fields(0).Value().toString();
        const QString descriere = rs->Fields(1).Value().toString();
        rs->MoveNext();
        if (!rs->Eof())
            return;   // two kinds share the account: neither is the document's for certain
        txtFel->setText(cod);
        lblFel->setText(descriere);
    } catch (const Eroare &) {
        // The kind is only shown: the document stands without it.
    }
}

void EditorDecontariDiverse::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // The lookup opens while the box holds no kind picked: typed in since, or still empty.
    const bool faraFel = felTastat_ || txtFel->text().trimmed().isEmpty();
    if (enter && faraFel && focusWidget() == txtFel && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        event->accept();
        CautaFelul();
        return;
    }
    EditorDocumentSimplu::keyPressEvent(event);
}

void EditorDecontariDiverse::closeEvent(QCloseEvent *event)
{
    EditorDocumentSimplu::closeEvent(event);
    if (event->isAccepted())
        inchideCautarea(nullptr);
}

void EditorDecontariDiverse::umpleBanci()
{
    const bool numerar = cmbClasa->currentIndex() <= 0;
    const QString eticheta = numerar ? QStringLiteral("Caserie:") : QStringLiteral("Banca:");
    // A cash desk's code names another place among the banks: only a choice within the same
    // list is kept, a new kind of instrument starts from the first of its list.
    const QVariant ales = lblBanca->text() == eticheta ? cmbBanca->currentData() : QVariant();
    lblBanca->setText(eticheta);
    cmbBanca->clear();
    if (!legatura_)
        return;
    try {
        auto rs = legatura_->Execute(
            numerar ? QStringLiteral("SELECT [Cod Casierie], [Denumire Casierie] FROM Casierii ORDER BY [Denumire Casierie]")
                    : QStringLiteral("SELECT [Cod Banca], Descriere FROM Banci ORDER BY Descriere"));
        for (; !rs->Eof(); rs->MoveNext())
            cmbBanca->addItem(rs->Fields(1).Value().toString(), rs->Fields(0).Value().toInt());
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
    }
    const int i = ales.isValid() ? cmbBanca->findData(ales) : -1;
    cmbBanca->setCurrentIndex(i >= 0 ? i : (cmbBanca->count() > 0 ? 0 : -1));
}

void EditorDecontariDiverse::citeste()
{
    try {
        auto rs = legatura_->Execute(QStringLiteral("SELECT DocumentTert, DataDoc, EC, Tert, Valoare, DinCAreTVA, ContOp,"
                                                    " Validat, Banca, DenumireBanca FROM CapApi WHERE Document = ?"),
                                     {cheie_});
        if (rs->Eof()) {
            lblMesaj_->setText(QStringLiteral("Acest document a fost sters!!"));
            doarCitire_ = true;
            return;
        }
        txtDocumentTert->setText(rs->Fields(0).Value().toString());
        dtData->setDate(QDate::fromString(rs->Fields(1).Value().toString().left(10), Qt::ISODate));
        const int ec = rs->Fields(2).Value().toInt();
        // The class decides the side: a document of the other side is shown, never rewritten.
        if (ec < primaClasa() || ec > primaClasa() + 4)
            tip_ = ec >= 111 ? 2 : 1;
        {
            const QSignalBlocker blocheaza(cmbClasa);
            cmbClasa->setCurrentIndex(qBound(0, ec - primaClasa(), 4));
        }
        cmbBanca->clear();
        umpleBanci();
        // The cash desk or bank as stored, also when it has left its list since.
        const QVariant banca = rs->Fields(8).Value();
        int i = banca.isNull() ? -1 : cmbBanca->findData(banca.toInt());
        if (i < 0 && !banca.isNull()) {
            cmbBanca->addItem(rs->Fields(9).Value().toString(), banca.toInt());
            i = cmbBanca->count() - 1;
        }
        cmbBanca->setCurrentIndex(i);
        txtTert->setText(rs->Fields(3).Value().toString());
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
    if (!dataPermisa(d.data))
        return false;
    if (d.clasa < 0 || d.clasa > 4) {
        lblMesaj_->setText(QStringLiteral("Clasa incorecta"));
        return false;
    }
    if (d.valoare <= 0 || d.tva < 0 || d.tva > d.valoare) {
        lblMesaj_->setText(QStringLiteral("Valoare incorecta"));
        return false;
    }
    if (d.banca <= 0) {
        lblMesaj_->setText(kBancaGresita);
        return false;
    }
    // The account the document is booked against: without one in the chart it could never reach
    // the accounts.
    const QString cont = d.cont.trimmed();
    if (cont.isEmpty()) {
        lblMesaj_->setText(QStringLiteral("Contul este obligatoriu !"));
        return false;
    }
    // The party stays text even when none is named: the treasury list matches its name with
    // LIKE, which never lists a NULL.
    const QString tert = d.tert.trimmed();
    QString cheie = cheie_;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        // The name is the one of the code, as it stands when the document is written.
        auto rb = legatura_->Execute(
            d.clasa == 0 ? QStringLiteral("SELECT [Denumire Casierie] FROM Casierii WHERE [Cod Casierie] = ?")
                         : QStringLiteral("SELECT Descriere FROM Banci WHERE [Cod Banca] = ?"),
            {d.banca});
        if (rb->Eof()) {
            tranzactie.rollback();
            lblMesaj_->setText(kBancaGresita);
            return false;
        }
        const QString denumireBanca = rb->Fields(0).Value().toString();
        if (const QString motiv = contInafaraPlanului(*legatura_, cont); !motiv.isEmpty()) {
            tranzactie.rollback();
            lblMesaj_->setText(motiv);
            return false;
        }
        if (cheie.isEmpty()) {
            cheie = urmatoareaCheie(QStringLiteral("CapApi"), kPrefix);
            legatura_->Execute(QStringLiteral("INSERT INTO CapApi (Document, DocumentTert, DataDoc, EC, Banca, DenumireBanca,"
                                              " Tert, Valoare, DinCAreTVA, TipValuta, CursValutar, ContOp, Validat)"
                                              " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 'ROL', 1, ?, 0)"),
                               {cheie, docTert, d.data.toString(Qt::ISODate), primaClasa() + d.clasa, d.banca,
                                denumireBanca, tert, d.valoare, d.tva, cont});
        } else {
            // Validated since it was read: the row stays as it is.
            auto rs = legatura_->Execute(QStringLiteral("SELECT Validat FROM CapApi WHERE Document = ?"), {cheie});
            if (rs->Eof() || rs->Fields(0).Value().toInt() != 0) {
                tranzactie.rollback();
                doarCitire_ = true;
                lblMesaj_->setText(rs->Eof() ? QStringLiteral("Acest document a fost sters!!")
                                             : QStringLiteral("Acest Document nu poate fi modificat !"));
                return false;
            }
            legatura_->Execute(QStringLiteral("UPDATE CapApi SET DocumentTert = ?, DataDoc = ?, EC = ?, Banca = ?,"
                                              " DenumireBanca = ?, Tert = ?, Valoare = ?, DinCAreTVA = ?, ContOp = ?"
                                              " WHERE Document = ?"),
                               {docTert, d.data.toString(Qt::ISODate), primaClasa() + d.clasa, d.banca, denumireBanca,
                                tert, d.valoare, d.tva, cont, cheie});
        }
        tranzactie.commit();
    } catch (const Eroare &e) {
        lblMesaj_->setText(e.Descriere);
        return false;
    }
    salvat(cheie, (tip_ == 2 ? QStringLiteral("Alte Incasari - ") : QStringLiteral("Alte Plati - ")) + cheie);
    return true;
}

}  // namespace shell
