/*
 * Opens screens through the registry and clears a list window out of the way of the editor it
 * opened.
 */
#include "shell/contracte.h"

#include "platform/forms/forma.h"
#include "shell/numeecrane.h"

#include <QTimer>

namespace shell {

bool DeschideDocumentNou(const QString &nume, const QVariantMap &moduri)
{
    if (!DeschideEcran(nume, moduri))
        return false;
    // A screen that does not offer the interface still counts as opened; it just gets no focus
    // call.
    if (auto *document = ecranCu<DocumentNou>(nume))
        document->FocusPrimulCamp();
    return true;
}

void AscundeLista(platform::forms::Forma &editor, const QString &lista)
{
    platform::forms::Forma *fereastra = ecran(lista);
    if (!fereastra || !fereastra->isLoaded())
        return;
    fereastra->Hide();
    fereastra->setProperty(ListaAscunsaDeEditor, true);
    // The editor is the timer's context object: if it is destroyed first, the callback does not
    // run and its reference is not used. The mark set above lasts until this callback clears it.
    QTimer::singleShot(0, &editor, [&editor, fereastra] {
        fereastra->setProperty(ListaAscunsaDeEditor, QVariant());
        if (editor.isLoaded() && fereastra->isLoaded() && !fereastra->Visible())
            fereastra->Unload();
    });
}

void AscundeBrowserul(platform::forms::Forma &editor)
{
    AscundeLista(editor, numeecrane::aDocGrid);
}

void DeschideBrowserul()
{
    DeschideEcran(numeecrane::aDocGrid);
}

}  // namespace shell
