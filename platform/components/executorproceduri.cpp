/*
 * Closes a period: marks the documents dated up to a chosen day as validated and moves the dates
 * in Depozite forward to that day. Deschide comes first, since it sets the connection and the
 * operation that Executa checks. Executa hands the chosen date to valideaza, which runs its
 * updates in one transaction and leaves the outcome in the label that mesaj() reads. The exit
 * button, Escape and the title bar all end in closeEvent, which emits Iesire once per opening.
 */
#include "platform/components/executorproceduri.h"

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

namespace platform::components {

namespace {

const QString Validare = QStringLiteral("validare");

// Document headers that carry a Validat mark, with their date column.
const std::pair<const char *, const char *> DocumenteValidabile[] = {
    {"CAP_IESIRI", "Data Documentului"}, {"CapDocInt", "Data Documentului"}, {"CapDocIntE", "Data Documentului"},
    {"Cap INTRARI", "Data Documentului"}, {"CapBonConsum", "Data"},         {"CapTransF", "Data"},
    {"CapPlati", "DataDoc"},              {"CapIncasari", "DataDoc"},
};

// Lets valideaza skip a table that lacks either column: its UPDATE names both, and an error there
// would end the whole run.
bool areColoanele(platform::db::Legatura &l, const QString &tabel, const QString &data)
{
    return platform::db::coloanaExista(l, tabel, QStringLiteral("Validat")) && platform::db::coloanaExista(l, tabel, data);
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
    cmdExecuta = new QPushButton(QStringLiteral("Executa"), this);
    cmdIesire = new QPushButton(QStringLiteral("Iesire"), this);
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
    // Rearms closeEvent, so a window opened again reports its exit again.
    iesit_ = false;
    lblMesaj_->clear();
    dataValidare->setDate(dataLucru);
    // Any other operation still opens the window, without the date and the execute button, so the
    // caller gets its Iesire as usual.
    const bool valid = disponibila();
    dataValidare->setVisible(valid);
    cmdExecuta->setVisible(valid);
    if (valid)
        lblOperatie->setText(QStringLiteral("Validare: documentele pana la data aleasa inclusiv nu se mai pot modifica."));
    else
        lblOperatie->setText(
            QStringLiteral("Operatiunea \"%1\" nu este disponibila in aceasta versiune.").arg(operatie));
    show();
    raise();
    activateWindow();
}

bool ExecutorProceduri::disponibila() const
{
    // The comparison is case-sensitive: "Validare" with a capital counts as not available.
    return operatie_ == Validare;
}

// Returns false and leaves the message as it was when there is no connection or the operation is
// not available.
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
        // Lives inside the try block, so an Eroare destroys it before the catch runs, with commit
        // not reached.
        platform::db::Tranzactie tranzactie(*legatura_);
        // Year-first text sorts in date order: 2024-02-29 comes before 2024-03-31, so a run up to
        // the former leaves a Depozite date of the latter unchanged.
        const QString data = pana.toString(Qt::ISODate);
        for (const auto &[tabel, coloana] : DocumenteValidabile) {
            if (!areColoanele(*legatura_, QLatin1String(tabel), QLatin1String(coloana)))
                continue;   // a table a later subsystem brings holds no document yet
            legatura_->Execute(QStringLiteral("UPDATE [%1] SET Validat = 1 WHERE Validat = 0 AND [%2] <= ?")
                                   .arg(QLatin1String(tabel), QLatin1String(coloana)),
                               {data});
        }
        // A period once closed stays closed: the dates only move forward.
        for (const char *coloana : {"Clienti", "Furnizori", "Altele"})
            legatura_->Execute(QStringLiteral("UPDATE Depozite SET %1 = ? WHERE %1 IS NULL OR %1 < ?").arg(QLatin1String(coloana)),
                               {data, data});
        // Reached only when every update went through, so the marks and the closing dates take
        // effect together.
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
    if (EscapeIese(event, [this] { Iesire_(); }))
        return;
    if (EnterAvanseaza(event, focusWidget(), [this] { focusNextChild(); }))
        return;
    QWidget::keyPressEvent(event);
}

// The flag is set before the signal, so a handler that closes the window again causes no second
// Iesire.
void ExecutorProceduri::closeEvent(QCloseEvent *event)
{
    event->accept();
    if (!iesit_) {
        iesit_ = true;
        Q_EMIT Iesire();
    }
}

}  // namespace platform::components
