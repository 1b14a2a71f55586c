// Screens reach each other through the registry by name and then through what the target offers.
// With the program's registrations, every name in use resolves: each screen name to a registered
// screen of that name, each screen to the interfaces the others ask of it, each property set or
// read by name to a property of its screen, each menu option to its screen, each print id to a
// registered routine, and each way back from a master-data card to the screen that opened it.
#include "app/ecraneprogram.h"
#include "menu/actiuni.h"
#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/contracte.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/numeecrane.h"
#include "shell/tiparire.h"

#include <QMetaObject>
#include <QtTest>
#include <algorithm>
#include <functional>

using platform::forms::Forma;
namespace ne = shell::numeecrane;

namespace {

template <class I> bool ofera(Forma *f) { return dynamic_cast<I *>(f) != nullptr; }

struct Contract {
    QString ecran;
    const char *nume;
    std::function<bool(Forma *)> oferit;
};

// What the screens of one folder ask of a screen of another.
QList<Contract> contracte()
{
    using namespace shell;
    const auto document = [](const QString &e) { return Contract{e, "IncarcaDocument", ofera<IncarcaDocument>}; };
    const auto aviz = [](const QString &e) { return Contract{e, "IncarcaAvizul", ofera<IncarcaAvizul>}; };
    const auto nou = [](const QString &e) { return Contract{e, "DocumentNou", ofera<DocumentNou>}; };
    const auto fisa = [](const QString &e) { return Contract{e, "FisaInregistrare", ofera<FisaInregistrare>}; };
    return {aviz(ne::Facturi),       nou(ne::Facturi),
            {ne::Facturi, "FacturaPredata", ofera<FacturaPredata>},
            aviz(ne::FurnizoriEFacturi), nou(ne::FurnizoriEFacturi),
            aviz(ne::OsBonConsum),   nou(ne::OsBonConsum),
            document(ne::OSInventar), nou(ne::OSInventar),
            document(ne::OsProductie), nou(ne::OsProductie),
            {ne::OsProductie, "CampComanda", ofera<CampComanda>},
            document(ne::KO),        nou(ne::KO),
            document(ne::OsLp),      nou(ne::OsLp),
            document(ne::zNoteConta), nou(ne::zNoteConta),
            {ne::zNoteConta, "RevenireLaLinii", ofera<RevenireLaLinii>},
            {ne::NIR, "IncarcaNotaReceptie", ofera<IncarcaNotaReceptie>},
            {ne::NIR, "PrimesteNIR", ofera<comert::PrimesteNIR>},
            fisa(ne::MF),            fisa(ne::Sal_pers),
            {ne::frmBackground, "MeniuPrincipal", ofera<MeniuPrincipal>},
            // what the print routines take of the screens they print from
            {ne::Facturi, "DocumentDeTiparit", ofera<DocumentDeTiparit>},
            {ne::FurnizoriEFacturi, "DocumentDeTiparit", ofera<DocumentDeTiparit>},
            {ne::aDocGrid, "ListaDocumente", ofera<ListaDocumente>}};
}

// Which screen takes the user back from which card (a new record asked from one of its lookups),
// and whether it comes back maximised. Every other pair goes back to the card's list instead.
struct Revenire {
    QString ecran;
    shell::FelFisa fel;
    bool maximizat;
};
QList<Revenire> reveniri()
{
    using F = shell::FelFisa;
    return {{ne::Facturi, F::Tert, true},           {ne::Facturi, F::Agent, true},
            {ne::Facturi, F::Produs, true},         {ne::FurnizoriEFacturi, F::Tert, true},
            {ne::FurnizoriEFacturi, F::Agent, true}, {ne::FurnizoriEFacturi, F::Produs, true},
            {ne::OsBonConsum, F::Produs, true},     {ne::OsLp, F::Produs, true},
            {ne::KO, F::Tert, true},                {ne::KO, F::Agent, true},
            {ne::KO, F::Produs, true},              {ne::OsProductie, F::Produs, true},
            {ne::Pic, F::Tert, true},               {ne::Pic, F::Agent, true},
            {ne::Terti, F::Agent, false}};
}

QString numeFel(shell::FelFisa fel)
{
    switch (fel) {
    case shell::FelFisa::Tert: return QStringLiteral("Tert");
    case shell::FelFisa::Agent: return QStringLiteral("Agent");
    case shell::FelFisa::Produs: return QStringLiteral("Produs");
    }
    return {};
}

bool areProprietatea(const Forma *f, const QString &nume)
{
    return f->metaObject()->indexOfProperty(nume.toLatin1().constData()) >= 0;
}

}  // namespace

