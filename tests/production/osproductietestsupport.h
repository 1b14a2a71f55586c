/*
 * Gives each case its own copy of one model database and drives the production screen over it. The
 * environment and the model are made once, then before each case the model is copied and the main
 * window's connection is replaced by one to that copy. The query helpers and the sheet builder go
 * through this connection, so they see the same data as the main window and must run after the
 * per-case setup. After a case the loaded forms are unloaded, and the closing step reconnects to
 * the environment's own server directory.
 */
#pragma once
// What the tests of the production screen run on: each case on a fresh copy of the demo server,
// the screen's popup rows, and notes and sheets started as a user starts them.
#include "tests/masterdata/masterdatatestsupport.h"

#include "platform/components/componentfactory.h"
#include "production/editoareproductie.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"
#include "accounting/editorlucrubucata.h"
#include "menu/executorproceduri.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "production/osproductie.h"
#include "production/productie_comun.h"
#include "server/demo.h"
#include "tests/fixtures/servergol.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <functional>
#include <memory>
#include <vector>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::linegrids::ColectieRanduri;
using platform::linegrids::LineGridDriver;
using production::OsProductie;
namespace vbKey = platform::forms::vbKey;

// Meant to be inherited, since every member is protected. The data members are destroyed in
// reverse order of declaration: the case's copy first, then the model, then the environment, so
// their order matters.
class FixturaOsProductie {
protected:
    void pregatesteMediul();
    void inainteDeCaz();
    void dupaCaz();
    void inchideMediul();
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    OsProductie &ecran() { return platform::forms::instance<OsProductie>(); }
    // Returns the first column of the first row, or an invalid QVariant when there are no rows. A
    // numeric conversion of that invalid value gives 0.
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    // A code with no row also reads as 0, so this result alone can't tell a missing product from
    // one with zero stock.
    double stoc(const QString &cod) { return valoare(QStringLiteral("SELECT Stoc FROM [1] WHERE COD = ?"), {cod}).toDouble(); }
    // The rows of the popup's last statement, first column only.
    QStringList randuriCautare();
    // Emits the control's signal directly, so the handlers run without keyboard focus or a real Qt
    // key event.
    void tasta(platform::controls::TextBox *t, int k, int shift = 0) { Q_EMIT t->KeyDown(k, shift); }
    OsProductie &deschide(bool fisa);
    // A note of `produs` for `cantitate` started on depot 1.
    OsProductie &pornesteNota(const QString &produs, double cantitate);
    void fisaDeTest(const QString &cod, double cantitate, const QList<QStringList> &linii);

    std::unique_ptr<masterdatatest::Mediu> mediu_;
    fixtures::ServerGol model_;   // the demo, as made
    std::unique_ptr<fixtures::ServerGol> demo_;   // the case's copy of it
};

inline void FixturaOsProductie::pregatesteMediul()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    production::inregistreazaEcranele();
    // The year must agree with the DEMO_2009 catalog opened before each case.
    server::createDemo(model_.nume(), 2009);
}

inline void FixturaOsProductie::inchideMediul()
{
    clienttest::conecteaza(mediu_->client->server().dir(), QStringLiteral("PC1"));
}

inline void FixturaOsProductie::inainteDeCaz()
{
    // Every case on a fresh copy of the demo server (a folder, or a PostgreSQL database).
    aMdiAlba::instance().elibereazaLegatura();
    // The previous copy is destroyed only once the new one is built. The main window's connection
    // is released above so that it no longer holds the old copy by then.
    demo_ = std::make_unique<fixtures::ServerGol>(fixtures::ServerGol::CopieDupa{model_});
    auto demo = std::make_unique<platform::db::Legatura>();
    demo->Open(QStringLiteral("Data Source=%1;Initial Catalog=DEMO_2009").arg(demo_->nume()));
    demo->setAsyncMode(platform::db::AsyncMode::Manual);
    aMdiAlba::instance().setLegatura(std::move(demo));
}

inline void FixturaOsProductie::dupaCaz()
{
    // The forms unload while the case's connection is still in place, as it is released only when
    // the next case is set up.
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    aMdiAlba::instance().GridFiltru.reset();
    // A case may end with a popup still open, so the window is enabled again for the next one.
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
}

inline QStringList FixturaOsProductie::randuriCautare()
{
    auto *p = FakeFereastraCautare::last();
    // No popup and a popup without rows both give an empty list.
    if (!p || p->openings().isEmpty())
        return {};
    const auto &d = p->openings().last();
    // The recorded statement runs again with its recorded values, so the rows show the data as it
    // is now, not as it was when the popup opened.
    auto rs = legatura().Execute(d.sql, d.valori);
    QStringList r;
    for (; !rs->Eof(); rs->MoveNext())
        r << rs->Fields(0).Value().toString();
    // The popup is let go, as a pick or an Escape would.
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().setEnabled(true);
    return r;
}

inline OsProductie &FixturaOsProductie::deschide(bool fisa)
{
    // The context starts blank so that nothing from an earlier document carries over. It and the
    // sheet flag are both set before Load.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = 90;
    OsProductie &e = ecran();
    e.setFisaTEhnologica(fisa);
    e.Load();
    return e;
}

inline OsProductie &FixturaOsProductie::pornesteNota(const QString &produs, double cantitate)
{
    OsProductie &e = deschide(false);
    // The picked row is depot, code and name; the product's code stands in for its name too.
    e.aleProdusul({QStringLiteral("1"), produs, produs});
    e.Data->setValue(QDate(2009, 3, 16));
    // The quantity is put in its box first, as IntroduCantitatea is called without arguments.
    e.txtX->setValoare(cantitate);
    e.IntroduCantitatea();
    return e;
}

inline void FixturaOsProductie::fisaDeTest(const QString &cod, double cantitate, const QList<QStringList> &linii)
{
    // The code doubles as the name, and the lines below are tied to this row by carrying the same
    // code in CodP.
    legatura().Execute(QStringLiteral("INSERT INTO pFT (Cod, Denumire, Cantitate, Pret, Dep) VALUES (?, ?, ?, 0, 1)"),
                       {cod, cod, cantitate});
    int crt = 0;
    // Each entry is given as type, code, quantity, price, though the type is bound last. Lines are
    // numbered from 1: a first entry of {"A", "X", "1.5", "4"} is stored as Crt 1, code and name
    // X, quantity 1.5, price 4, type A. A missing or non-numeric quantity or price becomes 0.
    for (const QStringList &l : linii)
        legatura().Execute(QStringLiteral("INSERT INTO pLFT (CodP, Crt, Cod, Denumire, Cantitate, Pret, Faza, Tip)"
                                          " VALUES (?, ?, ?, ?, ?, ?, 0, ?)"),
                           {cod, ++crt, l.value(1), l.value(1), l.value(2).toDouble(), l.value(3).toDouble(), l.value(0)});
}
