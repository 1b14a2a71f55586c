/*
 * Drives the treasury window against a seeded server, so that a case opens it in one mode, filters
 * its list and fills its panel in a few calls. The environment is built once around a single
 * client, which supplies the connection, the server and the recorded messages. The seeded payments
 * are shared by the cases, so a case that changes them has to put them back. Within a case
 * deschide comes first, because the other window helpers act on the loaded window. Messages and
 * the validation date are reset before a case; the window, locks and refused rights are removed
 * after it.
 */
#pragma once
// What the tests of the treasury window run on: a fixture server with payments of each family,
// the popup double, and the window opened, filtered and filled as the user does.
#include "platform/components/fakes/fakefereastracautare.h"
#include "shell/editorajustari.h"
#include "shell/editordecontaridiverse.h"
#include "platform/components/listaalocari.h"
#include "shell/selectorcotatie.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/label.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/listgridcolumns.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/keycodes.h"
#include "platform/os/screen.h"
#include "shell/cautare.h"
#include "tests/shell/clienttestsupport.h"
#include "treasury/pic.h"

#include <QSqlQuery>

#include "platform/forms/forma.h"
#include "shell/ecrane.h"

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
namespace vbKey = platform::forms::vbKey;

class FixturaPic {
protected:
    void pregatesteMediul();
    void inainteDeCaz();
    void dupaCaz();
    void inchideMediul();
    static Pic &pic() { return platform::forms::instance<Pic>(); }
    Pic &deschide(int mod, QDate dataLucru = QDate(2009, 3, 10))
    {
        // A window left open is unloaded first, so that Load runs again from the start for the new
        // mode.
        if (pic().isLoaded())
            pic().Unload();
        aMdiAlba::instance().CeAsincron = 0;
        // The rate picker disables the main window while it is open, so a case that stopped
        // halfway could leave it disabled for the next one.
        aMdiAlba::instance().setEnabled(true);
        // The working year stays 2009 whatever the date passed in: a date of 5 January 2010
        // therefore falls in month 13, as the modes case expects.
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().DataLucru = dataLucru;
        ModulSubrutine::Context() = ContextDocument{};
        pic().setTipGrid(mod);
        pic().Load();
        return pic();
    }
    void filtreaza(const QString &denumire = {}, int luna = 0, const QString &de = {}, const QString &pina = {})
    {
        Pic &f = pic();
        (*f.txt)(0)->setText(denumire);
        (*f.cmb)(2)->setListIndex(luna);
        (*f.cmb)(0)->setText(de);
        (*f.cmb)(1)->setText(pina);
        f.cmdFiltreaza_Click();
        // The connection completes statements by hand, so without this call the list asked for by
        // the click would not have its rows yet.
        client_->legatura().deliverCompletions();
    }
    // Reads column n from row 1 to the last, as the grid counts rows from one. A hidden grid gives
    // an empty list, the same result as a shown grid without rows.
    QStringList coloana(int n)
    {
        QStringList out;
        Pic &f = pic();
        if (!f.gridVizibil())
            return out;
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            out << f.Grid->ValueAt(r, n).toString();
        return out;
    }
    // Makes the first row whose column n equals the value the current one. When nothing matches it
    // returns false and leaves the current row as it was.
    bool selecteaza(int n, const QString &valoare)
    {
        Pic &f = pic();
        for (int r = 1; r <= f.Grid->RowCount(); ++r)
            if (f.Grid->ValueAt(r, n).toString() == valoare) {
                f.Grid->setRow(r);
                return true;
            }
        return false;
    }
    // A panel filled as after the lookups' picks.
    void completeaza(Pic &f, const QString &tert = QStringLiteral("F1"))
    {
        f.cmdAction_Click(0);
        umple(f, tert, QStringLiteral("OP 1"));
    }
    // The panel's boxes, as the user fills them for one document.
    void umple(Pic &f, const QString &tert, const QString &numar)
    {
        (*f.dtaP)(0)->setValue(QDate(2009, 3, 5));
        (*f.txtPI)(0)->setText(numar);
        // Leaves a box in the state a lookup pick leaves it in: code in the tag, name in the text,
        // change flag down. The flag is lowered last so that setting the text cannot leave it
        // raised.
        const auto pune = [](platform::controls::TextBox *t, const QString &cod, const QString &text) {
            t->setTag(cod);
            t->setText(text);
            t->setDataChanged(false);
        };
        pune((*f.txtPI)(1), QStringLiteral("1"), QStringLiteral("Casieria"));
        pune((*f.txtPI)(2), tert, QStringLiteral("Furnizorul"));
        pune((*f.txtPI)(3), QStringLiteral("1"), QStringLiteral("Agentul"));
        (*f.txtXPI)(1)->setValoare(100);
        (*f.txtXPI)(2)->setValoare(100);
    }
    // A stored document's cash desk and agent, which the fixture's rows lack, as picked.
    static void puneCasaSiAgentul(Pic &f)
    {
        (*f.txtPI)(1)->setTag(QStringLiteral("1"));
        (*f.txtPI)(1)->setText(QStringLiteral("Casa"));
        (*f.txtPI)(3)->setTag(QStringLiteral("1"));
        (*f.txtPI)(3)->setText(QStringLiteral("Agent"));
        // Covers all four boxes, so a number the case has typed into box 0 beforehand also counts
        // as unchanged.
        for (int i = 0; i < 4; ++i)
            (*f.txtPI)(i)->setDataChanged(false);
    }
    void executa(const QString &sql, const QVariantList &v = {}) { client_->legatura().Execute(sql, v); }
    // Reads the first column of the first row as a number, so it serves for a plain value such as
    // EC as well as for COUNT(*).
    int numara(const QString &sql) { return client_->legatura().Execute(sql)->Fields(0).Value().toInt(); }
    // Sets the last validation day of the fixture's company for payments and receipts alike; a
    // null value removes both.
    void puneValidarea(const QVariant &data)
    {
        auto cat = client_->server().deschideCatalog();
        QSqlQuery q(cat->db());
        q.prepare(QStringLiteral("UPDATE Societati SET Plati = ?, Incasari = ? WHERE ID = ?"));
        q.addBindValue(data);
        q.addBindValue(data);
        q.addBindValue(client_->server().IdSocietate);
        QVERIFY(q.exec());
    }

