#pragma once
// The master-data screens on a fixture server: the main window's connection, a recording
// message box, the screens registered, the popup double, a screen of 15,360 twips, and a few
// rows of every kind. A registry that records each stored-procedure call and runs the
// server's own body shows what the screens send.
#include "accounting/editorplangeneral.h"
#include "masterdata/aagrid.h"
#include "platform/components/componentfactory.h"
#include "platform/components/fakes/fakefereastracautare.h"
#include "platform/db/parametru.h"
#include "platform/db/procedureregistry.h"
#include "platform/forms/fakes/inputdriver.h"
#include "platform/os/screen.h"
#include "shell/ecrane.h"
#include "tests/shell/clienttestsupport.h"

namespace masterdatatest {

class RegistruCareInregistreaza : public platform::db::ProcedureRegistry {
public:
    struct Apel {
        QString nume;
        QVariantList valori;
    };
    void call(const QString &name, platform::db::Legatura &legatura, platform::db::Parametri &parameters) override
    {
        apeluri.append({name, parameters.values()});
        if (name == refuzata)
            throw platform::Eroare(-1, QStringLiteral("Procedura %1 a esuat").arg(name), name);
        ProcedureRegistry::call(name, legatura, parameters);
    }
    QList<Apel> apeluri;
    QString refuzata;   // a procedure that fails when called (none by default)
};

inline void adaugaRanduri(platform::db::Legatura &l)
{
    for (const char *sql : {
             "INSERT INTO Agenti (Agent, [Denumire Agent], [Telefon Acasa], [Telefon Serviciu], [De La], Oras, Inactiv)"
             " VALUES (7, 'Ana', '1', '2', '2009-01-02', 'Brasov', 0), (12, 'Zeta', NULL, NULL, NULL, NULL, 0),"
             " (120, 'Beta', '', '', NULL, 'Cluj', 1), (5, 'Mihai', '', '', NULL, 'Cluj', 0)",
             "INSERT INTO TipuriProduse ([Tip Produs], Fel) VALUES ('MARFA', 0), ('SERV', 5)",
             "INSERT INTO GrupeProdus ([Grupa Produs]) VALUES ('G1'), ('G2')",
             "INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES ('SG1', 'G1'), ('SG2', 'G2')",
             "INSERT INTO CPP (P, Denumire) VALUES ('PR', 'Producator')",
             "INSERT INTO [Cod Vamal] ([Cod Vamal]) VALUES ('CV1')",
             "INSERT INTO TVA (TVA, DenumireTVA) VALUES (19, 'Standard')",
             "INSERT INTO UnitateVanzare ([Unitate De Vanzare]) VALUES ('BUC')",
             "INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Cod Bare Articol], [Cod Bare Carton],"
             " [Cod Bare Palet], [Tip Produs], AC, [Subgrupa Produs], TVA, Ad, [Pret Vanzare], [Unitate de Vanzare],"
             " [Bucati La Bax], [Cod Vamal], P, Inactiv) VALUES"
             " ('P2', 'Paine', '123', ' ', ' ', 'MARFA', '', 'SG1', 19, '', 3.5, 'BUC', 10, 'CV1', 'PR', 0),"
             " ('P1', 'Lapte', ' ', ' ', ' ', 'MARFA', '', 'SG1', 19, '', 6, 'BUC', 12, 'CV1', 'PR', 0),"
             " ('K1', 'Vechi', ' ', ' ', ' ', 'MARFA', '', 'SG1', 19, '', 1, 'BUC', 1, 'CV1', 'PR', 1)",
             "INSERT INTO [Tip Client] ([Tip Client]) VALUES ('EN'), ('DET')",
             "INSERT INTO [Categorie Client] ([Categorie Client]) VALUES ('CAT1')",
             "INSERT INTO Magazine (Magazin, [Denumire Magazin], [Din Data], [Cod Fiscal], [Tip Client], [Categorie Client],"
             " Discount, Credit, [Termen De Plata], Agent, Inactiv, Lp) VALUES"
             " ('C100', 'Client Unu', '2009-01-01', 'RO1', 'EN', 'CAT1', 0, 0, 30, 5, 0, 'LP - Normal'),"
             " ('C200', 'Client Doi', '2009-01-01', 'RO2', 'DET', 'CAT1', 0, 0, 30, 5, 0, 'LP - Normal')",
             "INSERT INTO CAP_IESIRI (Document, EC, Depozit, [Data Documentului], Client) VALUES"
             " ('FC 1', 5, 1, '2009-01-05', 'C100')",
             "INSERT INTO zContaGrupa (Grupa) VALUES ('4')",
             "INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('41', '4')",
             "INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, SubGrupa) VALUES ('4111', 'Clienti', '', '41')",
         })
        l.Execute(QString::fromLatin1(sql));
    // Rows left behind by a file made without foreign keys: a subgroup whose group is gone and
    // an account whose subgroup is gone. Both engines check the keys, so they are written with
    // the checks off: SQLite's pragma, PostgreSQL's replica role (its keys are triggers that a
    // replica's session does not fire).
    const bool pePostgres = l.motor() == platform::db::Motor::PostgreSQL;
    l.Execute(pePostgres ? QStringLiteral("SET session_replication_role = replica")
                         : QStringLiteral("PRAGMA foreign_keys = OFF"));
    l.Execute(QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa) VALUES ('40', '9')"));
    l.Execute(QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, SubGrupa) VALUES"
                             " ('401', 'Furnizori', '', '40'), ('999', 'Orfan', '', '77')"));
    l.Execute(pePostgres ? QStringLiteral("SET session_replication_role = DEFAULT")
                         : QStringLiteral("PRAGMA foreign_keys = ON"));
}

// Everything a master-data test needs, made once per test program.
class Mediu {
public:
    Mediu()
    {
        platform::os::ScreenMetrics m;
        m.widthTwips = 15360;
        m.heightTwips = 11520;
        platform::os::setScreenMetricsOverride(m);
        platform::db::ProcedureRegistry::setStandard(&registru);
        client = std::make_unique<clienttest::Client>();
        client->legatura().setAsyncMode(platform::db::AsyncMode::Manual);
        ModulSubrutine::Sesiune().AnLucru = 2009;
        ModulSubrutine::Sesiune().DataLucru = QDate(2009, 3, 15);
        masterdata::inregistreazaEcranele();
        // The chart-of-accounts editor the lists open, which the accounting folder supplies.
        platform::components::ComponentFactory::instance().setCreator(
            QStringLiteral("EditorPlanGeneral"), [] { return new accounting::EditorPlanGeneral; });
        platform::components::FakeFereastraCautare::installInFactory();
        adaugaRanduri(client->legatura());
        platform::forms::showActive(&aMdiAlba::instance());
    }
    ~Mediu()
    {
        client.reset();
        platform::db::ProcedureRegistry::setStandard(nullptr);
    }
    RegistruCareInregistreaza registru;
    std::unique_ptr<clienttest::Client> client;
};

}  // namespace masterdatatest
