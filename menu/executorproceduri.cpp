/*
 * Window that runs one operation, chosen by its text, and reports the outcome in a label. Deschide
 * must come first: it stores the connection and the text, and disponibila() then decides whether
 * the date box and the execute button show. Executa passes the chosen date to valideaza, which
 * calls the server procedure inside a transaction. The exit button and Escape both go through
 * close() to closeEvent, which raises Iesire.
 */
#include "menu/executorproceduri.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/casetadata.h"
#include "platform/components/tastaiesire.h"
#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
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

// Compared exactly, case included; the procedure's name in valideaza is a separate literal with a
// capital V.
const QString Validare = QStringLiteral("validare");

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

// Can be called again on the same window: message, date and exit flag are reset each time. The
// connection is not owned; legatura_ turns null if it is destroyed first.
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
    // disponibila() reads operatie_, so this must follow its assignment.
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
    // A refusal here leaves lblMesaj_ as it was; only valideaza writes an outcome.
    if (!legatura_ || !disponibila())
        return false;
    return valideaza(dataValidare->date());
}

bool ExecutorProceduri::valideaza(const QDate &pana)
{
    QString eroare;
    try {
        // What a validation moves and marks is the server's (procedure Validare), the same the
        // administration tool's validate closes one period with.
        platform::db::Tranzactie tranzactie(*legatura_);
        platform::db::Comanda cmd(legatura_.data());
        cmd.setCommandText(QStringLiteral("Validare"));
        cmd.setCommandType(platform::db::adCmdStoredProc);
        cmd.Parameters().Append(
            cmd.CreateParameter(QStringLiteral("Data"), platform::db::adDBTimeStamp, platform::db::adParamInput, 0, pana));
        cmd.Execute(nullptr, platform::db::adExecuteNoRecords);
        // Reached only if Execute did not throw; otherwise tranzactie leaves the try block
        // uncommitted, before the handler runs.
        tranzactie.commit();
    } catch (const platform::Eroare &e) {
        // Only platform::Eroare is caught here; other exceptions pass on to the caller.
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
    // Escape is tried first, Enter second; the base class gets the key only if both helpers return
    // false.
    if (!EscapeIese(event, [this] { Iesire_(); }) && !EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        QWidget::keyPressEvent(event);
}

void ExecutorProceduri::closeEvent(QCloseEvent *event)
{
    event->accept();
    // The flag is set before the signal, so a slot that closes the window again does not raise a
    // second Iesire. Deschide clears it for the next use.
    if (!iesit_) {
        iesit_ = true;
        Q_EMIT Iesire();
    }
}

}  // namespace menu
