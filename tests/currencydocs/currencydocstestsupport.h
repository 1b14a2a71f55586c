/*
 * Builds the running program around the currency editor for a test executable and drives it up to
 * a started document. MediuValuta seeds the database, then opens the editor for a class and fills
 * its header, while FixturaValuta holds one such environment for a whole run and adds a record of
 * print calls. The session, the document context and the form instances are global to the process,
 * so the cases share them. pregatesteMediul must run first and inchideMediul last, with
 * inainteDeCaz and dupaCaz around each case. Rows that a case inserts stay in the database for the
 * cases after it.
 */
#pragma once
// The currency editor on a fixture server (company-year 2009, working date 15 March 2009): the
// main window's connection, a recording message box, the popup double, both trade editors
// registered with their lookup branches (the currency one's branches must win in front of it),
// the receipt-note screen, and the rates of EUR (largest stored 4.6) and USD (none stored).
#include "currencydocs/ecrane.h"
#include "currencydocs/furnizoriefacturi.h"
#include "platform/components/listaalocari.h"
#include "platform/controls/checkbox.h"
#include "platform/linegrids/grilavamala.h"
#include "shell/tiparire.h"
#include "tests/tradedocs/tradedocstestsupport.h"
#include "tradedocs/nir.h"
#include "tradedocs/nir_ecran.h"
#include "tests/fixtures/refuzserver.h"
#include "tests/fixtures/starecontroale.h"
#include "browser/adocgrid.h"
#include "platform/forms/msgbox.h"
#include "platform/db/fakes/faultinjection.h"
#include "platform/os/eroare.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/controls/line.h"
#include "platform/forms/controlarray.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "shell/cautare.h"
#include "shell/documentlock.h"
#include <QApplication>
#include <QLocale>
#include <QProcess>
#include <QScopeGuard>
#include <cstdio>

namespace currencytest {

using namespace tradedocstest;

// Owns the fixture server's client, while the forms it opens are process-wide instances reached
// through platform::forms::instance. The destructor therefore has to unload them itself.
class MediuValuta {
public:
    MediuValuta()
    {
        // The fixed screen size is set before the client exists, so layouts do not depend on the
        // machine running the tests. At 15 twips to the pixel, 15360 by 11520 is 1024 by 768.
        platform::os::ScreenMetrics m;
        m.widthTwips = 15360;
        m.heightTwips = 11520;
        platform::os::setScreenMetricsOverride(m);
        client = std::make_unique<clienttest::Client>();
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
        ModulSubrutine::Sesiune().NumeCalculator = QStringLiteral("PC1");
        tradedocs::inregistreazaEcranele();
        tradedocs::inregistreazaNIR();
        currencydocs::inregistreazaEcranele();
        FakeFereastraCautare::installInFactory();
        adaugaRanduri(client->legatura());
        // EUR gets two rates, so a limit taken from 4.6 shows that the largest is used, while USD
        // is NULL in both rows and has no rate to compare with. The product types cover kinds 1,
        // 2, 6, 7 and 8 with one product each.
        for (const char *sql : {
                 "INSERT INTO [Curs Valutar] (Data, Sursa, EUR, USD) VALUES ('2009-03-01', 'BNR', 4.2, NULL),"
                 " ('2009-03-02', 'BNR', 4.6, NULL)",
                 "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('NEST', 2), ('MFIX', 7), ('DRV', 8), ('MNIR', 1),"
                 " ('ALTE', 6)",
                 "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Tip Produs], [Subgrupa Produs], TVA,"
                 " [Pret Vanzare], Inactiv, [Cod Vamal]) VALUES ('V1', 'Motor', 'MAT', 'SG1', 19, 0, 0, '8407'),"
                 " ('V2', 'Piston', 'MAT', 'SG1', 19, 0, 0, '8407'), ('N2', 'Ambalaj', 'NEST', 'SG1', 19, 0, 0, ''),"
                 " ('F7', 'Strung', 'MFIX', 'SG1', 19, 0, 0, ''), ('D8', 'Dravik', 'DRV', 'SG1', 19, 0, 0, ''),"
                 " ('M1', 'Surub', 'MNIR', 'SG1', 19, 0, 0, ''), ('A6', 'Chirie', 'ALTE', 'SG1', 19, 0, 0, '')",
             })
            executa(QString::fromLatin1(sql));
        platform::forms::showActive(&aMdiAlba::instance());
    }
    ~MediuValuta()
    {
        // Both forms go while the client is still there, because unloading after client.reset()
        // would leave them without the connection they were loaded on.
        if (editor().isLoaded())
            editor().Unload();
        if (platform::forms::instance<NIR>().isLoaded())
            platform::forms::instance<NIR>().Unload();
        client.reset();
    }

