#pragma once
// A list a menu option opens in the document browser, measured as the user meets it: from the
// Ok button to its first page painted (the bench shows the main window, as in use), against the
// raw engine stepping the same statement with its values to its 1,000th row, on a connection of
// its own.
#include "bench/comparatiebruta.h"
#include "browser/adocgrid.h"
#include "browser/interogarelista.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/listgrid.h"
#include "platform/db/adoconstants.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/forma.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPointer>
#include <QTableView>
#include <cstdio>
#include <vector>

namespace bench {

// Notes the first paint of a grid's page once its list has completed (the window's handler of
// the completion, connected before this one, has bound the grid by then).
class PaginaPictata : public QObject {
public:
    explicit PaginaPictata(aDocGrid &f) : pagina_(f.Grid->view()->viewport())
    {
        const platform::db::Recordset *rs = f.lista().recordset().get();
        gata_ = rs->State() != platform::db::adStateExecuting;
        ceas_.start();
        completare_ = QObject::connect(&aMdiAlba::instance().Legatura(), &platform::db::Legatura::ExecuteComplete, this,
                                       [this, rs](long, const platform::Eroare *, int, platform::db::Comanda *,
                                                  platform::db::Recordset *r, platform::db::Legatura *) {
                                           if (!gata_ && r == rs)
                                               msGata_ = msDe(ceas_);
                                           gata_ = gata_ || r == rs;
                                       });
        pagina_->installEventFilter(this);
    }
    ~PaginaPictata() override
    {
        QObject::disconnect(completare_);
        if (pagina_)
            pagina_->removeEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Paint && gata_)
            pictata_ = true;
        return false;
    }
    bool gata() const { return gata_; }
    // Milliseconds from this object's making to the list's completion (the grid bound by then).
    double msGata() const { return msGata_; }
    bool pictata() const { return pictata_; }
    bool vizibila() const { return pagina_ && pagina_->isVisible(); }

private:
    QPointer<QWidget> pagina_;
    QMetaObject::Connection completare_;
    bool gata_ = false;
    bool pictata_ = false;
    QElapsedTimer ceas_;
    double msGata_ = 0;
};

// Runs the event loop until the browser's list has completed (the wait frame is gone) and its
// first page is painted, as the user sees it: a list with rows on a shown window paints them.
// Gives the milliseconds to the completion (0 when the list had completed before).
inline double asteaptaLista(aDocGrid &f)
{
    PaginaPictata pagina(f);
    asteaptaPanaCand([&] { return pagina.gata() || f.lista().recordset()->State() != platform::db::adStateExecuting; });
    QCoreApplication::processEvents();
    if (f.Grid->RowCount() > 0 && pagina.vizibila())
        asteaptaPanaCand([&] { return pagina.pictata(); }, 2000);
    return pagina.msGata();
}

// The browser's Ok clicked for period `luna`: milliseconds until its first page is shown.
// `completare`, when given, receives the milliseconds to the list's completion.
inline double clicOk(aDocGrid &f, int luna, const QString &caz, double *completare = nullptr)
{
    f.cmbLuna->setListIndex(luna);
    // The period is chosen a moment before Ok is clicked, and Ok has the focus when it is
    // pressed (by Enter or the mouse): the period box repaints with the choice and without the
    // focus then (a paint the event loop gets to after a turn or two), not with the list.
    f.cmdFiltreaza->SetFocus();
    pauzaUtilizator(50);
    QElapsedTimer t;
    t.start();
    f.cmdFiltreaza_Click();
    const double clic = msDe(t);
    const double gata = asteaptaLista(f);
    const double ms = msDe(t);
    if (completare)
        *completare = clic + gata;
    if (f.Grid->RowCount() == 0)
        std::printf("%s: no rows shown\n", qPrintable(caz));
    return ms;
}

// The list of class `ec` for period `luna` (0: all periods), opened `repetari` times as its menu
// option opens it: the browser window loaded and shown (the user sees it before reaching its Ok
// button: its first paint is the window's opening, not the list's), its Ok button clicked, the
// window closed after the first page (which stops the reading) and a user's pause before the
// next. The medians go to `rezultate` as `caz`. `adresa` is the database's, as LegaturaBruta
// takes it.
inline void primaPaginaLista(int ec, const QString &adresa, int luna, int repetari, const QString &caz,
                             RezultateFataDeBrut &rezultate)
{
    browser::FiltreLista filtre;
    filtre.ec = ec;
    filtre.anLucru = ModulSubrutine::Sesiune().AnLucru;
    filtre.luna = luna;
    const browser::InterogareLista q = browser::construiesteInterogarea(filtre);
    std::vector<double> noi, brut, completari;
    for (int r = 0; r < repetari; ++r) {
        brut.push_back(brutPanaLa(adresa, q.sql, q.valori, 1000));
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = ec;
        auto &f = platform::forms::instance<aDocGrid>();
        f.Load();
        pauzaUtilizator(300);
        double completare = 0;
        noi.push_back(clicOk(f, luna, caz, &completare));
        completari.push_back(completare);
        f.Unload();
        pauzaUtilizator(500);
    }
    // Where the time goes: the rows (to the completion, the grid bound) and the painting after.
    std::printf("%s: page painted in %.1f ms, the list completed in %.1f ms, %s %.1f ms (medians)\n", qPrintable(caz),
                mediana(noi), mediana(completari), numeBrut(), mediana(brut));
    rezultate.noteaza(caz, noi, brut, true);
}

}  // namespace bench
