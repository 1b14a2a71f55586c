// The Ok button: the filters become one statement with bound values, opened asynchronously
// behind the wait frame; Filtreaza binds the rows and lays the columns out for the mode.
#include "treasury/pic.h"
#include "treasury/coloane.h"
#include "treasury/interogare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridmodel.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/modulsubrutine.h"

#include <QTableView>
#include <QTimer>

void Pic::cmdFiltreaza_Click()
{
    try {
        treasury::Filtre f;
        f.tipGrid = tipGrid_;
        f.anLucru = ModulSubrutine::Sesiune().AnLucru;
        f.ziDeLa = (*cmb)(0)->Text();
        f.ziPinaLa = (*cmb)(1)->Text();
        f.luna = (*cmb)(2)->ListIndex();
        f.denumire = (*txt)(0)->Text();
        f.numar = (*txt)(1)->Text();
        f.instrument = (*cmb)(3)->Text();
        const treasury::Interogare q = treasury::interogareLista(f);
        if (q.sql.isEmpty())
            return;
        lista_.Deschide(q.sql, q.valori, [this] {
            cmdCAncelrs->setTag(QStringLiteral("rssql"));
            frmAsteapta->show();
            DezactiveazaComenzile();
            cmdCAncelrs->SetFocus();
            frmAsteapta->repaint();
        });
    } catch (const platform::Eroare &) {
        ActiveazaComenzile();
        ModulSubrutine::objMesaj().Arata(QStringLiteral("Reincercati serverul este ocupat"), 48, 0, QString(), 0, 0);
        Grid->hide();
        (*cmb)(0)->SetFocus();
    }
}

void Pic::cmdCAncelrs_Click()
{
    if (lista_.Anuleaza(cmdCAncelrs->Tag()))
        ActiveazaComenzile();
}

void Pic::Filtreaza()
{
    if (!isLoaded())
        return;
    const auto rs = lista_.recordset();
    if (rs->State() == platform::db::adStateClosed) {
        frmAsteapta->hide();
        Grid->hide();
        ActiveazaComenzile();
        return;
    }
    if (!lista_.AreRanduri()) {
        frmAsteapta->hide();
        Grid->hide();
        ActiveazaComenzile();
        (*txt)(0)->SetFocus();
        return;
    }
    // The previous list is freed after the new one shows, not before.
    if (auto *model = dynamic_cast<platform::controls::ListGridModel *>(Grid->view()->model()))
        if (auto vechi = model->store())
            QTimer::singleShot(0, this, [vechi] {});
    Grid->clearColumns();
    if (!Grid->isVisibleTo(host()))
        Grid->show();
    Grid->setDataSource(rs);
    rs->setActiveConnection(nullptr);
    treasury::aplicaColoanele(*Grid, tipGrid_);
    ActiveazaComenzile();
    Grid->SetFocus();
}
