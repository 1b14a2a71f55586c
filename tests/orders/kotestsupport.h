/*
 * Builds the environment once, resets it around each case and drives the order screen for test
 * classes that inherit this fixture. pregatesteMediul has to run first, because the database
 * connection and the message box are both reached through mediu_. inainteDeCaz and dupaCaz then
 * bracket a case: the database outlives it, so leftovers are removed by deleting rows and
 * unloading forms. To get a filled order, the session context is set, the screen is loaded from
 * it, a partner is chosen, and products and quantities are entered line by line through the fake
 * search window and the grid driver.
 */
#pragma once
// What the tests of the order screen run on: a fixture server with orders' rows, the delivery
// note's component standing in, and orders opened and filled as the user does.
#include "tests/orders/orderstestsupport.h"

#include "orders/numerotare.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniitarif.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "server/conexiune.h"
#include "server/demo.h"
#include "server/executie.h"
#include "tests/fixtures/fixtures.h"
#include "tests/fixtures/refuzserver.h"

#include <QScopeGuard>
#include <QtTest>

using platform::components::FakeFereastraCautare;
using platform::linegrids::GrilaLiniiBaza;
using platform::linegrids::LineGridDriver;
using orders::KO;
namespace vbKey = platform::forms::vbKey;

class FixturaKO {
protected:
    void pregatesteMediul();
    void inainteDeCaz();
    void dupaCaz();
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    KO &ecran() { return platform::forms::instance<KO>(); }
    // Gives the first column of the first row. With no row it gives an invalid QVariant, which
    // numar turns into 0, so through numar an empty result and a stored 0 look the same.
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int numar(const QString &sql, const QVariantList &v = {}) { return valoare(sql, v).toInt(); }
    KO &deschide(int ec);
    // A client or supplier order with a partner, in lines, with the given products and quantities.
    KO &comanda(int ec, const QList<QPair<QString, double>> &linii);
    // The partner, the currency and the lines of an order on the open screen.
    void completeaza(KO &e, int ec, const QList<QPair<QString, double>> &linii);
    void alegeProdus(KO &e, const QString &cod);
    // Compares the whole text, not a part of it, against the calls kept since dupaCaz last cleared
    // them.
    bool mesajAratat(const QString &text) const
    {
        for (const auto &c : mediu_->client->mesaj().calls())
            if (c.text == text)
                return true;
        return false;
    }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
    // A server made with a Romanian collation, for the numbering's cases there.
    std::unique_ptr<fixtures::ServerDeTest> serverRo_;
};

inline void FixturaKO::pregatesteMediul()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    orders::inregistreazaEcranele();
    orderstest::adaugaRanduri(legatura());
    platform::reports::ReportFactory::program().setCreator(QStringLiteral("RaportInsotire"), [] {
        return std::make_unique<orderstest::RaportInsotireDeTest>();
    });
}

inline void FixturaKO::inainteDeCaz()
{
    // With the table empty the next order saved is "COMANDA 0", the name under which cases look it
    // up afterwards.
    legatura().Execute(QStringLiteral("DELETE FROM CC"));
    // The ROL row stays. Other rates go, so that a case can insert EUR at 4 and another EUR at
    // 4.97 without meeting the earlier row.
    legatura().Execute(QStringLiteral("DELETE FROM LpVal WHERE Valuta <> 'ROL'"));
}

inline void FixturaKO::dupaCaz()
{
    // A failed check returns from its case at once and leaves the screen loaded; unloading here
    // keeps that state out of the next case.
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    aMdiAlba::instance().GridFiltru.reset();
    // A case may disable the main window, and a disabled window would take no input in the cases
    // after it.
    aMdiAlba::instance().setEnabled(true);
    mesaj().clear();
}

inline KO &FixturaKO::deschide(int ec)
{
    // The whole context is replaced, so no DocumentCurent from an earlier case remains, and
    // EcCurent is set before Load, which prepares the screen for that kind of order.
    ModulSubrutine::Context() = ContextDocument{};
    ModulSubrutine::Context().EcCurent = quint8(ec);
    KO &e = ecran();
    e.Load();
    return e;
}

inline void FixturaKO::alegeProdus(KO &e, const QString &cod)
{
    e.cautaProdusul(GrilaLiniiBaza::conditieProdus(QStringLiteral("[Cod Produs]"), cod));
    auto *popup = FakeFereastraCautare::last();
    // A failed QVERIFY leaves only this helper: the case is marked as failed, but its caller
    // carries on with the next statement.
    QVERIFY(popup);
    QVERIFY(popup->pickWhere(QStringLiteral("Cod Produs"), cod));
}

inline KO &FixturaKO::comanda(int ec, const QList<QPair<QString, double>> &linii)
{
    KO &e = deschide(ec);
    completeaza(e, ec, linii);
    return e;
}

inline void FixturaKO::completeaza(KO &e, int ec, const QList<QPair<QString, double>> &linii)
{
    // Any value other than 161 gets the supplier. With an empty list of lines only the header is
    // filled.
    if (ec == 161)
        e.aleTertul({QStringLiteral("1"), QStringLiteral("C100"), QStringLiteral("RO1"), QStringLiteral("Client Unu"),
                     QStringLiteral("5"), QStringLiteral("Mihai")});
    else
        e.aleTertul({QStringLiteral("1"), QStringLiteral("F1"), QStringLiteral("RO77"), QStringLiteral("Furnizor Unu"),
                     QStringLiteral("5"), QStringLiteral("Mihai")});
    // Return in the currency box leads on to the lines. The loop adds no line for its first
    // product, so it relies on one being there by now.
    platform::forms::sendKey((*e.cmb)(2), vbKey::Return);
    LineGridDriver d(*e.LiniiCo);
    for (int i = 0; i < linii.size(); ++i) {
        // The product comes before the quantity because a pick enters the line with quantity 0.
        // Grid rows count from 1, so product i stands on row i + 1.
        alegeProdus(e, linii[i].first);
        d.setQuantity(i + 1, linii[i].second);
        // Adds an empty row only if another product follows and the grid has not made one itself.
        // With two products and one row, i = 0 finds 1 < 2 and adds row 2; i = 1 is the last and
        // adds none.
        if (i + 1 < linii.size() && e.LiniiCo->Linii()->NumarElemente() < i + 2)
            e.LiniiCo->PuneLinie(QString(), QString(), 0, true, 0, false);
        e.LiniiCo->mergiLa(i + 2, 0);
    }
}
