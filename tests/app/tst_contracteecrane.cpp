// Screens reach each other through the registry by name and then through what the target offers.
// With the program's registrations, every name in use resolves: each screen name to a registered
// screen of that name, each screen to the interfaces the others ask of it, each property set or
// read by name to a property of its screen, and each menu option to its screen.
#include "app/ecraneprogram.h"
#include "menu/actiuni.h"
#include "platform/forms/forma.h"
#include "shell/cautare.h"
#include "shell/contracte.h"
#include "shell/documentecomerciale.h"
#include "shell/ecrane.h"
#include "shell/numeecrane.h"

#include <QMetaObject>
#include <QtTest>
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
            {ne::frmBackground, "MeniuPrincipal", ofera<MeniuPrincipal>}};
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
