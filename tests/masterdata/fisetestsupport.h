/*
 * Gives test classes a shared base that builds the environment, drives the list screens and clears
 * up between cases. pregatesteMediul must run first, because the message box and the connection
 * are reached through the environment it creates. The forms and the main window are shared
 * instances that outlive a case, so dupaCaz has to put them back before the next one.
 */
#pragma once
// What the tests of the master-data cards run on: the fixture server, an editor standing in that
// asks for a new supplier from its partner lookup, and a list's row opened with Enter.
#include "masterdatatestsupport.h"

#include "masterdata/agenti.h"
#include "masterdata/stocuridetaliu.h"
#include "masterdata/terti.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"

#include "shell/asteptareblocare.h"
#include "shell/contracte.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QTimer>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::controls::ListGridDriver;
namespace vbKey = platform::forms::vbKey;

namespace fisetest {

// An editor that asks for a new supplier from its partner lookup.
class Facturi : public platform::forms::Forma, public shell::RevenireDinFisa {
public:
    Facturi() : Forma(QStringLiteral("Facturi")) {}
    QPointer<platform::controls::TextBox> txtTert;
    bool revineDinFisa(shell::FelFisa fel) const override { return fel == shell::FelFisa::Tert; }
    QWidget *campDupaFisa(shell::FelFisa) const override { return txtTert; }

protected:
    void createControls(QWidget *host) override
    {
        txtTert = new platform::controls::TextBox(host);
        txtTert->setObjectName(QStringLiteral("txtTert"));
        // A second field, so the focus has somewhere else to be than txtTert and its return there
        // can be observed.
        new platform::controls::TextBox(host);
    }
};

}  // namespace fisetest

using fisetest::Facturi;

class FixturaFise {
protected:
    void pregatesteMediul();
    void dupaCaz();
    QWidget *focus() const { return QApplication::focusWidget(); }
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    // The list of `tip` filtered with blank boxes, and the row `rand` opened with Enter.
    void deschideRand(int tip, int rand);
    void pick(const QString &lista, const QStringList &celule)
    {
        aMdiAlba::instance().GridFiltru_ApasaGrid(lista, celule.join(QLatin1Char(';')), celule);
    }

    // Null until pregatesteMediul runs, so mesaj() and legatura() may not be called before it.
    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

inline void FixturaFise::pregatesteMediul()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    shell::inregistreazaEcran(QStringLiteral("Facturi"),
                              []() -> platform::forms::Forma & { return platform::forms::instance<Facturi>(); });
}

inline void FixturaFise::dupaCaz()
{
    // Set before the unloading, so a question a form asks while closing is answered with yes.
    mesaj().setDefaultAnswer(CutieMesaj::Da);
    // The second pass reaches forms still loaded after the first, including any that were loaded
    // while it ran.
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    // The connection is in manual asynchronous mode, so completions left waiting are delivered
    // here and do not surface in the next case.
    legatura().deliverCompletions();
    aMdiAlba::instance().CeAsincron = 0;
    aMdiAlba::instance().setEnabled(true);
    // Comes last, to drop messages raised by the unloading and the late completions as well.
    mesaj().clear();
}

inline void FixturaFise::deschideRand(int tip, int rand)
{
    shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), tip}});
    auto &g = platform::forms::instance<aaGrid>();
    g.cmdFiltreaza_Click();
    // The filter's results arrive only with this call, so it must come before a row is selected.
    legatura().deliverCompletions();
    g.Grid->setRow(rand);
    ListGridDriver(*g.Grid).key(vbKey::Return);
}
