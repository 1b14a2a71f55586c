#include "shell/interogareasincrona.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/forma.h"
#include "platform/os/eroare.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QHash>

#include <optional>

namespace shell {

namespace {

QHash<int, InterogareAsincrona *> &inregistrate()
{
    static QHash<int, InterogareAsincrona *> ferestre;
    return ferestre;
}

}  // namespace

InterogareAsincrona::InterogareAsincrona(int ceAsincron, platform::forms::Forma &fereastra,
                                         std::function<void()> filtreaza, bool spuneEsecul)
    : valoare_(ceAsincron), fereastra_(fereastra), filtreaza_(std::move(filtreaza)), spuneEsecul_(spuneEsecul),
      rs_(std::make_shared<platform::db::Recordset>())
{
    inregistrate().insert(valoare_, this);
}

InterogareAsincrona::~InterogareAsincrona()
{
    if (inregistrate().value(valoare_) == this)
        inregistrate().remove(valoare_);
}

InterogareAsincrona *InterogareAsincrona::inregistrata(int ceAsincron)
{
    return inregistrate().value(ceAsincron, nullptr);
}

bool InterogareAsincrona::Deschide(const QString &sql, const QVariantList &valori,
                                   const std::function<void()> &pregateste, bool actualizabil)
{
    using namespace platform::db;
    const int stare = rs_->State();
    switch (stare) {
    case adStateExecuting:
    case adStateFetching:
        if (ModulSubrutine::objMesaj().Arata(QStringLiteral("Doriti intreruperea executie curente   \r\n"
                                                            "Si interogarea bazei cu noile filtrari ? "),
                                             32, 4, QStringLiteral("Executie in progres"), 0, 0) !=
            platform::components::CutieMesaj::Da)
            return false;
        break;
    case adStateConnecting:
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Ma conectez la baza incercati putin mai tarziu!"), 48, 0,
                                         QString(), 0, 0);
        return false;
    default:
        break;
    }

    if (stare == adStateExecuting || stare == adStateFetching) {
        rs_->Cancel();
        if (rs_->State() != adStateClosed)
            rs_->Close();
    } else if (stare == adStateOpen) {
        rs_->Close();
    }
    aMdiAlba &principala = aMdiAlba::instance();
    principala.CeAsincron = valoare_;
    rs_->setCursorLocation(adUseClient);
    try {
        rs_->Open(sql, valori, &principala.Legatura(), actualizabil ? adOpenDynamic : adOpenStatic,
                  actualizabil ? adLockOptimistic : adLockReadOnly, adCmdText | adAsyncExecute);
    } catch (...) {
        // Nothing runs, so nothing will complete: the window waits for nothing.
        principala.CeAsincron = ListaAsincrona::Niciuna;
        throw;
    }
    // The window waits only for an answer still to come. Most lists have their first block
    // before Open returns: the completion then comes before anything is painted, and a wait
    // prepared meanwhile (the window's controls closed, the focus on the cancel button, then
    // all of it undone) only made every control of the window paint again with the new page.
    // Prepared before the event loop runs, the wait still holds the grid's old page on screen
    // (the grid closed and held from painting) until the new page comes.
    if (pregateste && !rs_->answerPending())
        pregateste();
    return true;
}

bool InterogareAsincrona::Anuleaza(const QString &tagButon)
{
    aMdiAlba::instance().CeAsincron = ListaAsincrona::Niciuna;
    if (tagButon != QLatin1String("rssql"))
        return false;
    rs_->Cancel();
    return true;
}

bool InterogareAsincrona::AreRanduri() const
{
    // Known at the completion without waiting for the rest of a list still being read.
    return rs_->State() == platform::db::adStateOpen && rs_->hasRows();
}

bool InterogareAsincrona::esteFinalizarea(const platform::db::Recordset *pRecordset) const
{
    // A query cancelled before this one was started reports on the same recordset, while the
    // new one still runs.
    return pRecordset == rs_.get() && rs_->State() != platform::db::adStateExecuting;
}

void InterogareAsincrona::finalizeaza(const platform::Eroare *eroare)
{
    if (!fereastra_.isLoaded())
        return;
    // Kept before the window's Filtreaza, which may start another query on the connection.
    const std::optional<platform::Eroare> esec = eroare ? std::optional(*eroare) : std::nullopt;
    if (filtreaza_)
        filtreaza_();
    // Said after the window has hidden its grid and ended its wait: a list that was not read
    // is not shown as one with no rows.
    if (spuneEsecul_)
        ArataCitireaEsuata(esec ? &*esec : nullptr);
}

bool EsteCitireIntrerupta(const platform::Eroare *eroare)
{
    using namespace platform::err;
    return eroare && (eroare->Numar == EroareConectare || eroare->Numar == TimpExpirat ||
                      eroare->Numar == OperatieAnulata);
}

bool ArataCitireaEsuata(const platform::Eroare *eroare)
{
    if (!eroare)
        return false;
    ModulSubrutine::objMesaj().Arata(eroare->Descriere, 16, 0, QStringLiteral("Eroare"), 0, 0);
    return true;
}

}  // namespace shell
