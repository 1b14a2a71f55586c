// The main window's side of the asynchronous list queries: the connection's completion event,
// handed to the list window that awaits it.
#include "platform/db/legatura.h"
#include "shell/amdialba.h"
#include "shell/interogareasincrona.h"

void aMdiAlba::conecteazaServiciile()
{
    // Unique: a second call for the same connection does not make every completion arrive twice.
    connect(&Legatura(), &platform::db::Legatura::ExecuteComplete, this, &aMdiAlba::Legatura_ExecuteComplete,
            Qt::UniqueConnection);
}

// Every statement that completes on the connection arrives here, the heartbeat and the lookups
// included. Only the completion of the query the waiting window awaits (named by its
// recordset) ends the wait; any other leaves CeAsincron as it is, so the awaited completion
// still finds its window.
void aMdiAlba::Legatura_ExecuteComplete(long, const platform::Eroare *pError, int, platform::db::Comanda *,
                                        platform::db::Recordset *pRecordset, platform::db::Legatura *)
{
    shell::InterogareAsincrona *lista = shell::InterogareAsincrona::inregistrata(CeAsincron);
    if (!lista) {
        // 0, or a value no window answers to: nobody waits.
        CeAsincron = shell::ListaAsincrona::Niciuna;
        return;
    }
    if (!lista->esteFinalizarea(pRecordset))
        return;
    // Reset before the window's Filtreaza, so a window that filters again from there keeps the
    // value its new query sets.
    CeAsincron = shell::ListaAsincrona::Niciuna;
    lista->finalizeaza(pError);
}
