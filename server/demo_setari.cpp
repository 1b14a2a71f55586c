// Demo rows of the menu's settings lists: document series, cash desks, banks, the kinds of
// other receipts and other payments, the kinds of other entries, issues and transfers, cost
// centres, production centres, fixed-asset groups and locations, payroll settings and a few
// predefined accounting entries.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

// Fills the settings tables with a small fixed set of rows that the other demo groups then refer
// to by literal code. The rows carry no dates, so the year is ignored and the same rows result for
// whichever year is passed. All the statements go to executaToate as one list, and each ends in ON
// CONFLICT DO NOTHING, so a row whose key is already taken stays as it is. Nothing is read back or
// returned: later groups simply repeat the codes, so a code changed here must be changed there
// too.
void setari(const QSqlDatabase &db, int /*an*/)
{
    // The conflict clause works row by row: if series 1 exists and 2 does not, only 2 is added. It
    // also means that editing a value here does not alter a row already stored. Parents come
    // before the rows that name them: 'VANZ' in yC1 before 'MAG1' in yC2, and entry 1 in
    // zConta_IDef before its two lines. Other groups count on these numbers: tradedocs adds series
    // 3 and 4 and ties series 3 to cash desk 1, treasury repeats number 1 with the names of the
    // desk and the bank, and stock adds kinds 11 to 16 beside 1 to 3 while its stored transfer
    // uses kind 3.
    executaToate(db, {
        QStringLiteral("INSERT INTO Parametri (Nume, Valoare) VALUES ('Moneda', 'RON'), ('Localitate', 'Brasov')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO SeriiDocumente (IdSerie, Descriere, Serie, Tip, FirstDoc, LastDoc, TipHartie,"
                       " TipFactura, Casierie, NumarCopii) VALUES"
                       " (1, 'Facturi', 'DMF', 'F', 1, 9999, 'A4', 'Normal', 0, 2),"
                       " (2, 'Avize', 'DMA', 'A', 1, 9999, 'A4', 'Normal', 0, 1) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO Casierii ([Cod Casierie], [Denumire Casierie], Casier) VALUES"
                       " (1, 'Casieria centrala', 'Popescu Ana') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO Banci ([Cod Banca], Descriere, Cont) VALUES (1, 'Banca Demo', '5121')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO AlteIncasari (Cod, Descriere, Cont) VALUES ('CHIRII', 'Chirii incasate', '706'),"
                       " ('DOBANZI', 'Dobanzi bancare', '766') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO AltePlati (Cod, Descriere, Cont) VALUES ('CHIRIE', 'Chirie sediu', '612'),"
                       " ('UTILITATI', 'Energie si apa', '605') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO TipuriBonConsum (NumarBonConsum, Descriere, [Forma Tiparire], Cont, Ec) VALUES"
                       " (1, 'Plus la inventar', 'Bon Consum', '371', 2),"
                       " (2, 'Consum materiale', 'Bon Consum', '602', 3),"
                       " (3, 'Transfer intre depozite', 'AVIZ', '371', 4) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO pTerti (Nume, Prenume, SerieBI, NumarBI, EliberatDe, MijlocTransport, NrAuto, Id)"
                       " VALUES ('Ionescu', 'Mihai', 'BV', '123456', 'SPCLEP Brasov', 'Auto', 'BV-01-ABC', 1)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO yC1 (Cod, Tip, Denumire) VALUES ('VANZ', 0, 'Vanzari'), ('ADM', 1, 'Administrativ')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO yC2 (CodC, Cod, Denumire) VALUES ('MAG1', 'VANZ', 'Magazinul 1')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO pOFT (Cod, Denumire, nru) VALUES ('ASAMB', 'Asamblare', 0) ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO mf_Grupe (Cod, Descriere, Amortizare) VALUES ('2.1', 'Cladiri', 40)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO mf_SECTII (Sectie, Descriere) VALUES ('SEDIU', 'Sediul central')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO sal_grupe (Grupe) VALUES ('TESA'), ('PRODUCTIE') ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO sal_parametri (Id, CotaCASS, CotaSomaj, CotaPensie, CotaImpozit,"
                       " DeducerePersonala, SporNoapte, SporOreSup) VALUES (1, 10, 0.5, 25, 10, 0, 25, 75)"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO zConta_IDef (IdInregistrare, Descriere) VALUES (1, 'Incasare client')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("INSERT INTO ZConta_LiniiDef (CrtInreg, Cont, DEnum, Ordine) VALUES"
                       " (1, '5311', 'Casa', 1), (1, '4111', 'Clienti', 2) ON CONFLICT DO NOTHING"),
    });
}

}  // namespace server::demo
