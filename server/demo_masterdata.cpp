// Demo rows of the master data: the lookup lists a product and a partner need, the products
// whose stock rows the shell's demo already holds, agents, clients, suppliers, a small chart
// of accounts and one month of product statistics.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

// Fills the lists that the rest of the demo points to by code, going from the small lookups
// through the chart of accounts and the agents to products, clients and suppliers. Codes tie the
// rows together, so a new product needs its type, subgroup, VAT rate and customs code among the
// lists, and a new partner its type, category and agent. Apart from the January statistics, the
// inserts have no conflict clause and count on these rows not being there yet. The order, printing
// and production rows reuse these codes, names and prices, so a change here must be carried over
// there.
void masterdata(const QSqlDatabase &db, int an)
{
    // The year is padded to four digits, so 2024 gives 2024-01-01 and the text keeps the ISO form,
    // which sorts in date order. The same day serves as the date of every account and as the start
    // date of the agents, clients and suppliers, so all of them are already in force for any demo
    // document dated within the year.
    const QString inceput = QStringLiteral("%1-01-01").arg(an, 4, 10, QLatin1Char('0'));

    // Each product type names its stock, expense and income account, as 371, 607 and 707 for
    // goods; services keep no stock, so their first account is empty. Every account named in these
    // lists must also be in the chart inserted next. The kind in Fel matters beyond the lookups:
    // the production rows make month-13 statistics only for kinds 0, 1, 3, 4 and 8, which leaves
    // out services, of kind 5. Account groups go in before the subgroups that name them, and group
    // 2 is left to the fixed assets.
    executaToate(db, {
        // Goods bought for resale (milk, bread) are of a kind the sale and purchase documents
        // offer in their product lookups (3), kept on their own goods accounts.
        QStringLiteral("INSERT INTO TipuriProduse ([Tip Produs], Fel, Cont, [Cont Cheltuiala], [Cont Venit]) VALUES"
                       " ('MARFA', 3, '371', '607', '707'), ('MATERII', 1, '301', '601', '7588'),"
                       " ('PRODUS FINIT', 3, '345', '711', '701'), ('SERVICII', 5, '', '628', '704'),"
                       // Returnable packaging (pallets, crates) travels with the goods and
                       // comes back: the kind (8) that temporary exports and imports carry.
                       " ('AMBALAJE', 8, '381', '608', '708')"),
        QStringLiteral("INSERT INTO TVA (TVA, DenumireTVA, [Cont Tva Deductibil]) VALUES"
                       " (19, 'Cota standard', '4426'), (9, 'Cota redusa', '4426'), (0, 'Scutit', '')"),
        QStringLiteral("INSERT INTO GrupeProdus ([Grupa Produs], Discount) VALUES ('ALIMENTE', 0), ('NEALIMENTARE', 5)"),
        QStringLiteral("INSERT INTO Subgrupeprodus ([Subgrupa Produs], [Grupa Produs]) VALUES"
                       " ('LACTATE', 'ALIMENTE'), ('PANIFICATIE', 'ALIMENTE'), ('CURATENIE', 'NEALIMENTARE'),"
                       " ('AMBALAJE', 'NEALIMENTARE')"),
        QStringLiteral("INSERT INTO UnitateVanzare ([Unitate De Vanzare]) VALUES ('BUC'), ('KG'), ('L')"),
        QStringLiteral("INSERT INTO [Cod Vamal] ([Cod Vamal], Descriere) VALUES"
                       " ('04011010', 'Lapte'), ('19059090', 'Produse de panificatie'), ('34022090', 'Detergenti'),"
                       " ('44152020', 'Paleti din lemn'), ('39231000', 'Lazi din plastic')"),
        QStringLiteral("INSERT INTO CPP (P, Denumire) VALUES ('LACTA', 'Lacta SA'), ('PANIF', 'Panif SRL'),"
                       " ('CASA', 'Productie proprie')"),
        QStringLiteral("INSERT INTO [Tip Client] ([Tip Client], Descriere) VALUES ('EN', 'En gros'), ('EN DETAIL', 'En detail')"),
        QStringLiteral("INSERT INTO [Tip Furnizor] ([Tip Furnizor], Descriere) VALUES ('MARFA', 'Furnizori de marfa'),"
                       " ('SERVICII', 'Prestatori de servicii')"),
        QStringLiteral("INSERT INTO [Categorie Client] ([Categorie Client], Cont) VALUES ('CAT1', '4111'), ('CAT2', '4111')"),
        QStringLiteral("INSERT INTO [Categorie Furnizor] ([Categorie Furnizor], Cont) VALUES ('CAT1', '401')"),
        QStringLiteral("INSERT INTO zContaGrupa (Grupa, Denumire) VALUES ('1', 'Conturi de capitaluri'),"
                       " ('3', 'Conturi de stocuri'),"
                       " ('4', 'Conturi de terti'), ('5', 'Conturi de trezorerie'), ('6', 'Conturi de cheltuieli'),"
                       " ('7', 'Conturi de venituri')"),
        QStringLiteral("INSERT INTO zContaSubGrupa (SubGrupa, Grupa, Denumire) VALUES ('37', '3', 'Marfuri'),"
                       " ('40', '4', 'Furnizori'), ('41', '4', 'Clienti'), ('44', '4', 'Bugetul statului'),"
                       " ('51', '5', 'Conturi la banci'), ('53', '5', 'Casa'), ('30', '3', 'Stocuri de materii si materiale'),"
                       " ('34', '3', 'Produse'), ('38', '3', 'Ambalaje'), ('60', '6', 'Cheltuieli privind stocurile'),"
                       " ('62', '6', 'Cheltuieli cu alte servicii executate de terti'), ('70', '7', 'Cifra de afaceri'),"
                       " ('71', '7', 'Venituri aferente costului productiei'), ('75', '7', 'Alte venituri din exploatare'),"
                       " ('12', '1', 'Rezultatul exercitiului'), ('42', '4', 'Personal si conturi asimilate'),"
                       " ('61', '6', 'Cheltuieli cu serviciile executate de terti'),"
                       " ('64', '6', 'Cheltuieli cu personalul'), ('76', '7', 'Venituri financiare')"),
    });

    // The subgroup of an account is the first two digits of its number, 4426 under 44 and 7588
    // under 75, and each subgroup used here is in the list above. The statement has one
    // placeholder per account for its date, and the value list repeats the start date 29 times to
    // match the 29 accounts. An account added here therefore needs the count raised by one as
    // well, or the number of bound values no longer fits the placeholders.
    executa(db,
            QStringLiteral("INSERT INTO zConta_Plan (Cont, [Titlu Cont], Observatii, Inactiv, Data, SubGrupa) VALUES"
                           " ('371', 'Marfuri', '', 0, ?, '37'), ('401', 'Furnizori', '', 0, ?, '40'),"
                           " ('4111', 'Clienti', '', 0, ?, '41'), ('607', 'Cheltuieli privind marfurile', '', 0, ?, '60'),"
                           " ('707', 'Venituri din vanzarea marfurilor', '', 0, ?, '70'),"
                           // The accounts the demo's VAT rates, bank, predefined entry and
                           // consumption documents name.
                           " ('4426', 'TVA deductibila', '', 0, ?, '44'), ('4427', 'TVA colectata', '', 0, ?, '44'),"
                           " ('5121', 'Conturi la banci in lei', '', 0, ?, '51'), ('5311', 'Casa in lei', '', 0, ?, '53'),"
                           " ('602', 'Cheltuieli cu materialele consumabile', '', 0, ?, '60'),"
                           // and the product types' stock, expense and income accounts.
                           " ('301', 'Materii prime', '', 0, ?, '30'), ('345', 'Produse finite', '', 0, ?, '34'),"
                           " ('601', 'Cheltuieli cu materiile prime', '', 0, ?, '60'),"
                           " ('628', 'Alte cheltuieli cu serviciile executate de terti', '', 0, ?, '62'),"
                           " ('701', 'Venituri din vanzarea produselor finite', '', 0, ?, '70'),"
                           " ('704', 'Venituri din servicii prestate', '', 0, ?, '70'),"
                           " ('711', 'Venituri aferente costurilor stocurilor de produse', '', 0, ?, '71'),"
                           " ('7588', 'Alte venituri din exploatare', '', 0, ?, '75'),"
                           // The accounts of the kinds of other payments and receipts and of
                           // the demo's accounting notes.
                           " ('605', 'Cheltuieli privind energia si apa', '', 0, ?, '60'),"
                           " ('612', 'Cheltuieli cu redeventele, locatiile de gestiune si chiriile', '', 0, ?, '61'),"
                           " ('626', 'Cheltuieli postale si taxe de telecomunicatii', '', 0, ?, '62'),"
                           " ('706', 'Venituri din redevente, locatii de gestiune si chirii', '', 0, ?, '70'),"
                           " ('766', 'Venituri din dobanzi', '', 0, ?, '76'),"
                           " ('121', 'Profit sau pierdere', '', 0, ?, '12'),"
                           " ('421', 'Personal - salarii datorate', '', 0, ?, '42'),"
                           " ('641', 'Cheltuieli cu salariile personalului', '', 0, ?, '64'),"
                           // and the returnable packaging's accounts.
                           " ('381', 'Ambalaje', '', 0, ?, '38'),"
                           " ('608', 'Cheltuieli privind ambalajele', '', 0, ?, '60'),"
                           " ('708', 'Venituri din activitati diverse', '', 0, ?, '70')"),
            QVariantList(29, inceput));

    // The agent numbers are written out because other rows name them: the first client and the
    // first supplier belong to agent 1, the second ones to agent 2. The order and invoice rows
    // store the agent's name next to the number, so a renamed agent has to be changed there too.
    // The three commissions are for sales, purchases and collections, so agent 1 has 2, 0 and 1.
    // Agent 3 is the inactive case, with no phones, no address and no commissions, and neither
    // clients nor suppliers point to it.
    executa(db,
            QStringLiteral("INSERT INTO Agenti (Agent, [Denumire Agent], [De La], [Telefon Serviciu], [Telefon Acasa],"
                           " [Telefon Mobil], Adresa, Judet, Oras, [Comision Vanzari], [Comision Achizitii],"
                           " [Comision Incasari], Inactiv, Observatii) VALUES"
                           " (1, 'Ionescu Andrei', ?, '0268111111', '0268222222', '0722000001', 'Str. Lunga 3', 'Brasov',"
                           " 'Brasov', 2, 0, 1, 0, ''),"
                           " (2, 'Marin Elena', ?, '0264111111', '', '0722000002', 'Str. Mica 5', 'Cluj', 'Cluj-Napoca',"
                           " 3, 1, 0, 0, ''),"
                           " (3, 'Stan Victor', ?, '', '', '', '', 'Sibiu', 'Sibiu', 0, 0, 0, 1, 'Plecat')"),
            {inceput, inceput, inceput});

    // Products: the codes the shell's demo gave stock rows to.
    executaToate(db, {
        QStringLiteral("INSERT INTO CoduriProdus ([Cod Produs], [Denumire Produs], [Cod Bare Articol], [Cod Bare Carton],"
                       " [Cod Bare Palet], [Tip Produs], AC, [Subgrupa Produs], TVA, Ad, [Pret Vanzare],"
                       " [Unitate de Vanzare], [Bucati La Bax], [Cod Vamal], P, Inactiv) VALUES"
                       " ('P1', 'Lapte 1L', '5940000000017', ' ', ' ', 'MARFA', '', 'LACTATE', 9, 'LAPTE 1L', 6.5, 'L', 12,"
                       " '04011010', 'LACTA', 0),"
                       " ('P2', 'Paine alba', '5940000000024', ' ', ' ', 'MARFA', '', 'PANIFICATIE', 9, 'PAINE', 3.2, 'BUC',"
                       " 10, '19059090', 'PANIF', 0),"
                       " ('M1', 'Faina 50kg', ' ', ' ', ' ', 'MATERII', '', 'PANIFICATIE', 9, '', 120, 'KG', 1, '19059090',"
                       " 'PANIF', 0),"
                       " ('PF1', 'Cozonac', ' ', ' ', ' ', 'PRODUS FINIT', '', 'PANIFICATIE', 9, 'COZONAC', 25, 'BUC', 6,"
                       " '19059090', 'CASA', 0),"
                       " ('S1', 'Transport', ' ', ' ', ' ', 'SERVICII', '', 'CURATENIE', 19, '', 100, 'BUC', 1, '34022090',"
                       " 'CASA', 0),"
                       " ('K1', 'Detergent vechi', ' ', ' ', ' ', 'MARFA', '', 'CURATENIE', 19, '', 15, 'BUC', 20,"
                       " '34022090', 'CASA', 1),"
                       " ('AB1', 'Palet EUR', ' ', ' ', ' ', 'AMBALAJE', '', 'AMBALAJE', 19, 'PALET EUR', 45, 'BUC', 1,"
                       " '44152020', 'CASA', 0),"
                       " ('AB2', 'Lada plastic paine', ' ', ' ', ' ', 'AMBALAJE', '', 'AMBALAJE', 19, 'LADA', 18, 'BUC', 1,"
                       " '39231000', 'PANIF', 0)"),
        // The products' trigger made the rows with zeros; these two carry January's figures.
        QStringLiteral("INSERT INTO StatisticaProduse ([Cod Produs], Luna, IdDepozit, [SI Luna Cantitativ], [Stoc Cantitativ],"
                       " PretDescarcare, Pump) VALUES"
                       " ('P1', 1, 1, 1000, 1000, 5, 5), ('P1', 1, 2, 100, 100, 5.2, 5.4)"
                       " ON CONFLICT ([Cod Produs], IdDepozit, Luna) DO UPDATE SET"
                       " [SI Luna Cantitativ] = excluded.[SI Luna Cantitativ], [Stoc Cantitativ] = excluded.[Stoc Cantitativ],"
                       " PretDescarcare = excluded.PretDescarcare, Pump = excluded.Pump"),
    });

    // The two clients differ in type, category, discount, credit, payment term and agent, so that
    // each of these shows more than one value. Documents copy some of this: the cash-desk invoice
    // of C100 repeats its name, its agent and its credit of 10000 as the maximum debit. C200 must
    // be in place before the order rows are made, because they attach its special price list with
    // an UPDATE, which would match no row and pass unnoticed if the client were not there yet.
    executa(db,
            QStringLiteral("INSERT INTO Magazine (Magazin, [Denumire Magazin], [Din Data], [Nr de imatriculare in RC],"
                           " [Cod Fiscal], [Persoana Contact], Telefon, Oras, Judet, [Adresa Livrare], [Adresa Facturare],"
                           " [Tip Client], [Categorie Client], Discount, Credit, [Termen De Plata], Agent, Inactiv, Lp)"
                           " VALUES"
                           " ('C100', 'Magazinul Central SRL', ?, 'J08/100/2001', 'RO100100', 'Pop Ana', '0268100100',"
                           " 'Brasov', 'Brasov', 'Str. Piata 1', 'Str. Piata 1', 'EN', 'CAT1', 0, 10000, 30, 1, 0,"
                           " 'LP - Normal'),"
                           " ('C200', 'Alimentara Nord SRL', ?, 'J12/200/2003', 'RO200200', 'Vasile Ion', '0264200200',"
                           " 'Cluj-Napoca', 'Cluj', 'Str. Nord 2', 'Str. Nord 2', 'EN DETAIL', 'CAT2', 5, 5000, 15, 2, 0,"
                           " 'LP - Normal')"),
            {inceput, inceput});
    // Suppliers mirror the clients column by column, with a loading address in place of the
    // delivery address and Debit in place of Credit. Their type and category are looked up in the
    // supplier lists, not the client ones: CAT1 exists in both, but leads to account 401 here and
    // to 4111 for a client. The names match two entries of the CPP list that products point to,
    // yet the codes differ, F100 against LACTA, so the two lists are not joined by code. The
    // supplier order in the order rows is placed with F200 and repeats its name.
    executa(db,
            QStringLiteral("INSERT INTO Furnizori (Furnizor, [Denumire Furnizor], [Din Data], [Nr de imatriculare in RC],"
                           " [Cod Fiscal], [Persoana Contact], Telefon, Oras, Judet, [Adresa Incarcare], [Adresa Facturare],"
                           " [Tip Furnizor], [Categorie Furnizor], Discount, Debit, [Termen De Plata], Agent, Inactiv, LP)"
                           " VALUES"
                           " ('F100', 'Lacta SA', ?, 'J08/10/1995', 'RO300300', 'Dinu Mihai', '0268300300', 'Brasov',"
                           " 'Brasov', 'Str. Fabricii 1', 'Str. Fabricii 1', 'MARFA', 'CAT1', 0, 0, 30, 1, 0, 'LP - Normal'),"
                           " ('F200', 'Panif SRL', ?, 'J08/20/1998', 'RO400400', 'Radu Ioana', '0268400400', 'Codlea',"
                           " 'Brasov', 'Str. Morii 4', 'Str. Morii 4', 'MARFA', 'CAT1', 0, 0, 15, 2, 0, 'LP - Normal')"),
            {inceput, inceput});
}

}  // namespace server::demo