    static FurnizoriEFacturi &editor() { return platform::forms::instance<FurnizoriEFacturi>(); }
    platform::db::Legatura &legatura() { return client->legatura(); }
    platform::components::FakeCutieMesaj &mesaj() { return client->mesaj(); }
    // Gives an empty text when no box was shown, so comparing with "" checks for silence.
    QString ultimulMesaj() { return mesaj().calls().isEmpty() ? QString() : mesaj().last().text; }
    void executa(const QString &sql, const QVariantList &v = {}) { legatura().Execute(sql, v); }
    // Reads the first column of the first row. No row gives an invalid QVariant.
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }

    // The editor loaded for class `ec` as the browser loads it.
    FurnizoriEFacturi &deschide(int ec)
    {
        FurnizoriEFacturi &f = editor();
        if (f.isLoaded())
            f.Unload();
        aMdiAlba::instance().setEnabled(true);
        // The context is replaced after Unload, because unloading writes EcCurent itself (a 78
        // leaves 77 behind). The class must be in place before Load, which builds the screen from
        // it.
        ModulSubrutine::Context() = ContextDocument{};
        ModulSubrutine::Context().EcCurent = quint8(ec);
        f.Load();
        return f;
    }

    // A new document with its header filled and numbered by Start (a supplier's number, set or
    // typed key by key, or a client series "VE" 1..100, A4).
    FurnizoriEFacturi &document(int ec, const QString &numar, double curs = 4, bool tastat = false)
    {
        // deschide comes first because it replaces the whole context, and anything put there
        // earlier would be lost. The partner and agent are set straight into the boxes, so no
        // lookup window opens.
        FurnizoriEFacturi &f = deschide(ec);
        ContextDocument &c = ModulSubrutine::Context();
        const bool client = currencydocs::clasaClientValuta(ec);
        f.txtTert->setText(client ? QStringLiteral("C1") : QStringLiteral("F1"));
        f.txtClient->setCaption(client ? QStringLiteral("Alfa SRL") : QStringLiteral("Beta SA"));
        f.txtAgent->setTag(QStringLiteral("5"));
        f.txtAgent->setText(QStringLiteral("Mihai"));
        f.cmbValuta->setText(QStringLiteral("EUR"));
        f.txtX->setValoare(curs);
        c.DepozitCurent = 1;
        c.DataDocCurent = QDate(2009, 3, 15);
        c.DataPlatiiCurenta = QDate(2009, 3, 30);
        f.lblDataDocument->setCaption(QStringLiteral("15/03/2009"));
        // A client class takes its number from the series, so numar and tastat have no effect on
        // it.
        if (client) {
            f.SerieAleasa(1, QStringLiteral("A4"));
        } else {
            // setText puts the number in as it stands, blanks included. Key by key it passes
            // through the box's own key handling, which drops some characters, so the two ways can
            // end in different numbers.
            f.txtDocument->setText(tastat ? QString() : numar);
            if (tastat)
                QTest::keyClicks(f.txtDocument, numar);
            apasa([&](int &k, int s) { f.txtDocument_KeyDown(k, s); }, vbKey::Return);
        }
        return f;
    }

    void inainte()
    {
        // Answer 0 is neither Yes (6) nor No (7), so a case that needs one of them must set it.
        mesaj().clear();
        mesaj().setDefaultAnswer(0);
        aMdiAlba::instance().setEnabled(true);
    }
    void dupa()
    {
        // The editor itself stays loaded here and is unloaded by the next deschide. Lockup is
        // emptied so that rows left by a started document do not meet the next case.
        aMdiAlba &principala = aMdiAlba::instance();
        if (principala.GridFiltru) {
            principala.GridFiltru->Inchide();
            principala.GridFiltru.reset();
        }
        if (platform::forms::instance<NIR>().isLoaded())
            platform::forms::instance<NIR>().Unload();
        principala.setEnabled(true);
        executa(QStringLiteral("DELETE FROM Lockup"));
    }

    std::unique_ptr<clienttest::Client> client;
};

// What each test of the currency editor runs on: the environment, made once per executable and
// made ready before each case, and the invoices sent to print, recorded.
class FixturaValuta {
protected:
    void pregatesteMediul()
    {
        // The print command is registered once the environment stands. Its handler only stores the
        // arguments and returns an empty value, and it holds this fixture's address, so the
        // fixture must outlive any printing.
        m = std::make_unique<MediuValuta>();
        shell::inregistreazaTiparire(shell::IdTiparire::FurnizoriEFacturi_PrinteazaFactura, [this](const QVariantList &a) {
            tiparite << a;
            return QVariant();
        });
    }
    void inchideMediul() { m.reset(); }
    void inainteDeCaz()
    {
        m->inainte();
        tiparite.clear();
    }
    void dupaCaz() { m->dupa(); }

    std::unique_ptr<MediuValuta> m;
    // One entry per print call, holding that call's arguments, emptied before each case.
    QList<QVariantList> tiparite;
};

}  // namespace currencytest
