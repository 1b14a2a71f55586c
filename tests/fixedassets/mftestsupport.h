/*
 * Builds the world a fixed-asset test runs in and puts it back between cases. A test class
 * inherits the fixture, prepares the environment once, and after each case runs the cleanup, which
 * closes forms and resets shell state but keeps the same server connection. Cases therefore share
 * one database: the seeded rows stay, and only a fixed list of asset codes is deleted. A case
 * reaches the card either by filling a new asset or by opening a stored one from the list.
 */
#pragma once
// What the tests of the fixed-asset card run on: a fixture server with two stored assets and their
// plans, and the card filled as a new asset that passes every check.
#include "tests/masterdata/masterdatatestsupport.h"
#include "tests/fixtures/focuscamp.h"

#include "fixedassets/ecrane.h"
#include "fixedassets/mf.h"
#include "fixedassets/planamortizare.h"
#include "accounting/editorplangeneral.h"
#include "shell/editorsetari.h"
#include "platform/controls/afisajsuma.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/checkbox.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "server/demo.h"
#include "tests/fixtures/servergol.h"

#include <QAbstractItemDelegate>
#include <QLineEdit>
#include <QTableView>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::controls::ListGrid;
using platform::controls::ListGridDriver;
namespace vbKey = platform::forms::vbKey;
namespace Mod = masterdata::Mod;

namespace mftest {

// A new asset that passes every check: linear 12000 over 60 months from 15 March 2005, its
// lookup boxes filled as picks leave them.
inline void umpleValid(MF &c, const QString &cod)
{
    // The card must already be loaded, because the combo boxes below pick their first entry by
    // index. Nothing is saved here, so a case can spoil one field and then try to save.
    c.txtCodProdus->setText(cod);
    (*c.txt)(0)->setText(QStringLiteral("Masina noua"));
    (*c.cmb)(0)->setListIndex(0);
    (*c.cmb)(1)->setListIndex(0);
    (*c.Data)(0)->setValue(QDate(2005, 3, 15));
    (*c.Data)(1)->setValue(QDate(2005, 3, 15));
    (*c.txtX)(0)->setValoare(12000);
    (*c.txtX)(1)->setValoare(12000);
    (*c.txtX)(2)->setValoare(60);
    (*c.txtX)(3)->setValoare(0);
    // The four nulls pad the table so that an index in it is also the index of the text box. The
    // codes match the group, section and accounts that pregatesteMediul stores.
    const char *valori[] = {nullptr, nullptr, nullptr, nullptr, "G5", "2131", "2813", "6811", "105", "S1"};
    for (int i = 4; i <= 9; ++i) {
        (*c.txt)(i)->setText(QString::fromLatin1(valori[i]));
        (*c.txt)(i)->setDataChanged(false);
    }
}

}  // namespace mftest

using mftest::umpleValid;

class FixturaMF {
protected:
    // Must run before any other member, since mesaj() and legatura() reach through mediu_, which
    // is null until then.
    void pregatesteMediul();
    void dupaCaz();
    QWidget *focus() const { return QApplication::focusWidget(); }
    platform::components::FakeCutieMesaj &mesaj() { return mediu_->client->mesaj(); }
    platform::db::Legatura &legatura() { return mediu_->client->legatura(); }
    MF &card() { return platform::forms::instance<MF>(); }
    // Returns the shared form instance, loaded and filled but not saved.
    MF &cardValid(const QString &cod);
    // The fixed-asset list filtered with blank boxes, and the row `rand` opened with Enter.
    void deschideRand(int rand);
    // The query must return at least one row, as a COUNT does, because the first field is read
    // without a check. A null there reads as 0.
    int numar(const QString &sql, const QVariantList &v = {})
    {
        return legatura().Execute(sql, v)->Fields(0).Value().toInt();
    }

    std::unique_ptr<masterdatatest::Mediu> mediu_;
};

