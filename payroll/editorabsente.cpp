/*
 * Loads one sal_sal row into three spin boxes, writes them back and has the stored procedure
 * recompute that row within the same transaction. Deschide stores the connection and the row's key
 * (Cod, T and the work group), so it has to run before Salveaza, which otherwise returns false.
 * Refusals and database errors both end as text in lblMesaj_, which mesaj() hands to the caller.
 * The button, Escape and the title bar's close all lead to Iesire_, which hides the window and
 * raises FaUnload instead of closing it, leaving its disposal to the owner.
 */
#include "payroll/editorabsente.h"

#include "platform/components/fereastraexterna.h"
#include "platform/components/tastaiesire.h"

#include "platform/db/comanda.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"

#include <QCloseEvent>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace payroll {

using namespace platform;
using namespace platform::components;

// Opens no transaction of its own: Salveaza here and sal_Grid::scrieRandul call it with theirs
// open, after their update. An Eroare from the procedure therefore leaves before their commit, and
// the update is not kept without its recomputation.
void RecalculeazaSalariul(platform::db::Legatura &legatura, const QString &cod, int t)
{
    using namespace platform::db;
    Comanda c(&legatura);
    c.setCommandText(QStringLiteral("sal_modi"));
    c.setCommandType(adCmdStoredProc);
    auto &p = c.Parameters();
    p.Append(c.CreateParameter(QStringLiteral("Cod"), adVarWChar, adParamInput, 50, cod));
    p.Append(c.CreateParameter(QStringLiteral("t"), adInteger, adParamInput, 0, t));
    c.Execute();
}

EditorAbsente::EditorAbsente(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("EditorAbsente"));
    setWindowTitle(QStringLiteral("Concedii Medicale"));
    lblAngajat_ = new QLabel(this);
    auto spin = [this] {
        auto *s = new QDoubleSpinBox(this);
        s->setRange(0, 99999999);
        s->setDecimals(2);
        return s;
    };
    txtZile = spin();
    // Narrows the general range to the days of a month: the spin box clamps what it is given, so
    // 35 becomes 31.
    txtZile->setRange(0, 31);
    txtZile->setDecimals(0);
    txtFirma = spin();
    txtStat = spin();
    lblMesaj_ = new QLabel(this);
    lblMesaj_->setStyleSheet(QStringLiteral("color: red"));
    cmdSalveaza = new QPushButton(QStringLiteral("&Salveaza"), this);
    cmdIesire = new QPushButton(QStringLiteral("&Iesire"), this);
    auto *campuri = new QFormLayout;
    campuri->addRow(QStringLiteral("Zile CM:"), txtZile);
    campuri->addRow(QStringLiteral("CM Firma:"), txtFirma);
    campuri->addRow(QStringLiteral("CM Stat:"), txtStat);
    auto *butoane = new QHBoxLayout;
    butoane->addStretch();
    butoane->addWidget(cmdSalveaza);
    butoane->addWidget(cmdIesire);
    auto *tot = new QVBoxLayout(this);
    tot->addWidget(lblAngajat_);
    tot->addLayout(campuri);
    tot->addWidget(lblMesaj_);
    tot->addLayout(butoane);
    connect(cmdSalveaza, &QPushButton::clicked, this,
            [this] { Salveaza(txtZile->value(), txtFirma->value(), txtStat->value()); });
    connect(cmdIesire, &QPushButton::clicked, this, [this] { Iesire_(); });
    modificari_.urmareste(this);
}

