/*
 * Links the print routines to the screens. editorDeschis and the browser lookups go through the
 * shell's screen registry, and liniiPentruBon turns the editor's product rows into plain receipt
 * lines. GardaTiparire holds the main window for as long as it lives, and previzualizare builds on
 * it to run one preview and report its outcome afterwards.
 */
#include "printing/ecraneditor.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/forms/forma.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"

#include <QCoreApplication>
#include <QVariant>
#include <QWidget>

namespace printing {

EditorDeschis editorDeschis(const QString &nume)
{
    EditorDeschis e;
    e.forma = shell::ecran(nume);
    // Gives nullptr when the screen is not built or does not hand over documents, so callers test
    // the struct itself, not `forma`.
    e.editor = dynamic_cast<shell::DocumentDeTiparit *>(e.forma);
    return e;
}

QList<LinieBon> liniiPentruBon(const platform::linegrids::ColectieRanduri *l)
{
    QList<LinieBon> r;
    if (!l)
        return r;
    const int n = l->NumarElemente();
    // The collection counts from 1, so the last index is n itself.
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
        // Paints at once: the print work that follows keeps the event loop from doing it.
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

QWidget *asteptareBrowser()
{
    auto *browser = shell::ecranCu<shell::ListaDocumente>(shell::numeecrane::aDocGrid);
    return browser ? browser->cadruAsteptare() : nullptr;
}

QWidget *grilaBrowser()
{
    auto *browser = shell::ecranCu<shell::ListaDocumente>(shell::numeecrane::aDocGrid);
    return browser ? browser->grilaDocumente() : nullptr;
}

void previzualizare(const std::function<QString(platform::db::Legatura &)> &fa)
{
    // Declared outside the inner block so that the message box opens only after the guard has
    // enabled the main window again.
    QString mesaj, titlu = QStringLiteral("Inregistrare Stearsa");
    {
        GardaTiparire garda(nullptr, asteptareBrowser());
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
