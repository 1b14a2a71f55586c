#include "shell/ecrane.h"

#include "platform/forms/forma.h"
#include "shell/contracte.h"
#include "shell/numeecrane.h"

#include <QHash>

namespace shell {

namespace {
QHash<QString, InstantaEcran> &registru() {
    static QHash<QString, InstantaEcran> ecrane;
    return ecrane;
}
}  // namespace

void inregistreazaEcran(const QString &nume, InstantaEcran instanta) {
    registru().insert(nume, std::move(instanta));
}

QStringList ecraneInregistrate() {
    QStringList nume = registru().keys();
    nume.sort();
    return nume;
}

platform::forms::Forma *ecran(const QString &nume) {
    auto it = registru().constFind(nume);
    return it == registru().constEnd() ? nullptr : &(*it)();
}

bool DeschideEcran(const QString &nume, const QVariantMap &proprietati) {
    platform::forms::Forma *forma = ecran(nume);
    if (!forma)
        return false;
    // The editor closed before the event loop turned (keys typed ahead, a refusal without a
    // box): the list it hid would stay loaded and hidden, with no screen in front.
    if (forma->property(ListaAscunsaDeEditor).toBool()) {
        forma->setProperty(ListaAscunsaDeEditor, QVariant());
        if (forma->isLoaded() && !forma->Visible())
            forma->Unload();
    }
    // A list an editor hid while it read its document, and that the editor hands back because
    // the document could not be read, is still loaded: loading it again shows nothing, so it
    // comes back as it was, rows and all.
    const bool dejaIncarcata = forma->isLoaded();
    for (auto it = proprietati.constBegin(); it != proprietati.constEnd(); ++it)
        forma->setProperty(it.key().toUtf8().constData(), it.value());
    forma->Load();
    if (dejaIncarcata && !forma->Visible())
        forma->Show();
    return true;
}

void ArataMeniul(const QString &tipGestiune) {
    auto *meniu = ecranCu<MeniuPrincipal>(numeecrane::frmBackground);
    if (!meniu)
        return;
    meniu->setTipGestiune(tipGestiune);
    ecran(numeecrane::frmBackground)->Load();
}

}  // namespace shell
