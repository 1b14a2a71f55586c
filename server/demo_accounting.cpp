// Demo rows of the accounting journals: supplier and client invoices and general notes with
// their lines (a reversal, a validated note, one in euro and the reversal with centre rows),
// the budget figures of the demo centre, and a piece-work record; the price lists are the
// trade documents' demo. The keys have the form NotaContabila gives them.
#include "server/demo.h"
#include "server/executie.h"

namespace server::demo {

void accounting(const QSqlDatabase &db, int an)
{
    auto data = [an](int luna, int zi) { return QDate(an, luna, zi).toString(Qt::ISODate); };
    struct Nota {
        const char *id, *jurnal, *numar;
        int luna, zi;
        const char *explicatie, *valuta;
        double curs;
        int storno, validat;
    };
    const Nota note[] = {
        {"NOTA CONTABILA 1", "JC", "F100", 1, 10, "Furnizor Demo SRL*RO111", "ROL", 1, 0, 1},
        {"NOTA CONTABILA 2", "JC", "F101", 2, 3, "Furnizor Demo SRL*RO111", "EUR", 4.5, 0, 0},
        {"NOTA CONTABILA 3", "JV", "V200", 1, 15, "Client Demo SA*RO222", "ROL", 1, 0, 0},
        {"NOTA CONTABILA 4", "JV", "V201", 2, 20, "Client Demo SA*RO222", "ROL", 1, 1, 0},
        {"NOTA CONTABILA 5", "OD", "1", 1, 31, "Inchidere luna ianuarie", "ROL", 1, 0, 0},
        {"NOTA CONTABILA 6", "OD", "2", 2, 28, "Salarii februarie", "ROL", 1, 0, 0},
    };
    for (const Nota &n : note)
        executa(db, QStringLiteral("INSERT INTO zConta_CapInregistrari (IdDocument, Jurnal, NumarDocument,"
                                   " DataDocument, ExplicatieDoc, TipValuta, RataCurs, Storno, Validat)"
                                   " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                {QString::fromLatin1(n.id), QString::fromLatin1(n.jurnal), QString::fromLatin1(n.numar),
                 data(n.luna, n.zi), QString::fromLatin1(n.explicatie), QString::fromLatin1(n.valuta), n.curs,
                 n.storno, 0});
    struct Linie {
        const char *doc;
        int crt;
        const char *cont, *titlu;
        double debit, credit;
    };
    const Linie linii[] = {
        {"NOTA CONTABILA 1", 1, "371", "Marfuri", 1000, 0},  {"NOTA CONTABILA 1", 2, "4426", "TVA deductibila", 190, 0},
        {"NOTA CONTABILA 1", 3, "401", "Furnizori", 0, 1190},
        {"NOTA CONTABILA 2", 1, "628", "Alte servicii", 450, 0}, {"NOTA CONTABILA 2", 2, "401", "Furnizori", 0, 450},
        {"NOTA CONTABILA 3", 1, "4111", "Clienti", 595, 0},  {"NOTA CONTABILA 3", 2, "707", "Venituri din marfuri", 0, 500},
        {"NOTA CONTABILA 3", 3, "4427", "TVA colectata", 0, 95},
        {"NOTA CONTABILA 4", 1, "4111", "Clienti", -119, 0}, {"NOTA CONTABILA 4", 2, "707", "Venituri din marfuri", 0, -100},
        {"NOTA CONTABILA 4", 3, "4427", "TVA colectata", 0, -19},
        {"NOTA CONTABILA 5", 1, "121", "Profit si pierdere", 300, 0}, {"NOTA CONTABILA 5", 2, "628", "Alte servicii", 0, 300},
        {"NOTA CONTABILA 6", 1, "641", "Salarii", 2000, 0},  {"NOTA CONTABILA 6", 2, "421", "Personal salarii", 0, 2000},
    };
    for (const Linie &l : linii)
        executa(db, QStringLiteral("INSERT INTO zContaLinii_I (Document, Crt, Cont, TitluCont, Debit, Credit)"
                                   " VALUES (?, ?, ?, ?, ?, ?) ON CONFLICT DO NOTHING"),
                {QString::fromLatin1(l.doc), l.crt, QString::fromLatin1(l.cont), QString::fromLatin1(l.titlu),
                 l.debit, l.credit});
    // A note is validated with its lines: a validated note's lines are kept as it is.
    for (const Nota &n : note)
        if (n.validat)
            executa(db, QStringLiteral("UPDATE zConta_CapInregistrari SET Validat = 1 WHERE IdDocument = ?"),
                    {QString::fromLatin1(n.id)});
    // The euro invoice's service and the client reversal's revenue spread over the demo centres
    // (each row twice: the group with Tip 0, the centre with Tip 1).
    executaToate(db, {
        QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES"
                       " ('NOTA CONTABILA 2', '%1', 'JC', 'Furnizor Demo SRL', 150, '628'),"
                       " ('NOTA CONTABILA 4', '%2', 'JV', 'Client Demo SA', 153, '707')"
                       " ON CONFLICT DO NOTHING").arg(data(2, 3), data(2, 20)),
        QStringLiteral("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Tip, Cont) VALUES"
                       " ('NOTA CONTABILA 2', 1, '628', 'Alte servicii', 1, 'VANZ', 450, 0, '628'),"
                       " ('NOTA CONTABILA 2', 1, '628', 'Alte servicii', 1, 'MAG1', 450, 1, '628'),"
                       " ('NOTA CONTABILA 4', 2, '707', 'Venituri din marfuri', 1, 'VANZ', -100, 0, '707'),"
                       " ('NOTA CONTABILA 4', 2, '707', 'Venituri din marfuri', 1, 'MAG1', -100, 1, '707')"
                       " ON CONFLICT DO NOTHING"),
        QStringLiteral("UPDATE yCB SET V = 1000 * LI, C = 600 * LI WHERE CodC = 'MAG1'"),
        // A piece-work record of the demo's production worker on the demo's production order, with
        // one of the demo's operation codes, waiting for validation in March: the first month whose
        // payroll the demo has not calculated, so calculating it asks for the validation first.
        QStringLiteral("INSERT INTO sal_acord (IDA, Data, Comanda, Cant, Marca, Cod, V) VALUES"
                       " (1, '%1', 'OP 1', 25, 'M3', 'A01', 0) ON CONFLICT DO NOTHING").arg(data(3, 10)),
    });
}

}  // namespace server::demo
