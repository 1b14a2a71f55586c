#pragma once
// A list a menu option opens in the document browser, measured as the user meets it: from the
// Ok button to the completion (the grid bound to the first block), against the raw engine
// stepping the same statement with its values to its 1,000th row, on a connection of its own.
#include "bench/comparatiebruta.h"
#include "browser/adocgrid.h"
#include "browser/interogarelista.h"
#include "platform/controls/combobox.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "shell/modulsubrutine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>
#include <vector>

namespace bench {

// Runs the event loop until the browser's list has completed (the wait frame is gone).
inline void asteaptaLista(aDocGrid &f)
{
    QElapsedTimer limita;
    limita.start();
    while (f.lista().recordset()->State() == platform::db::adStateExecuting && limita.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    QCoreApplication::processEvents();
}

// The browser `f`, loaded for its class, lists period `luna` (0: all periods) `repetari` times;
// the medians go to `rezultate` as `caz`. `adresa` is the database's, as LegaturaBruta takes it.
inline void primaPaginaLista(aDocGrid &f, const QString &adresa, int luna, int repetari, const QString &caz,
                             RezultateFataDeBrut &rezultate)
{
    browser::FiltreLista filtre;
    filtre.ec = ModulSubrutine::Context().EcCurent;
    filtre.anLucru = ModulSubrutine::Sesiune().AnLucru;
    filtre.luna = luna;
    const browser::InterogareLista q = browser::construiesteInterogarea(filtre);
    std::vector<double> noi, brut;
    for (int r = 0; r < repetari; ++r) {
        brut.push_back(brutPanaLa(adresa, q.sql, q.valori, 1000));
        f.cmbLuna->setListIndex(luna);
        QElapsedTimer t;
        t.start();
        f.cmdFiltreaza_Click();
        asteaptaLista(f);
        noi.push_back(msDe(t));
        if (f.Grid->RowCount() == 0)
            std::printf("%s: no rows shown\n", qPrintable(caz));
    }
    rezultate.noteaza(caz, noi, brut, true);
}

}  // namespace bench
