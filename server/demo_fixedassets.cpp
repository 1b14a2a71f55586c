// Demo rows of the fixed assets: groups, locations and the four kinds of account the card asks
// for, and a few assets of both types and several methods with their monthly plans, one of
// them with a month already closed in the demo year. The plans are given as runs of equal
// months, as the card's plan writer makes them for these values (a test compares the two).
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

namespace {

// Fills the demo's fixed asset tables: lookup rows and accounts first, then four assets, each
// followed at once by its monthly depreciation plan, and at the end a revaluation and an addition
// to the first asset. A plan is passed as runs of equal months and unrolled into one row a month,
// so the months of the runs must add up to the asset's term and their amounts to its value. Rows
// refer to each other by code alone, and some accounts and groups named here are inserted by the
// master data rows.
struct Rulaj {
    int luni;
    double suma;
};

// The first row falls in the month after the purchase, whatever the day: a purchase on 15 March
// starts on 30 April, one on 1 February starts on 31 March. The date lives outside both loops, so
// each run goes on where the one before it stopped, without a gap.
void plan(const QSqlDatabase &db, const QString &cod, QDate dataInt, std::initializer_list<Rulaj> rulaje)
{
    QDate data(dataInt.year(), dataInt.month(), 1);
    for (const Rulaj &r : rulaje)
        for (int i = 0; i < r.luni; ++i) {
            data = data.addMonths(1);
            // Rows are dated on the last day of their month, taken from daysInMonth, so February
            // gets 28 or 29.
            executa(db, QStringLiteral("INSERT INTO mf_amortizari (Cod, Data, ValoareA) VALUES (?, ?, ?)"),
                    {cod, QDate(data.year(), data.month(), data.daysInMonth()).toString(Qt::ISODate), r.suma});
        }
}

}  // namespace

