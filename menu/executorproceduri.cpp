#include "menu/executorproceduri.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/casetadata.h"
#include "platform/components/tastaiesire.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace menu {

using namespace platform;
using namespace platform::components;

namespace {

const QString Validare = QStringLiteral("validare");

// Every kind of record a period closes, with its date and its validated mark: the trade, stock
// and production documents, the treasury documents (partner payments and receipts, the other
// payments and receipts, the balance corrections), the accounting notes and the piece-work
// records. A piece-work record left open stops the payroll of its month, and a note or an other
// payment left open could still be changed inside the closed period.
struct Validabil {
    const char *tabel;
    const char *data;
    const char *marca;
};
const Validabil DocumenteValidabile[] = {
    {"CAP_IESIRI", "Data Documentului", "Validat"},
    {"CapDocInt", "Data Documentului", "Validat"},
    {"CapDocIntE", "Data Documentului", "Validat"},
    {"Cap INTRARI", "Data Documentului", "Validat"},
    {"CapBonConsum", "Data", "Validat"},
    {"CapTransF", "Data", "Validat"},
    {"CapInventar", "Data Inventar", "Validat"},
    {"pNp", "Data", "V"},
    {"CapPlati", "DataDoc", "Validat"},
    {"CapIncasari", "DataDoc", "Validat"},
    {"CapApi", "DataDoc", "Validat"},
    {"LiniiCorectii", "Data", "Validat"},
    {"zConta_CapInregistrari", "DataDocument", "Validat"},
    {"sal_acord", "Data", "V"},
};

bool areColoanele(platform::db::Legatura &l, const Validabil &v)
{
    const QString tabel = QLatin1String(v.tabel);
    return platform::db::coloanaExista(l, tabel, QLatin1String(v.marca)) &&
           platform::db::coloanaExista(l, tabel, QLatin1String(v.data));
}

}  // namespace

ExecutorProceduri::ExecutorProceduri(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("ExecutorProceduri"));
    setWindowTitle(QStringLiteral("Operatiuni speciale"));
    lblOperatie = new QLabel(this);
    lblOperatie->setWordWrap(true);
    dataValidare = new CasetaData(this);
    dataValidare->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dataValidare->setCalendarPopup(true);
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setWordWrap(true);
    cmdExecuta = new QPushButton(QStringLiteral("&Executa"), this);
    cmdIesire = new QPushButton(QStringLiteral("&Iesire"), this);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(cmdExecuta);
    butoane->addWidget(cmdIesire);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(lblOperatie);
    tot->addWidget(dataValidare);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    connect(cmdExecuta, &QPushButton::clicked, this, [this] { Executa(); });
    connect(cmdIesire, &QPushButton::clicked, this, [this] { Iesire_(); });
}

void ExecutorProceduri::Deschide(platform::db::Legatura &legatura, const QString &operatie, qint16 anLucru,
                                 const QDate &dataLucru, qint32 idSocietate)
{
    (void)anLucru;
    (void)idSocietate;
    legatura_ = &legatura;
    operatie_ = operatie;
    iesit_ = false;
    lblMesaj_->clear();
    dataValidare->setDate(dataLucru);
    const bool valid = disponibila();
    dataValidare->setVisible(valid);
    cmdExecuta->setVisible(valid);
    if (valid)
        lblOperatie->setText(QStringLiteral("Validare: documentele pana la data aleasa inclusiv nu se mai pot modifica."));
    else
        lblOperatie->setText(
            QStringLiteral("Operatiunea \"%1\" nu este disponibila in aceasta versiune.").arg(operatie));
    arataFereastraExterna(*this);
}

bool ExecutorProceduri::disponibila() const
{
    return operatie_ == Validare;
}

bool ExecutorProceduri::Executa()
{
    if (!legatura_ || !disponibila())
        return false;
    return valideaza(dataValidare->date());
}

bool ExecutorProceduri::valideaza(const QDate &pana)
{
    QString eroare;
    try {
        platform::db::Tranzactie tranzactie(*legatura_);
        const QString data = pana.toString(Qt::ISODate);
        // The depots' dates first: on a server moving one waits for the saves of that period
        // already under way, which must not then wait for a document this transaction marked.
        // A period once closed stays closed: the dates only move forward.
        for (const char *coloana : {"Clienti", "Furnizori", "Altele"})
            legatura_->Execute(QStringLiteral("UPDATE Depozite SET %1 = ? WHERE %1 IS NULL OR %1 < ?").arg(QLatin1String(coloana)),
                               {data, data});
        for (const Validabil &v : DocumenteValidabile) {
            if (!areColoanele(*legatura_, v))
                continue;   // a table a later subsystem brings holds no document yet
            // Names from the list above only, never data.
            legatura_->Execute(QStringLiteral("UPDATE [%1] SET [%3] = 1 WHERE [%3] = 0 AND [%2] <= ?")
                                   .arg(QLatin1String(v.tabel), QLatin1String(v.data), QLatin1String(v.marca)),
                               {data});
        }
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        eroare = e.Descriere;
    }
    if (!eroare.isEmpty()) {
        lblMesaj_->setText(eroare);
        return false;
    }
    lblMesaj_->setText(QStringLiteral("Operatiune incheiata cu succes!"));
    return true;
}

QString ExecutorProceduri::mesaj() const
{
    return lblMesaj_->text();
}

void ExecutorProceduri::Iesire_()
{
    close();
}

void ExecutorProceduri::keyPressEvent(QKeyEvent *event)
{
    if (!EscapeIese(event, [this] { Iesire_(); }) && !EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        QWidget::keyPressEvent(event);
}

void ExecutorProceduri::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!iesit_) {
        iesit_ = true;
        Q_EMIT Iesire();
    }
}

}  // namespace menu