class TestContracteEcrane : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { inregistreazaProgramul(); }

    // Each name resolves to the screen of that name, and nothing is registered under a name
    // the others cannot spell through the constants.
    void everyScreenNameResolves()
    {
        QStringList probleme;
        for (const QString &nume : ne::toate()) {
            Forma *f = shell::ecran(nume);
            if (!f)
                probleme << nume + QStringLiteral(": not registered");
            else if (f->Name() != nume)
                probleme << nume + QStringLiteral(": registers the screen ") + f->Name();
        }
        for (const QString &nume : shell::ecraneInregistrate())
            if (!ne::toate().contains(nume))
                probleme << nume + QStringLiteral(": registered under a name outside the constants");
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    void everyScreenOffersWhatIsAskedOfIt()
    {
        QStringList probleme;
        for (const Contract &c : contracte())
            if (!c.oferit(shell::ecran(c.ecran)))
                probleme << c.ecran + QStringLiteral(" does not offer ") + QLatin1String(c.nume);
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    void everyPropertyReachedByNameExists()
    {
        QStringList probleme;
        for (const ne::ProprietateEcran &p : ne::proprietati()) {
            const Forma *f = shell::ecran(p.ecran);
            if (!f || !areProprietatea(f, p.proprietate))
                probleme << p.ecran + QStringLiteral(" has no property ") + p.proprietate;
        }
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    // Every print id has its routine once the program is registered, under a "Screen.Method"
    // name of a registered screen, each name once.
    void everyPrintResolves()
    {
        QStringList probleme, nume;
        for (shell::IdTiparire id : shell::toateTiparirile()) {
            const QString n = shell::numeTiparire(id);
            if (!shell::existaTiparire(id))
                probleme << n + QStringLiteral(": no routine registered");
            if (nume.contains(n))
                probleme << n + QStringLiteral(": named twice");
            nume << n;
            if (!shell::ecran(n.section(QLatin1Char('.'), 0, 0)) || n.section(QLatin1Char('.'), 1).isEmpty())
                probleme << n + QStringLiteral(": not the name of a method of a registered screen");
        }
        QVERIFY(!nume.isEmpty());
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    // A print with no routine is no silent no-op: it says which print is missing, and the caller
    // is told nothing was printed.
    void aPrintWithoutRoutineIsReported()
    {
        const auto faraRutina = static_cast<shell::IdTiparire>(999);
        QTest::ignoreMessage(QtCriticalMsg, "print routine tiparirea 999 is not registered: nothing printed");
        QVERIFY(!shell::Tipareste(faraRutina, {false}));
    }

    // Each screen a card goes back to takes the user back from that card, in the state listed;
    // the cards go back to nothing else (each screen refuses the kinds of card not listed).
    void everyReturnFromACardResolves()
    {
        QStringList probleme;
        const QList<Revenire> lista = reveniri();
        QStringList ecrane;
        for (const Revenire &r : lista)
            if (!ecrane.contains(r.ecran))
                ecrane << r.ecran;
        for (const QString &e : ecrane) {
            auto *s = shell::ecranCu<shell::RevenireDinFisa>(e);
            if (!s) {
                probleme << e + QStringLiteral(" does not offer RevenireDinFisa");
                continue;
            }
            for (shell::FelFisa fel : {shell::FelFisa::Tert, shell::FelFisa::Agent, shell::FelFisa::Produs}) {
                const auto it = std::find_if(lista.cbegin(), lista.cend(),
                                             [&](const Revenire &r) { return r.ecran == e && r.fel == fel; });
                const bool asteptat = it != lista.cend();
                if (s->revineDinFisa(fel) != asteptat)
                    probleme << e + (asteptat ? QStringLiteral(" does not take back from ") : QStringLiteral(" takes back from "))
                                  + numeFel(fel);
                else if (asteptat && s->maximizatDupaFisa() != it->maximizat)
                    probleme << e + QStringLiteral(" comes back in the wrong window state");
            }
        }
        for (const QString &e : ne::toate())
            if (!ecrane.contains(e) && shell::ecranCu<shell::RevenireDinFisa>(e))
                probleme << e + QStringLiteral(" takes back from a card and is not listed");
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    // Every screen option of the menu opens a registered screen, which takes the mode it sets.
    void everyMenuOptionResolves()
    {
        QStringList probleme;
        int ecrane = 0;
        for (const QString &cod : menu::coduriCunoscute()) {
            const std::optional<menu::EcranOptiune> o = menu::ecranOptiune(cod);
            if (!o)
                continue;
            ++ecrane;
            const Forma *f = shell::ecran(o->ecran);
            if (!f)
                probleme << cod + QStringLiteral(": no screen ") + o->ecran;
            else if (o->mod == menu::EcranOptiune::Mod::TipGrid && !areProprietatea(f, ne::TipGrid))
                probleme << cod + QStringLiteral(": ") + o->ecran + QStringLiteral(" has no TipGrid");
        }
        QVERIFY(ecrane > 0);
        QVERIFY2(probleme.isEmpty(), qPrintable(probleme.join(QLatin1Char('\n'))));
    }

    // A lookup offers "Nou" only where the main window has something to create for its list:
    // each list that opens a card or an editor (or says why it does not) has its branch, and
    // the lists that create nothing (depots, a single cash desk) have none.
    void newEntryListsHaveTheirBranch()
    {
        const char *cuIntrareNoua[] = {
            "Cautare Fise Tehnologice", "Comenzi", "Inregistrari Predefinite", "Agenti", "Agent", "Agenti C",
            "Clienti Incasari", "Furnizori Plati", "Furnizori Corectii", "Clienti Corectii", "Tert Document",
            "Tert Comanda", "Agenti Terti", "Produse", "Coduri Produse", "Produse Consignatie", "Produse Custodie",
            "Coduri Produs - Productie Linii", "Coduri Produse - Iesiri", "Coduri Produse - Intrari", "Liste Preturi",
            "Coduri Produse - Comenzi", "Coduri Produs - Productie", "Facturi Cheltuieli", "Facturi Cheltuieli Externe",
            "Alocare Retur Client", "Alocare Retur Furnizor", "Alocare Retur Valuta Client",
            "Alocare Retur Valuta Furnizor", "Alocare Incasare Client", "Alocare Previziune Incasare",
            "Alocare Plata Furnizor", "Alocare Previziune Plata", "Plan Conturi", "Conturi Reevaluare",
            "Conturi Cheltuiala", "Conturi Amortizare", "Conturi Imobilizari", "Tipuri de clienti",
            "Categorii de clienti", "Tipuri de furnizori", "Categorii de furnizori", "Tipuri de produse",
            "Unitati de vinzare", "Rate TVA", "Grupe de produse", "Subgrupe de produse", "Coduri vamale",
            "Alte Documente Iesire", "Alte Documente Intrare", "Documente de Transfer", "Documente Corectie Terti",
            "Banca Tert", "Banci", "Casierii", "Documente de iesire", "Serii Avize", "Alte Incasari", "Alte Plati",
            "Producatori", "Angajati", "Centre De Productie - Productie Linii", "Grupe Amortizari", "Locatii",
            "Grupe De Munca"};
        QStringList lipsa;
        for (const char *lista : cuIntrareNoua)
            if (!shell::ramuraCevaNou(QString::fromLatin1(lista)))
                lipsa << QString::fromLatin1(lista);
        QVERIFY2(lipsa.isEmpty(), qPrintable(QStringLiteral("no new-entry branch: ") + lipsa.join(QStringLiteral(", "))));
        for (const char *lista : {"Depozite", "Articol existent", "Depozit Plecare", "Casierie", "casierii", "Banci "})
            QVERIFY2(!shell::ramuraCevaNou(QString::fromLatin1(lista)), lista);
    }
};

QTEST_MAIN(TestContracteEcrane)
#include "tst_contracteecrane.moc"
