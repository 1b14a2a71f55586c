#include "printing/ecraneditor.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/forms/forma.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace printing {

EcranEditor::EcranEditor(const QString &nume) : forma_(shell::ecran(nume)) {}

QWidget *EcranEditor::control(const QString &nume) const
{
    return forma_ ? forma_->control(nume) : nullptr;
}

QString EcranEditor::text(const QString &control, int index) const
{
    QWidget *w = forma_ ? forma_->control(control, index) : nullptr;
    if (!w)
        return {};
    for (const char *p : {"Text", "Caption"}) {
        const QVariant v = w->property(p);
        if (v.isValid())
            return v.toString();
    }
    return {};
}

double EcranEditor::valoare(const QString &control) const
{
    QWidget *w = forma_ ? forma_->control(control) : nullptr;
    if (!w)
        return 0.0;
    const QVariant v = w->property("Valoare");
    return v.isValid() ? v.toDouble() : platform::os::valVB(w->property("Text").toString());
}

QString EcranEditor::membru(const QString &nume) const
{
    return forma_ ? forma_->property(nume.toLatin1().constData()).toString() : QString();
}

std::shared_ptr<platform::linegrids::ColectieRanduri> EcranEditor::linii(const QString &grila) const
{
    auto *g = qobject_cast<platform::linegrids::GrilaLiniiFactura *>(control(grila));
    return g ? g->LiniiDocument() : nullptr;
}

QList<LinieBon> EcranEditor::liniiBon(const QString &grila) const
{
    QList<LinieBon> r;
    const auto l = linii(grila);
    if (!l)
        return r;
    const int n = l->NumarElemente();
    for (int i = 1; i <= n; ++i) {
        const auto *e = l->Element(i);
        r.append({e->Text(), e->CodProdus(), e->Pret(), e->Discount(), e->Tva(), e->Cantitate()});
    }
    return r;
}

GardaTiparire::GardaTiparire(platform::forms::Forma *editor, QWidget *asteptare)
    : asteptare_(asteptare), editor_(editor)
{
    if (asteptare_) {
        asteptare_->setVisible(true);
        asteptare_->repaint();
    }
    aMdiAlba::instance().setEnabled(false);
}

GardaTiparire::~GardaTiparire()
{
    aMdiAlba::instance().setEnabled(true);
    if (editor_)
        editor_->setEnabled(true);
    if (asteptare_)
        asteptare_->setVisible(false);
}

void previzualizare(const std::function<QString(platform::db::Legatura &)> &fa)
{
    EcranEditor browser(shell::numeecrane::aDocGrid);
    QString mesaj, titlu = QStringLiteral("Inregistrare Stearsa");
    {
        GardaTiparire garda(nullptr, browser.control(QStringLiteral("frmAsteapta")));
        try {
            mesaj = fa(aMdiAlba::instance().Legatura());
        } catch (const platform::Eroare &e) {
            mesaj = e.Descriere.isEmpty() ? QStringLiteral("Eroare %1").arg(e.Numar) : e.Descriere;
            titlu = QStringLiteral("Eroare");
        }
    }
    if (!mesaj.isEmpty())
        ModulSubrutine::objMesaj().Arata(mesaj, 16, 0, titlu, 3000, 3000);
}

}  // namespace printing
