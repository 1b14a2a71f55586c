#include "printing/ecraneditor.h"

#include "platform/forms/forma.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "shell/amdialba.h"
#include "shell/ecrane.h"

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
    return w ? w->property("Valoare").toDouble() : 0.0;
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

}  // namespace printing
