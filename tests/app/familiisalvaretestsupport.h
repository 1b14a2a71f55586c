#pragma once
// The test of one document of each family saved on the demo company: the demo server and the
// program's screens, the login, and the steps a user takes in the menu, the lists and the editors.
#include "accounting/zinregistrari.h"
#include "accounting/znoteconta.h"
#include "app/ecraneprogram.h"
#include "browser/adocgrid.h"
#include "currencydocs/furnizoriefacturi.h"
#include "fixedassets/mf.h"
#include "masterdata/aagrid.h"
#include "menu/frmbackground.h"
#include "orders/ko.h"
#include "payroll/sal_grid.h"
#include "payroll/sal_pers.h"
#include "platform/components/fakes/fakecutiemesaj.h"
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/controls/casetasuma.h"
#include "platform/controls/combobox.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/fakes/listgriddriver.h"
#include "platform/controls/flexgrid.h"
#include "platform/controls/frame.h"
#include "platform/controls/listgrid.h"
#include "platform/controls/monthview.h"
#include "platform/controls/textbox.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/forms/fakes/fakemsgbox.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/forms/fakes/testmain.h"
#include "platform/forms/keycodes.h"
#include "platform/linegrids/colectieranduri.h"
#include "platform/linegrids/fakes/linegriddriver.h"
#include "platform/linegrids/grilaliniicomanda.h"
#include "platform/linegrids/grilaliniifactura.h"
#include "platform/linegrids/grilaliniiinregistrari.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/linegrids/grilaliniinumarare.h"
#include "platform/linegrids/grilaliniireteta.h"
#include "platform/linegrids/grilaliniireceptie.h"
#include "platform/os/eroare.h"
#include "platform/os/fakes/fakeos.h"
#include "platform/reports/fakes/recordingreportfactory.h"
#include "production/osproductie.h"
#include "server/blocare.h"
#include "server/demo.h"
#include "shell/amdialba.h"
#include "shell/asteptareblocare.h"
#include "shell/contracte.h"
#include "shell/ecrane.h"
#include "shell/modulsubrutine.h"
#include "shell/ufrmlogin.h"
#include "stock/osbonconsum.h"
#include "stock/osinventar.h"
#include "tests/app/ecranetestsupport.h"
#include "tests/fixtures/servergol.h"
#include "tests/fixtures/sondaprabusire.h"
#include "tradedocs/facturi.h"
#include "tradedocs/nir.h"
#include "treasury/pic.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <functional>

using platform::components::CutieMesaj;
using platform::components::FakeFereastraCautare;
using platform::forms::Forma;
using platform::forms::instance;
using platform::linegrids::LineGridDriver;
namespace Mod = masterdata::Mod;
namespace vbKey = platform::forms::vbKey;

namespace {

constexpr int An = 2009;

// Picks from the newest lookup, or fails with what the lookup shows.
#define ALEGE(coloana, valoare)                                                                    \
    do {                                                                                           \
        const QString nealeasa = alege(coloana, valoare);                                          \
        QVERIFY2(nealeasa.isEmpty(), qPrintable(nealeasa));                                        \
    } while (false)

}  // namespace

