/*
 * Checks the fields of one ledger account and inserts or updates its row. Deschide() resets the
 * whole state for each opening, so one editor can serve many accounts in turn. A successful
 * Salveaza(), the "Renunta" button and Escape all end in close(), and closeEvent() alone decides
 * whether to ask about unsaved text and raises FaUnload. modificari_ is what it asks: it is reset
 * after the boxes are filled and again after a save.
 */
#include "accounting/editorplangeneral.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/tastaiesire.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace accounting {

using namespace platform;
using namespace platform::components;

EditorPlanGeneral::EditorPlanGeneral(QWidget *parent) : platform::components::EditorPlanGeneral(parent)
{
    setWindowTitle(QStringLiteral("Plan de conturi"));
    setObjectName(QStringLiteral("EditorPlanGeneral"));
    auto *form = new QFormLayout;
    txtCont = new QLineEdit(this);
    txtTitlu = new QLineEdit(this);
    txtObservatii = new QLineEdit(this);
    txtSubGrupa = new QLineEdit(this);
    lblGrupa = new QLabel(this);
    chkInactiv = new QCheckBox(QStringLiteral("Inactiv"), this);
    form->addRow(QStringLiteral("Cont:"), txtCont);
    form->addRow(QStringLiteral("Titlu Cont:"), txtTitlu);
    form->addRow(QStringLiteral("Observatii:"), txtObservatii);
    form->addRow(QStringLiteral("Subgrupa:"), txtSubGrupa);
    form->addRow(QStringLiteral("Grupa:"), lblGrupa);
    form->addRow(QString(), chkInactiv);
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdSalveaza = new QPushButton(QStringLiteral("&Salveaza"), this);
    cmdRenunta = new QPushButton(QStringLiteral("&Renunta"), this);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(cmdSalveaza);
    butoane->addWidget(cmdRenunta);
    auto *tot = new QVBoxLayout(this);
    tot->addLayout(form);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    // Wide enough for an account title whole (at its content's size the title box showed the
    // middle of "Echipamente tehnologice" and less of a longer one).
    resize(520, sizeHint().height());
    connect(cmdSalveaza, &QPushButton::clicked, this, [this] { Salveaza(); });
    connect(cmdRenunta, &QPushButton::clicked, this, [this] { Renunta(); });
    // Comes once all the boxes exist as children of this window, so that they are there to be
    // watched.
    modificari_.urmareste(this);
}

void EditorPlanGeneral::Deschide(platform::db::Legatura &legatura, const QDate &dataLucru, bool modifica,
                                 qint32 idSocietate, qint32 idUtilizator, const QString &grupa,
                                 const QString &subGrupa, const QString &cont, const QString &titluCont,
                                 const QString &observatii, bool inactiv, const QDate &data)
{
    (void)idSocietate;
    (void)idUtilizator;
    legatura_ = &legatura;
    dataLucru_ = dataLucru;
    modifica_ = modifica;
    // Arms the closing signal again; left true from an earlier closing, it would keep FaUnload
    // from being raised and skip the question about unsaved text.
    inchis_ = false;
    // The row to update is found by this code and not by the text box. It stays empty for a new
    // account.
    contOriginal_ = modifica ? cont.trimmed() : QString();
    data_ = modifica ? data : dataLucru;
    txtCont->setText(modifica ? cont : QString());
    txtCont->setReadOnly(modifica);
    txtTitlu->setText(modifica ? titluCont : QString());
    txtObservatii->setText(modifica ? observatii : QString());
    txtSubGrupa->setText(modifica ? subGrupa : QString());
    lblGrupa->setText(modifica ? grupa : QString());
    chkInactiv->setChecked(modifica && inactiv);
    lblMesaj_->clear();
    // Filling the boxes above counts as changes too, so they are forgotten here; otherwise closing
    // an untouched account would ask about unsaved text.
    modificari_.uita();
    arataFereastraExterna(*this);
    (modifica ? static_cast<QWidget *>(txtTitlu) : txtCont)->setFocus();
}

QString EditorPlanGeneral::mesaj() const { return lblMesaj_->text(); }

// A null camp means that no single box is to blame, as with a database error, and the focus stays
// where it is.
void EditorPlanGeneral::refuza(const QString &text, QWidget *camp)
{
    lblMesaj_->setText(text);
    if (camp)
        camp->setFocus();
}