inline void FixturaMF::pregatesteMediul()
{
    mediu_ = std::make_unique<masterdatatest::Mediu>();
    fixedassets::inregistreazaEcranele();
    auto &l = legatura();
    l.Execute(QStringLiteral("INSERT INTO mf_Grupe (Cod, Descriere, Amortizare) VALUES ('G5', 'Utilaje', 5)"));
    l.Execute(QStringLiteral("INSERT INTO mf_SECTII (Sectie, Descriere) VALUES ('S1', 'Sectia 1'), ('S2', 'Sectia 2')"));
    l.Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, SubGrupa) VALUES"
                             " ('411', 'Clienti', '', '41'), ('2131', 'Echipamente', '', '41'), ('2813', 'Amortizare', '', '41'),"
                             " ('6811', 'Cheltuieli', '', '41'), ('105', 'Rezerve', '', '41')"));
    // The ten question marks are filled in order: code, description, type, Ani, the two dates, VA,
    // VI, state and LastClose. Ani takes 12, the same figure given to CalculeazaPlan, so 1200 / 12
    // gives 100 a month.
    const QString insert = QStringLiteral(
        "INSERT INTO mf_Coduri (Cod, NrInventar, Descriere, TipMF, Grupa, Ani, DataInt, DataA, VA, VI, Invoice, Furnizor,"
        " TipAmo, Stare, Sectie, ContA, ContAm, ContC, ContR, Functionare, LastClose)"
        " VALUES (?, 'I', ?, ?, 'G5', ?, ?, ?, ?, ?, 'F1', 'Furn', 'Liniara', ?, 'S1', '2131', '2813', '6811', '105', 0, ?)");
    // A1: plan of 2009 at 100 a month, May 2009 closed. A2: written off, plan all in 2008.
    l.Execute(insert, {QStringLiteral("A1"), QStringLiteral("Strung"), QStringLiteral("Mijloc Fix"), 12, "2008-12-15",
                       "2008-12-15", 1200, 1200, QStringLiteral("In curs de amortizare"), "2009-05-31"});
    // The empty QVariant stores a null LastClose, so A2 has no closed month, unlike A1.
    l.Execute(insert, {QStringLiteral("A2"), QStringLiteral("Freza"), QStringLiteral("Mijloc Fix"), 12, "2007-12-15",
                       "2007-12-15", 1200, 1200, QStringLiteral("Amortizat integral"), QVariant()});
    fixedassets::ScriePlan(l, QStringLiteral("A1"), fixedassets::CalculeazaPlan(0, 1200, 12, 0, QDate(2008, 12, 15)));
    fixedassets::ScriePlan(l, QStringLiteral("A2"), fixedassets::CalculeazaPlan(0, 1200, 12, 0, QDate(2007, 12, 15)));
    // The revaluation is dated inside May 2009, the month A1 has closed.
    l.Execute(QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES ('A1', '2009-05-10', 1.1, 10)"));
    // Each case starts as every case after the first does, with the answer cleanup() leaves.
    mesaj().setDefaultAnswer(CutieMesaj::Da);
}

inline void FixturaMF::dupaCaz()
{
    // Set before the forms unload, so that a question asked on the way out gets Da and not
    // whatever answer the case chose.
    mesaj().setDefaultAnswer(CutieMesaj::Da);
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    // The list is read afresh for forms that are still loaded after the first pass.
    for (platform::forms::Forma *f : platform::forms::Forma::loadedForms())
        f->Unload();
    // Completions still pending are delivered here, before the shell state is reset, so they don't
    // arrive during the next case.
    legatura().deliverCompletions();
    aMdiAlba::instance().CeAsincron = 0;
    aMdiAlba::instance().GridFiltru.reset();
    aMdiAlba::instance().objParametraj.reset();
    aMdiAlba::instance().Contite.reset();
    aMdiAlba::instance().setEnabled(true);
    // Comes after the unloading, so messages raised by it are dropped too.
    mesaj().clear();
    // A case that saves an asset under a code outside this list must delete it itself. Changes to
    // A1 and A2 aren't undone either.
    legatura().Execute(QStringLiteral("DELETE FROM mf_Coduri WHERE Cod IN ('V1', 'N1', 'N2', 'OI1', 'C1')"));
}

inline MF &FixturaMF::cardValid(const QString &cod)
{
    MF &c = card();
    c.Load();
    // The card is switched to a new asset before the fields are filled, so the values go into that
    // new entry.
    c.AdaugaProdus();
    umpleValid(c, cod);
    return c;
}

inline void FixturaMF::deschideRand(int rand)
{
    shell::DeschideEcran(QStringLiteral("aaGrid"), {{QStringLiteral("TipGrid"), 7}});
    auto &g = platform::forms::instance<aaGrid>();
    g.cmdFiltreaza_Click();
    // The filter's rows arrive through a completion, so it has to be delivered before a row can be
    // selected.
    legatura().deliverCompletions();
    g.Grid->setRow(rand);
    ListGridDriver(*g.Grid).key(vbKey::Return);
}