class TestFamiliiSalvare : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<fixtures::ServerGol> server_;
    server::DemoCreat demo_;
    QTemporaryDir program_;
    platform::components::FakeCutieMesaj *mesaj_ = nullptr;
    std::unique_ptr<platform::forms::FakeMsgBox> msgBox_;
    std::unique_ptr<platform::os::FakeOs> os_;

    platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
    QVariant valoare(const QString &sql, const QVariantList &v = {})
    {
        auto rs = legatura().Execute(sql, v);
        return rs->Eof() ? QVariant() : rs->Fields(0).Value();
    }
    int numar(const QString &sql, const QVariantList &v = {}) { return valoare(sql, v).toInt(); }
    double stoc(int depozit, const QString &cod)
    {
        return valoare(QStringLiteral("SELECT Stoc FROM [%1] WHERE COD = ?").arg(depozit), {cod}).toDouble();
    }
    // Depot 1's live stock, product by product.
    QMap<QString, double> stocuri()
    {
        QMap<QString, double> m;
        for (auto rs = legatura().Execute(QStringLiteral("SELECT COD, Stoc FROM [1]")); !rs->Eof(); rs->MoveNext())
            m.insert(rs->Fields(0).Value().toString(), rs->Fields(1).Value().toDouble());
        return m;
    }
    int blocari(const QString &document)
    {
        return numar(QStringLiteral("SELECT COUNT(*) FROM Lockup WHERE Document = ?"), {document});
    }
    QStringList chei(const QString &sql)
    {
        QStringList out;
        for (auto rs = legatura().Execute(sql); !rs->Eof(); rs->MoveNext())
            out << rs->Fields(0).Value().toString();
        return out;
    }
    // The rows of `tabel` whose `coloana` is `cheie`, every column but the validation's marks,
    // sorted: what a document has stored.
    QStringList randuri(const QString &tabel, const QString &coloana, const QString &cheie);
    // The administrator's validate of depot 1's `perioada` (periods separated by commas) up to
    // the test's day: its exit code, the first that is not 0.
    int inchidePerioada(const QString &perioada);
    // What opens the demo's periods `perioada` again afterwards (the owner's work): the marks the
    // validation set are cleared, those the demo had set again.
    std::function<void()> perioadaRedeschisa(const QString &perioada);

    // What the message boxes said, for a failure's text.
    QString mesaje() const
    {
        QStringList t;
        for (const auto &c : mesaj_->calls())
            t << c.text;
        return t.join(QStringLiteral(" | "));
    }

    // The row of the newest lookup whose `coloana` holds `valoare`, picked as the user does;
    // else what the lookup was opened with.
    QString alege(const QString &coloana, const QString &valoare)
    {
        FakeFereastraCautare *p = FakeFereastraCautare::last();
        if (!p || p->openings().isEmpty())
            return QStringLiteral("no lookup open");
        const auto deschidere = p->openings().last();
        if (p->pickWhere(coloana, valoare))
            return {};
        QStringList valori;
        for (const QVariant &v : deschidere.valori)
            valori << v.toString();
        return deschidere.numeLista + QStringLiteral(": ") + deschidere.sql + QStringLiteral(" <- ") +
               valori.join(QLatin1Char(','));
    }

    // Every screen let go but the menu, and this computer's document lock with them.
    static void descarcaTot()
    {
        ecranetest::descarcaTot(&instance<frmBackground>());
        ModulSubrutine::ElibereazaDocument();
    }

    // The stored document `cheie` of class `ec` opened again in its editor for change, as its
    // list opens it: locked by Start first where the list locks it, then loaded. False when the
    // editor cannot take it or says anything.
    bool redeschide(int ec, const QString &cheie, const QString &editor, bool blocheaza, const QVariantMap &moduri = {})
    {
        descarcaTot();
        ContextDocument &c = ModulSubrutine::Context();
        c.EcCurent = quint8(ec);
        c.DocumentCurent = cheie;
        c.DepozitCurent = 1;
        if (blocheaza && ModulSubrutine::IncepeDocument({.Operatiune = 10}) != 0)
            return false;
        if (!shell::DeschideEcran(editor, moduri))
            return false;
        if (auto *aviz = shell::ecranCu<shell::IncarcaAvizul>(editor))
            aviz->IncarcaAviz(shell::DocumentDeschis::dinSesiune());
        else if (auto *document = shell::ecranCu<shell::IncarcaDocument>(editor))
            document->Incarca(shell::DocumentDeschis::dinSesiune());
        else
            return false;
        return mesaj_->calls().isEmpty();
    }

    // The menu option `cod`, then its list's first command ("Adauga"): the screen in front.
    Forma *adaugaDinMeniu(const QString &cod)
    {
        instance<frmBackground>().ExecutaOptiunea(cod);
        legatura().deliverCompletions();
        Forma *lista = aMdiAlba::instance().ActiveForm();
        if (!lista || lista == &instance<frmBackground>())
            return nullptr;
        auto *adauga = lista->control<platform::controls::CommandButton>(QStringLiteral("cmdAction"), 0);
        if (!adauga)
            return nullptr;
        adauga->click();
        legatura().deliverCompletions();
        return aMdiAlba::instance().ActiveForm();
    }

    // The card list in front filtered, and its row of `cod` opened with Enter, as the user opens
    // a stored card.
    bool deschideDinLista(const QString &cod)
    {
        aaGrid &lista = instance<aaGrid>();
        if (!lista.isLoaded())
            return false;
        lista.cmdFiltreaza_Click();
        legatura().deliverCompletions();
        for (int rand = 1; rand <= lista.Grid->RowCount(); ++rand)
            if (lista.Grid->ValueAt(rand, 1).toString() == cod) {
                lista.Grid->setRow(rand);
                platform::controls::ListGridDriver(*lista.Grid).key(vbKey::Return);
                return true;
            }
        return false;
    }

    // A new invoice from the menu option `optiune` (its list's chooser): the partner picked, its
    // agent, depot 1 and the dates entered, up to the series and number. False where a step fails.
    bool antetFactura(const QString &optiune, const QString &coloanaTert, const QString &tert)
    {
        if (adaugaDinMeniu(optiune) != &instance<aDocGrid>())
            return false;
        instance<aDocGrid>().cmdFActura->click();
        Facturi &e = instance<Facturi>();
        if (aMdiAlba::instance().ActiveForm() != &e)
            return false;
        platform::forms::sendKey(e.txtTert, vbKey::Return);
        if (!alege(coloanaTert, tert).isEmpty())
            return false;
        platform::forms::sendKey(e.txtAgent, vbKey::Return);
        auto *depozit = (*e.cmbDepozit)(0);
        for (int i = 0; i < depozit->ListCount(); ++i)
            if (depozit->List(i).startsWith(QLatin1String("1-")))
                depozit->setListIndex(i);
        platform::forms::sendKey(depozit, vbKey::Return);
        e.Calendar->setValue(QDate(An, 12, 10));
        platform::forms::sendKey(e.Calendar, vbKey::Return);   // the document's date
        platform::forms::sendKey(e.Calendar, vbKey::Return);   // the payment's
        return true;
    }

    // A new document of a family that reserves its number, entered up to its save frame, with the
    // editor's ways to save it and to end its lines again.
    struct DocumentInEditor {
        QString cheie;
        Forma *editor = nullptr;
        platform::forms::ControlArray<platform::controls::CommandButton> *butoane = nullptr;
        platform::linegrids::GrilaLiniiBaza *linii = nullptr;
        std::function<void()> salveaza;
        std::function<void()> sfarsitLinii;
    };
    // `familie`: "factura", "factura valuta" (under the supplier's number `numarValuta`),
    // "factura valuta client", "bon", "productie".
    DocumentInEditor incepeDocument(const QString &familie, const QString &numarValuta);
    // The editor of `familie` as it is now (a stored document opened in it), with no key.
    DocumentInEditor editorul(const QString &familie);

    // Documents entered up to their save, each from its list's "Adauga": the key in `cheie`.
    void introduFactura(QString &cheie);
    void introduFacturaValuta(const QString &numar, QString &cheie);
    void introduBon(QString &cheie);
    void introduNotaProductie(QString &cheie);
    // The stock-taking of depot 1, its first product counted 1 (its book stock is none): its
    // key is made by its save, so none is given here.
    void introduInventar();
    void introduPlata(const QString &numar);

    // The families: each makes its document from the list's "Adauga" and checks what it finds.
    void facturaClient();
    void facturaValuta();
    void notaReceptie();
    void plata();
    void notaContabila();
    void bonDeConsum();
    void bonTiparit();
    void notaProductie();
    void inventar();
    void comandaClient();
    void mijlocFix();
    void salarii();

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void oSalvarePeFamilie_data();
    void oSalvarePeFamilie();
    void iesireDupaPreluare_data();
    void iesireDupaPreluare();
    void renuntareLaDocument_data();
    void renuntareLaDocument();
    void plataDupaPreluare();
    void liniiDupaPreluare_data();
    void liniiDupaPreluare();
    void renuntareInPerioadaInchisa_data();
    void renuntareInPerioadaInchisa();
    void renuntareLaModificariInPerioadaInchisa_data();
    void renuntareLaModificariInPerioadaInchisa();
    void preturiNirInPerioadaInchisa();
};