bool EditorPlanGeneral::Salveaza()
{
    // Null before the first Deschide(), and again if the connection has been destroyed since,
    // because the pointer is a QPointer.
    if (!legatura_)
        return false;
    const QString cont = txtCont->text().trimmed();
    const QString titlu = txtTitlu->text();
    const QString subGrupa = txtSubGrupa->text().trimmed();
    if (cont.isEmpty()) {
        refuza(QStringLiteral("Contul este obligatoriu !"), txtCont);
        return false;
    }
    // Trimmed only for this test: a title of spaces is refused, but an accepted one is stored
    // exactly as typed.
    if (titlu.trimmed().isEmpty()) {
        refuza(QStringLiteral("Titlul contului este obligatoriu !"), txtTitlu);
        return false;
    }
    try {
        // One query both proves that the subgroup exists and fetches its group. The group is only
        // displayed; the account row stores just the subgroup.
        auto sg = legatura_->Execute(QStringLiteral("SELECT Grupa FROM zContaSubGrupa WHERE SubGrupa = ?"), {subGrupa});
        if (sg->Eof()) {
            refuza(QStringLiteral("Subgrupa nu exista !"), txtSubGrupa);
            return false;
        }
        lblGrupa->setText(sg->Fields(0).Value().toString());
        // Asked for new accounts only, since an existing one would find its own row and be
        // refused.
        if (!modifica_ &&
            !legatura_->Execute(QStringLiteral("SELECT 1 FROM zConta_Plan WHERE Cont = ?"), {cont})->Eof()) {
            refuza(QStringLiteral("Contul exista deja !"), txtCont);
            return false;
        }
        // An invalid date is bound as NULL. Only the insert uses it; an update leaves the stored
        // date alone.
        const QVariant data = data_.isValid() ? QVariant(data_.toString(Qt::ISODate)) : QVariant();
        const int inactiv = chkInactiv->isChecked() ? 1 : 0;
        platform::db::Tranzactie t(*legatura_);
        long randuri = 0;
        if (modifica_) {
            legatura_->Execute(QStringLiteral("UPDATE zConta_Plan SET [Titlu Cont] = ?, Observatii = ?, Inactiv = ?,"
                                              " SubGrupa = ? WHERE Cont = ?"),
                               {titlu, txtObservatii->text(), inactiv, subGrupa, contOriginal_}, &randuri);
        } else {
            legatura_->Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, Inactiv, Data,"
                                              " SubGrupa) VALUES (?, ?, ?, ?, ?, ?)"),
                               {cont, titlu, txtObservatii->text(), inactiv, data, subGrupa}, &randuri);
        }
        t.commit();
        // An UPDATE that matches no row is not an error to the database, so the count is what
        // reveals it. The commit before it then had nothing to store, and the editor stays open
        // with the typed text.
        if (randuri == 0) {
            // The account was deleted while the editor was open: say so instead of a silent success.
            refuza(QStringLiteral("Contul %1 a fost deja sters").arg(contOriginal_), nullptr);
            return false;
        }
    } catch (const platform::Eroare &e) {
        refuza(e.Descriere, nullptr);
        return false;
    }
    // Has to precede close(), or closeEvent() would take the text just saved for unsaved changes
    // and ask about it.
    modificari_.uita();
    close();
    return true;
}

void EditorPlanGeneral::Renunta() { close(); }

void EditorPlanGeneral::keyPressEvent(QKeyEvent *event)
{
    // Escape is tried first, then Enter, which presses a button or moves to the next field; a key
    // that neither takes goes on to the default handling.
    if (!EscapeIese(event, [this] { Renunta(); }) && !EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        QWidget::keyPressEvent(event);
}

CutieMesaj &EditorPlanGeneral::cutieMesaj()
{
    // Created at the first question and owned by this window. If a box given through
    // setCutieMesaj() has been destroyed meanwhile, the pointer is null again and the editor makes
    // its own.
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

void EditorPlanGeneral::closeEvent(QCloseEvent *event)
{
    // An account typed and not saved is lost on leaving: the user says so first, or stays.
    if (!inchis_ && modificari_.modificat() && !confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle())) {
        event->ignore();
        return;
    }
    event->accept();
    if (!inchis_) {
        // Set before the signal is raised, so a handler that closes the window again can't cause a
        // second FaUnload.
        inchis_ = true;
        Q_EMIT FaUnload();
    }
}

}  // namespace accounting
