/*
 * Fills the shell's registry with the print routines at start-up, so that screens reach them by id
 * and never link to them. inregistreazaTiparirile first sets the answer to a refused print, then
 * lets the stored-document and trade modules add their own entries, and last adds the editors'
 * routines. Each handler here unpacks its arguments from a QVariantList and returns an invalid
 * QVariant, as there is no result to pass back.
 */
#include "platform/components/cutiemesaj.h"
#include "platform/os/eroare.h"
#include "platform/reports/randare.h"
#include "platform/reports/raportdocumente.h"
#include "printing/ecraneditor.h"
#include "printing/tiparire.h"
#include "shell/contracte.h"
#include "shell/modulsubrutine.h"
#include "shell/numeecrane.h"
#include "shell/tiparire.h"

namespace printing {

QString PrinteazaBon(const shell::DocumentTiparit &d);

void inregistreazaTiparirileStocate();
void inregistreazaTiparirileComerciale();

namespace {

// A print no printer took: the user is told, and may keep the document as a PDF file instead.
void oferaPdf(const platform::reports::DocumentRaport &document, const QString &clasa)
{
    auto &mesaj = ModulSubrutine::objMesaj();
    const QString folder = platform::reports::Randare::folderIesire();
    // Any answer other than 6 leaves without writing a file.
    if (mesaj.Arata(QStringLiteral("Documentul nu a fost tiparit: nicio imprimanta nu l-a primit.\r\n"
                                   "Il salvati ca fisier PDF in %1 ?").arg(folder),
                    48, 4, QStringLiteral("Tiparire"), 0, 0) != 6)
        return;
    try {
        const QString cale = platform::reports::Randare::scrieInFolder(document, clasa);
        mesaj.Arata(QStringLiteral("Documentul a fost salvat in %1 .").arg(cale), 64, 0, QStringLiteral("Tiparire"), 0, 0);
    } catch (const platform::Eroare &e) {
        // Saving can fail too; the error is shown here and goes no further than this callback.
        mesaj.Arata(e.Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
    }
}

}  // namespace

void inregistreazaTiparirile()
{
    platform::reports::Randare::setLaTiparireRefuzata(oferaPdf);
    inregistreazaTiparirileStocate();
    inregistreazaTiparirileComerciale();
    platform::reports::registerRaportDocumente();
    shell::inregistreazaTiparire(shell::IdTiparire::Facturi_PrinteazaFactura, [](const QVariantList &a) {
        // at(0) needs an element, so an empty list is tested first and counts as false.
        PrinteazaFacturaEditor(!a.isEmpty() && a.at(0).toBool());
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::Facturi_PrinteazaAviz, [](const QVariantList &a) {
        PrinteazaAvizEditor(!a.isEmpty() && a.at(0).toBool());
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::FurnizoriEFacturi_PrinteazaFactura, [](const QVariantList &a) {
        // value(i) gives an invalid QVariant past the end, so a missing flag reads as false.
        PrinteazaFacturaValuta(a.value(0).toBool(), a.value(1).toBool());
        return QVariant();
    });
    shell::inregistreazaTiparire(shell::IdTiparire::Facturi_PrinteazaBon, [](const QVariantList &) {
        // Without an open invoice editor nothing is printed and nothing is said.
        if (const EditorDeschis ed = editorDeschis(shell::numeecrane::Facturi)) {
            const QString mesaj = PrinteazaBon(ed.editor->documentTiparit());
            if (!mesaj.isEmpty())
                ModulSubrutine::objMesaj().Arata(mesaj, 16, 0, QStringLiteral("Eroare"), 0, 0);
        }
        return QVariant();
    });
}

}  // namespace printing