    // Exists only between pregatesteMediul and inchideMediul; the SQL helpers use it unchecked.
    std::unique_ptr<clienttest::Client> client_;
};

inline void FixturaPic::pregatesteMediul()
{
    client_ = std::make_unique<clienttest::Client>();
    client_->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
    // A fixed screen width keeps the grid and column widths checked by the tests independent of
    // the machine's own screen.
    platform::os::ScreenMetrics m;
    m.widthTwips = 15360;
    platform::os::setScreenMetricsOverride(m);
    treasury::inregistreazaEcranele();
    FakeFereastraCautare::installInFactory();
    aMdiAlba::instance().show();
    QApplication::setActiveWindow(&aMdiAlba::instance());
    executa(QStringLiteral("INSERT INTO CapDocInt (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare TVA]) VALUES ('FA1', 59, 1, '2009-01-10', 'F1', 100, 19)"));
    executa(QStringLiteral("INSERT INTO CapDocIntE (Document, EC, Depozit, [Data Documentului], Furnizor, [Valoare Neta],"
                           " [Valoare Taxe], [Valoare TVA], [Tip Valuta], [Curs Valutar]) VALUES"
                           " ('FEC1', 77, 1, '2009-01-12', 'C1', 450, 0, 0, 'EUR', 4.5)"));
    const QString plata = QStringLiteral(
        "INSERT INTO CapPlati (Document, DocumentTert, DataDoc, EC, Valoare, DenumireTert, Tert, TipValuta, CursValutar,"
        " DataPreviziune, ValIni, ValutaIni, Validat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // The rows differ where the filters must tell them apart: P3 has no name, P4's name only ends
    // in AB, P5 lies in the next year, and P8 is dated before P2 although its key comes later.
    const struct {
        const char *cheie, *numar, *data;
        int ec;
        QVariant denumire;
        double valoare;
        const char *valuta;
        double curs;
        int validat;
    } randuri[] = {
        {"P1", "N1", "2009-03-02", 101, "AB", 100, "ROL", 1, 0},
        {"P2", "N2", "2009-03-12", 102, "ABC", 450, "EUR", 4.5, 0},
        {"P3", "N3", "2009-03-20", 103, QVariant(), 10, "ROL", 1, 0},
        {"P4", "N4", "2009-03-21", 104, "XAB", 10, "ROL", 1, 1},
        {"P5", "N5", "2010-01-10", 101, "AB", 10, "ROL", 1, 0},
        {"P6", "N6", "2009-03-03", 106, "AB", 10, "ROL", 1, 0},
        {"P7", "N7", "2009-03-04", 121, "AB", 10, "ROL", 1, 0},
        {"P8", "N8", "2009-03-05", 102, "AB", 450, "EUR", 4.5, 1},
    };
    // The initial value is the value divided by the rate: 450 at 4.5 is stored as 100 EUR, while a
    // ROL row keeps its amount.
    for (const auto &r : randuri)
        executa(plata, {r.cheie, r.numar, r.data, r.ec, r.valoare, r.denumire, QStringLiteral("F1"), r.valuta, r.curs,
                        r.data, r.valoare / r.curs, r.valuta, r.validat});
    executa(QStringLiteral("INSERT INTO [Curs Valutar] (Data, EUR) VALUES ('2009-01-05', 4.46)"));
}

inline void FixturaPic::inainteDeCaz()
{
    client_->mesaj().clear();
    puneValidarea(QVariant());
}

inline void FixturaPic::dupaCaz()
{
    // Qt Test runs the cleanup after a failed case too, so the window does not stay loaded for the
    // next one.
    if (pic().isLoaded())
        pic().Unload();
    executa(QStringLiteral("DELETE FROM Lockup"));
    executa(QStringLiteral("DELETE FROM Drepturi WHERE Permis = 0"));
}

inline void FixturaPic::inchideMediul()
{
    FakeFereastraCautare::uninstallFromFactory();
    platform::os::setScreenMetricsOverride(std::nullopt);
    client_.reset();
}
