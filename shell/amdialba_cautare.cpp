// The main window's handlers of the lookup popup's events: a picked row written into the
// screen that asked (by the branch of its list name), a new-entry request, the cancel and the
// filter error.
#include "platform/components/cutiemesaj.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "platform/os/vbruntime.h"
#include "shell/amdialba.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include "shell/interogareasincrona.h"
#include "shell/modulsubrutine.h"

using platform::forms::Forma;

void aMdiAlba::GridFiltru_ApasaGrid(const QString &Deunde, const QString &TextulTrimis, const QStringList &celule)
{
    setEnabled(true);
    const shell::RandAles rand{Deunde, TextulTrimis,
                               celule.isEmpty() ? TextulTrimis.split(QLatin1Char(';')) : celule, ActiveForm()};
    std::optional<platform::Eroare> eroare;
    // Names compare exactly: "documente de iesire" is not "Documente de iesire".
    if (const shell::RamuraCautare ramura = shell::ramuraCautare(Deunde, rand.ecran)) {
        try {
            ramura(rand);
        } catch (const platform::Eroare &e) {
            // A missing cell, a text that is no number, a failing statement: the popup still
            // closes and the main window stays usable; the error is told afterwards.
            eroare = e;
        }
    }
    if (GridFiltru)
        GridFiltru->Inchide();
    GridFiltru.reset();
    if (eroare)
        ModulSubrutine::objMesaj().Arata(eroare->Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
}

void aMdiAlba::GridFiltru_ApasaEscape()
{
    setEnabled(true);
    focusControlulActiv();
    if (GridFiltru)
        GridFiltru->Inchide();
    GridFiltru.reset();
    // A screen in the middle of a document keeps its lock and heartbeat until its own save or
    // exit; otherwise whatever this computer still holds is released. A document still open
    // behind the lookup (a return's allocation) keeps the record of the stock its lines moved,
    // given back should the program end before the document is saved or left.
    const auto *document = dynamic_cast<const shell::EcranDocument *>(ActiveForm());
    if (!document || !document->DocumentPornit())
        ModulSubrutine::ElibereazaDocumentDeschis();
}

void aMdiAlba::GridFiltru_CevaNou(const QString &Deunde)
{
    Forma *ecran = ActiveForm();
    setEnabled(true);
    // A name no branch knows changes nothing more: the popup stays open and held.
    if (const shell::RamuraCevaNou ramura = shell::ramuraCevaNou(Deunde, ecran))
        ramura(Deunde, ecran);
}

void aMdiAlba::GridFiltru_MesajDeEroare(double Numar, QString &Descriere)
{
    // A lookup whose read could not reach the server, ran out of time or was cancelled there says
    // so as any other action would, once its popup has closed (an empty list behind the message
    // would read as a list with nothing in it); the filter's own message would send the user to
    // the characters typed.
    const platform::Eroare eroare(int(Numar), Descriere);
    const bool intrerupta = shell::EsteCitireIntrerupta(&eroare);
    if (!intrerupta)
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Caractere nepermise la filtrare !\r\n") +
                                             platform::os::cstrVB(Numar) + QStringLiteral(" - ") + Descriere,
                                         16, 0, Caption(), 3000, 4000);
    setEnabled(true);
    focusControlulActiv();
    // An allocation popup is opened under the partner lock its screen took for it; when it
    // fails, that lock goes as after Escape. A lookup's failure leaves every lock as it was.
    const bool alocare = GridFiltru && GridFiltru->allocationMode();
    if (GridFiltru)
        GridFiltru->Inchide();
    GridFiltru.reset();
    const auto *document = dynamic_cast<const shell::EcranDocument *>(ActiveForm());
    if (alocare && (!document || !document->DocumentPornit()))
        ModulSubrutine::ElibereazaDocumentDeschis();
    if (intrerupta)
        shell::ArataCitireaEsuata(&eroare);
}

double aMdiAlba::TextInNumar(const QString &text)
{
    // The popup shows money as "1,234.50": the grouping goes, "." is the decimal sign.
    QString numar = text.isEmpty() ? QStringLiteral("0") : text;
    numar.remove(QLatin1Char(','));
    return platform::os::cdblVB(numar);
}