void fixedassets(const QSqlDatabase &db, int an)
{
    const QString inceput = QDate(an, 1, 1).toString(Qt::ISODate);
    // These lookup rows may already be there, since the master data also inserts group 1 and
    // subgroup 30, hence the conflict clauses. Groups 3 and 6, which subgroups 30 and 68 point to,
    // come only from the master data.
    executaToate(db, {
        QStringLiteral("INSERT INTO mf_Grupe (Cod, Descriere, Amortizare) VALUES"
                       " ('2.1.24', 'Masini unelte', 5), ('2.2.9', 'Calculatoare', 3), ('3.1', 'Mobilier', 2)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO mf_SECTII (Sectie, Descriere) VALUES ('ATELIER', 'Atelierul de productie')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO zContaGrupa (Grupa, Denumire) VALUES ('1', 'Conturi de capitaluri'),"
                       " ('2', 'Conturi de imobilizari') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa, Denumire) VALUES"
                       " ('10', '1', 'Capital si rezerve'), ('21', '2', 'Imobilizari corporale'),"
                       " ('28', '2', 'Amortizari privind imobilizarile'), ('30', '3', 'Stocuri de materii si materiale'),"
                       " ('68', '6', 'Cheltuieli cu amortizarile') ON CONFLICT DO NOTHING"),
    });
    // One date is bound for each of the six accounts. Subgroup 60 of account 603 is not added
    // above but by the master data.
    executa(db,
            QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, Inactiv, Data, SubGrupa) VALUES"
                           " ('105', 'Rezerve din reevaluare', '', 0, ?, '10'),"
                           " ('2131', 'Echipamente tehnologice', '', 0, ?, '21'),"
                           " ('2813', 'Amortizarea instalatiilor', '', 0, ?, '28'),"
                           " ('303', 'Materiale de natura obiectelor de inventar', '', 0, ?, '30'),"
                           " ('603', 'Cheltuieli privind obiectele de inventar', '', 0, ?, '60'),"
                           " ('6811', 'Cheltuieli de exploatare privind amortizarea', '', 0, ?, '68')"
                           " ON CONFLICT DO NOTHING"),
            {inceput, inceput, inceput, inceput, inceput, inceput});

    // The values are bound by position, so a change of the column list must be made in all four
    // value lists. Ani holds months here, not years: 60 goes with a plan of 60 rows.
    const QString insert = QStringLiteral(
        "INSERT INTO mf_Coduri (Cod, NrInventar, Descriere, TipMF, Grupa, Ani, DataInt, DataA, VA, VI, Invoice, Furnizor,"
        " TipAmo, Stare, Sectie, ContA, ContAm, ContC, ContR, Functionare, LastClose)"
        " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString mf = QStringLiteral("Mijloc Fix");
    const QString inCurs = QStringLiteral("In curs de amortizare");
    const QDate strung(an - 1, 3, 15), auto_(an, 1, 10), server_(an, 2, 1), birou(an, 3, 1);
    executa(db, insert,
            {QStringLiteral("MF001"), QStringLiteral("INV-001"), QStringLiteral("Strung CNC"), mf, QStringLiteral("2.1.24"),
             60, strung.toString(Qt::ISODate), strung.toString(Qt::ISODate), 12000, 12000, QStringLiteral("FF 1021"),
             QStringLiteral("Utilaje SA"), QStringLiteral("Liniara"), inCurs, QStringLiteral("ATELIER"),
             QStringLiteral("2131"), QStringLiteral("2813"), QStringLiteral("6811"), QStringLiteral("105"), 0,
             QDate(an, 5, 31).toString(Qt::ISODate)});
    plan(db, QStringLiteral("MF001"), strung, {{60, 200}});
    executa(db, insert,
            {QStringLiteral("MF002"), QStringLiteral("INV-002"), QStringLiteral("Masina de frezat"), mf,
             QStringLiteral("2.1.24"), 60, auto_.toString(Qt::ISODate), auto_.toString(Qt::ISODate), 12000, 12000,
             QStringLiteral("FF 2040"), QStringLiteral("Utilaje SA"), QStringLiteral("Degresiva fara uzura"), inCurs,
             QStringLiteral("ATELIER"), QStringLiteral("2131"), QStringLiteral("2813"), QStringLiteral("6811"),
             QStringLiteral("105"), 0, QVariant()});
    // Declining balance at 40% a year: 12000 gives 4800, or 400 a month; the remaining 7200 gives
    // 240 and then 4320 gives 144. The last 2592 is spread evenly over 24 months, 108 each.
    plan(db, QStringLiteral("MF002"), auto_, {{12, 400}, {12, 240}, {12, 144}, {24, 108}});
    executa(db, insert,
            {QStringLiteral("MF003"), QStringLiteral("INV-003"), QStringLiteral("Server de fisiere"), mf,
             QStringLiteral("2.2.9"), 36, server_.toString(Qt::ISODate), server_.toString(Qt::ISODate), 1200, 1200,
             QStringLiteral("FF 3107"), QStringLiteral("IT Distributie SRL"), QStringLiteral("Accelerata"), inCurs,
             QStringLiteral("SEDIU"), QStringLiteral("2131"), QStringLiteral("2813"), QStringLiteral("6811"),
             QStringLiteral("105"), 0, QVariant()});
    // Half the value goes in the first year, 600 / 12 = 50, and the other half over the remaining
    // 24 months, 25 each.
    plan(db, QStringLiteral("MF003"), server_, {{12, 50}, {24, 25}});
    // An inventory object keeps its stock account twice and its expense account twice.
    executa(db, insert,
            {QStringLiteral("OI001"), QStringLiteral("INV-101"), QStringLiteral("Birou de lucru"),
             QStringLiteral("Obiect De Inventar"), QStringLiteral("3.1"), 24, birou.toString(Qt::ISODate),
             birou.toString(Qt::ISODate), 600, 600, QStringLiteral("FF 4410"), QStringLiteral("Mobila Design"),
             QStringLiteral("Liniara"), inCurs, QStringLiteral("SEDIU"), QStringLiteral("303"), QStringLiteral("303"),
             QStringLiteral("603"), QStringLiteral("603"), 0, QVariant()});
    plan(db, QStringLiteral("OI001"), birou, {{24, 25}});
    // The adjustment is what the coefficient adds to the entry value: 12000 * 1.1 - 12000 = 1200.
    // The asset row and its plan stay as inserted, at 12000 and 200 a month.
    executa(db,
            QStringLiteral("INSERT INTO mf_reevaluari (Cod, Data, Coef, Aj) VALUES ('MF001', ?, 1.1, 1200)"),
            {QDate(an, 3, 31).toString(Qt::ISODate)});
    executa(db,
            QStringLiteral("INSERT INTO mf_tranzactii (Cod, Document, Data, ContD, ContC, Valoare, Tip, Observatii)"
                           " VALUES ('MF001', 'FF 1150', ?, '2131', '401', 800, 1, 'Modernizare')"),
            {QDate(an, 4, 20).toString(Qt::ISODate)});
}

}  // namespace server::demo