void EditorAbsente::Deschide(platform::db::Legatura &legatura, const QString &Nume, const QString &Prenume,
                             const QString &Cod, int T, const QString &GrupaMunca)
{
    legatura_ = &legatura;
    cod_ = Cod;
    t_ = T;
    grupa_ = GrupaMunca;
    // Cleared on each opening, so an editor that was left once can be left, and signal it, again.
    iesit_ = false;
    lblMesaj_->clear();
    lblAngajat_->setText(QStringLiteral("%1 %2 (%3), luna %4").arg(Nume, Prenume, Cod).arg(T));
    try {
        auto rs = legatura.Execute(QStringLiteral("SELECT ZileCM, IndCMF, INDCMS FROM sal_sal WHERE Cod = ? AND T = ?"),
                                   {Cod, T});
        if (!rs->Eof()) {
            txtZile->setValue(rs->Fields(0).Value().toDouble());
            txtFirma->setValue(rs->Fields(1).Value().toDouble());
            txtStat->setValue(rs->Fields(2).Value().toDouble());
        }
    } catch (const platform::Eroare &e) {
        lblMesaj_->setText(e.Descriere);
    }
    // Filling the boxes above must not count as the user's typing, or leaving at once would ask
    // about unsaved values.
    modificari_.uita();
    arataFereastraExterna(*this);
}

bool EditorAbsente::Salveaza(double zile, double indemnizatieFirma, double indemnizatieStat)
{
    lblMesaj_->clear();
    // The pointer is null before the first Deschide and also once the connection object is
    // destroyed; no message is set in that case.
    if (!legatura_)
        return false;
    QString refuz;
    try {
        platform::db::Tranzactie t(*legatura_);
        // Read inside the transaction that does the update, for this row's work group alone:
        // another group validated in the same month does not block the save.
        auto validat = legatura_->Execute(
            QStringLiteral("SELECT 1 FROM sal_para WHERE T = ? AND Grupa = ? AND V <> 0"), {t_, grupa_});
        if (!validat->Eof()) {
            refuz = QStringLiteral("Perioada validata nu se pot face modificari !");
        } else {
            long randuri = 0;
            legatura_->Execute(QStringLiteral("UPDATE sal_sal SET ZileCM = ?, IndCMF = ?, INDCMS = ? WHERE Cod = ? AND T = ?"),
                               {zile, indemnizatieFirma, indemnizatieStat, cod_, t_}, &randuri);
            // No row matched Cod and T, so it went away after the editor was opened. There is
            // nothing to recompute, and the reason set here also prevents the commit.
            if (randuri == 0)
                refuz = QStringLiteral("Salariul a fost deja sters");
            else
                RecalculeazaSalariul(*legatura_, cod_, t_);
        }
        if (refuz.isEmpty())
            t.commit();
    } catch (const platform::Eroare &e) {
        refuz = e.Descriere;
    }
    lblMesaj_->setText(refuz);
    // After a refusal the edits still count as unsaved, so leaving asks first.
    if (refuz.isEmpty())
        modificari_.uita();
    return refuz.isEmpty();
}

CutieMesaj &EditorAbsente::cutieMesaj()
{
    // The pointer clears itself when a box given through setCutieMesaj is destroyed; the editor
    // then makes its own, which it owns as parent.
    if (!cutie_)
        cutie_ = new CutieMesaj(this);
    return *cutie_;
}

QString EditorAbsente::mesaj() const { return lblMesaj_->text(); }

void EditorAbsente::Iesire_()
{
    if (iesit_)
        return;
    // Values typed and not saved are lost on leaving: the user says so first, or stays.
    if (modificari_.modificat() && !confirmaIesireaFaraSalvare(cutieMesaj(), windowTitle()))
        return;
    // Set before the signal because the slot in sal_Grid drops the editor; nothing after Q_EMIT
    // may touch a member.
    iesit_ = true;
    hide();
    Q_EMIT FaUnload();
}

void EditorAbsente::keyPressEvent(QKeyEvent *event)
{
    if (!EscapeIese(event, [this] { Iesire_(); }) && !EnterApasaSauAvanseaza(this, event, [this] { focusNextChild(); }))
        QWidget::keyPressEvent(event);
}

void EditorAbsente::closeEvent(QCloseEvent *event)
{
    // Accepting the event would let Qt hide the window even when the user chooses to stay; Iesire_
    // decides instead.
    event->ignore();
    Iesire_();
}

}  // namespace payroll
