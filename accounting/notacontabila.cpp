/*
 * Stores an accounting note and prepares the rows of its printed report. Saving gets a new key
 * from a stored procedure, removes the header being replaced, then inserts the lines and centre
 * rows under the new key, so a re-saved note changes key. The print takes its entries either from
 * lines in memory, through IntrariNota and RecordsetIntrari, or from the stored tables by SQL in
 * VizualizeazaNota. Both sources give the same seven columns in the same order, because the report
 * reads them by position. Amounts are stored multiplied by the rate, and the stored-note print
 * divides them by it again.
 */
#include "accounting/notacontabila.h"

#include "platform/db/adoconstants.h"
#include "platform/db/comanda.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/tranzactie.h"
#include "platform/os/eroare.h"
#include "platform/reports/reportfactory.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"

#include <QVariantList>

namespace accounting {

// Case is ignored, and whatever is neither OD nor JC falls to 152, an empty code included. A
// reversed JC note gives 150 + 1 = 151.
int ClasaCentre(const QString &jurnal, bool storno)
{
    const bool cheltuieli = jurnal.compare(QLatin1String("OD"), Qt::CaseInsensitive) == 0 ||
                            jurnal.compare(QLatin1String("JC"), Qt::CaseInsensitive) == 0;
    return (cheltuieli ? 150 : 152) + (storno ? 1 : 0);
}

// An exception from ScrieNota skips commit(), so undoing the work is left to the guard as it goes
// out of scope.
QString SalveazaNota(platform::db::Legatura &l, const NotaDeSalvat &nota)
{
    platform::db::Tranzactie tranzactie(l);
    const QString cheie = ScrieNota(l, nota);
    tranzactie.commit();
    return cheie;
}

namespace {

// Notes are not locked while open: another computer may have saved this note meanwhile (it then
// stands under a new key) or deleted it. There is nothing left to replace, and writing it again
// would make a second copy of the note or bring a deleted one back.
[[noreturn]] void notaDisparuta()
{
    // Thrown rather than returned, so that no caller can go on to commit: at the second check in
    // ScrieNota the new header has already been written.
    throw shell::RefuzSalvare{QStringLiteral("Acest document a fost sters!!"), 16, QStringLiteral("Inregistrare Stearsa")};
}

}  // namespace

QString ScrieNota(platform::db::Legatura &l, const NotaDeSalvat &nota)
{
    using namespace platform::db;
    // Looked at before the new header takes a number: a note gone meanwhile may have left its
    // number free for the new header.
    if (!nota.cheieVeche.isEmpty() &&
        l.Execute(QStringLiteral("SELECT COUNT(*) FROM zConta_CapInregistrari WHERE IdDocument = ?"), {nota.cheieVeche})
                ->Fields(0).Value().toInt() == 0)
        notaDisparuta();
    Comanda cmd(&l);
    cmd.setCommandText(QStringLiteral("NotaContabila"));
    cmd.setCommandType(adCmdStoredProc);
    Parametri &p = cmd.Parameters();
    p.Append(cmd.CreateParameter(QStringLiteral("Jurnal"), adVarWChar, adParamInput, 50, nota.jurnal));
    p.Append(cmd.CreateParameter(QStringLiteral("Doc"), adVarWChar, adParamInput, 50, nota.numar));
    p.Append(cmd.CreateParameter(QStringLiteral("Explicatie"), adVarWChar, adParamInput, 50, nota.explicatie));
    p.Append(cmd.CreateParameter(QStringLiteral("Data"), adDBTimeStamp, adParamInput, 0, nota.data));
    p.Append(cmd.CreateParameter(QStringLiteral("TipValuta"), adVarWChar, adParamInput, 50, nota.valuta));
    p.Append(cmd.CreateParameter(QStringLiteral("CursValutar"), adDouble, adParamInput, 0, nota.curs));
    p.Append(cmd.CreateParameter(QStringLiteral("Storno"), adBoolean, adParamInput, 0, nota.storno ? 1 : 0));
    p.Append(cmd.CreateParameter(QStringLiteral("DocX"), adVarWChar, adParamOutput, 50));
    cmd.Execute(nullptr, adExecuteNoRecords);
    // DocX is the eighth parameter appended, hence index 7 counting from zero. A parameter added
    // before it moves this index.
    const QString cheie = p.Item(7).Value().toString().trimmed();
    // Stops before the old header is deleted: without a key the lines and centre rows would have
    // no header to belong to.
    if (cheie.isEmpty())
        throw platform::Eroare(-2147217900, QStringLiteral("NotaContabila nu a intors cheia notei"), QStringLiteral("NotaContabila"));
    // The old header goes once the new one has its key, so a re-saved note never takes back the
    // number it had; it takes its lines (foreign key) and its centre rows (the server's trigger).
    // A save of the same note by another computer that was waiting on this row finds it gone.
    if (!nota.cheieVeche.isEmpty()) {
        // The count taken at the start may be out of date by now, so the number of rows really
        // deleted decides. Zero raises, and the new header goes with the caller's transaction.
        long sterse = 0;
        l.Execute(QStringLiteral("DELETE FROM zConta_CapInregistrari WHERE IdDocument = ?"), {nota.cheieVeche}, &sterse);
        if (sterse == 0)
            notaDisparuta();
    }

    // Amounts are converted here: a debit of 100 at a rate of 4.5 goes to NumarStocat as 450. The
    // lines carry the new key, so they can be written only after the procedure has returned it.
    for (const LinieNota &linie : nota.linii)
        l.Execute(QStringLiteral("INSERT INTO zContaLinii_I (Crt, Cont, TitluCont, Debit, Credit, Document)"
                                 " VALUES (?, ?, ?, ?, ?, ?)"),
                  {linie.crt, linie.cont, linie.explicatie, ModulSubrutine::NumarStocat(nota.curs * linie.debit),
                   ModulSubrutine::NumarStocat(nota.curs * linie.credit), cheie});

    if (!nota.centre.isEmpty()) {
        // A centre row names its line by number, taken as the line's place in the list counted
        // from 1: 2 reads at(1). The lines must therefore be numbered 1, 2, 3 in list order. A
        // number outside the list gives an empty line, so the row is written with an empty account
        // instead of reading past the end.
        const auto linia = [&nota](int crt) -> LinieNota {
            return crt >= 1 && crt <= nota.linii.size() ? nota.linii.at(crt - 1) : LinieNota{};
        };
        // One yC3 row stands for the whole note and takes the account of the first centre row's
        // line, even when later rows belong to other lines.
        l.Execute(QStringLiteral("INSERT INTO yC3 (Document, Data, Cod, Denumire, Ec, Cont) VALUES (?, ?, ?, ?, ?, ?)"),
                  {cheie, nota.data.toString(Qt::ISODate), nota.jurnal, nota.denumire, ClasaCentre(nota.jurnal, nota.storno),
                   linia(nota.centre.first().linie).cont});
        const QString ycr = QStringLiteral("INSERT INTO YCR (Document, CrtD, CodD, DenumireD, Crt, CodC, Valoare, Cont, Tip)"
                                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        // Each centre row becomes two YCR rows with the same amount and position, one with cod and
        // Tip 0, one with centru and Tip 1. Three centre rows thus make six inserts.
        for (const RandCentru &r : nota.centre) {
            const LinieNota L = linia(r.linie);
            const double valoare = ModulSubrutine::NumarStocat(r.suma * nota.curs);
            l.Execute(ycr, {cheie, r.linie, L.cont, L.explicatie, r.pozitie, r.cod, valoare, L.cont, 0});
            l.Execute(ycr, {cheie, r.linie, L.cont, L.explicatie, r.pozitie, r.centru, valoare, L.cont, 1});
        }
    }
    return cheie;
}

// Sets each line against the single line of the other side. With debit A 100, credit B 60 and
// credit C 40, the debit is single: A is skipped and the entries are A/B 60 and A/C 40, kind
// INTRARE. With several lines on both sides no side is single, and each line is entered with its
// own account as both debit and credit.
QList<Intrare> IntrariNota(const QList<LinieNota> &linii, QString &tip)
{
    int debite = 0, credite = 0;
    // These point into the caller's list, which does not change here. They stay null for a side
    // without lines and are read only when that side's flag says it has exactly one.
    const LinieNota *debit = nullptr, *credit = nullptr;
    for (const LinieNota &l : linii) {
        if (l.debit != 0) {
            ++debite;
            debit = &l;
        } else {
            // A line with no amount at all is counted as a credit too, so beside one real credit
            // it makes two and the credit side is no longer single.
            ++credite;
            credit = &l;
        }
    }
    bool debitUnic = debite == 1;
    bool creditUnic = credite == 1;
    int start = 0;
    // One debit against one credit: with both flags set the loop would skip both lines and give no
    // entry. The first line is kept as the counter-line and passed over by start, so the second
    // gives the one entry. Debit first yields INTRARE, credit first IESIRE.
    if (debitUnic && creditUnic) {
        start = 1;
        if (linii.first().debit != 0)
            creditUnic = false;
        else
            debitUnic = false;
    }
    QList<Intrare> intrari;
    for (int i = start; i < linii.size(); ++i) {
        const LinieNota &l = linii.at(i);
        // The counter-line is recognised by its account, not its place, just as the SQL in
        // VizualizeazaNota compares Cont.
        if ((creditUnic && l.cont == credit->cont) || (debitUnic && l.cont == debit->cont))
            continue;
        Intrare e;
        e.explicatie = l.explicatie;
        e.debit = debitUnic ? debit->cont : l.cont;
        e.credit = creditUnic ? credit->cont : l.cont;
        e.suma = l.debit > 0 ? l.debit : l.credit;
        e.expl = debitUnic ? debit->explicatie : creditUnic ? credit->explicatie : QString();
        intrari << e;
    }
    tip = debitUnic ? QStringLiteral("INTRARE") : QStringLiteral("IESIRE");
    return intrari;
}

namespace {

// The fields are declared before Open because this recordset has no query behind it to define
// them. Their order is that of the columns selected in VizualizeazaNota; change both together.
std::shared_ptr<platform::db::Recordset> recordsetGol()
{
    using namespace platform::db;
    auto rs = std::make_shared<Recordset>();
    rs->setCursorLocation(adUseClient);
    rs->Fields().Append(QStringLiteral("DataOper"), adChar, 10);
    rs->Fields().Append(QStringLiteral("NrDoc"), adChar, 100);
    rs->Fields().Append(QStringLiteral("Explicatie"), adChar, 100);
    rs->Fields().Append(QStringLiteral("Debit"), adChar, 50);
    rs->Fields().Append(QStringLiteral("Credit"), adChar, 50);
    rs->Fields().Append(QStringLiteral("Suma"), adDouble, 0);
    rs->Fields().Append(QStringLiteral("Expl"), adChar, 100);
    rs->Open();
    return rs;
}

}  // namespace

std::shared_ptr<platform::db::Recordset> RecordsetIntrari(const QString &data, const QString &nrDoc,
                                                          const QList<Intrare> &intrari)
{
    auto rs = recordsetGol();
    // Texts longer than their field are cut to it, as a fixed-length field keeps them.
    const auto pune = [&rs](int camp, const QString &text) {
        rs->Fields(camp).setValue(text.left(int(rs->Fields(camp).DefinedSize())));
    };
    for (const Intrare &e : intrari) {
        rs->AddNew();
        pune(0, data);
        pune(1, nrDoc);
        pune(2, e.explicatie);
        pune(3, e.debit);
        pune(4, e.credit);
        rs->Fields(5).setValue(e.suma);
        pune(6, e.expl);
        rs->Update();
    }
    // After the last Update the cursor stands on the row just added, so it is taken back for the
    // reader. The test matters because in ADO moving within an empty recordset is an error.
    if (rs->RecordCount() > 0)
        rs->MoveFirst();
    return rs;
}

void ApeleazaMonografia(std::shared_ptr<platform::db::Recordset> intrari, const QString &tip, bool tipareste,
                        const QString &valuta, double curs, bool storno)
{
    auto &fabrica = platform::reports::ReportFactory::standard();
    const QString clasa = QStringLiteral("RaportMonografie");
    if (!fabrica.has(clasa))
        return;
    // The order of these six values is the contract with the report's Apel method.
    QVariantList argumente{QVariant::fromValue(intrari), tip, tipareste, valuta, curs, storno};
    try {
        fabrica.createAndCall(clasa, QStringLiteral("Apel"), argumente);
    } catch (const platform::Eroare &) {
        // The component tells its own failures; the window goes on as it was.
    }
}

// Up to two lines are read as one debit joined to one credit; more lines need the search for the
// single side. The kind, currency, rate and reversal flag are read separately, so the report is
// called even when no entry is found.
void VizualizeazaNota(platform::db::Legatura &l, const QString &cheie)
{
    const int linii = l.Execute(QStringLiteral("SELECT COUNT(*) FROM zContaLinii_I WHERE Document = ?"), {cheie})
                          ->Fields(0).Value().toInt();
    std::shared_ptr<platform::db::Recordset> intrari;
    if (linii > 2) {
        // One row per line whose account is neither the single debit's nor the single credit's;
        // a side joins in only when it has exactly one line.
        const QString unic = QStringLiteral(
            "(SELECT Document, Cont, TitluCont FROM zContaLinii_I WHERE Document = ? AND %1 <> 0"
            " AND (SELECT COUNT(*) FROM zContaLinii_I WHERE Document = ? AND %1 <> 0) = 1)");
        // The key is bound five times: twice in each of the two subqueries and once in the last
        // WHERE. A side that is not single joins nothing, and COALESCE then falls back to the
        // line's own account. A stored 450 at a rate of 4.5 prints as 100.
        intrari = l.Execute(
            QStringLiteral("SELECT fmt_date103(c.DataDocument), COALESCE(c.NumarDocument, '') || ' - ' ||"
                           " COALESCE(c.ExplicatieDoc, ''), l.TitluCont, COALESCE(d.Cont, l.Cont), COALESCE(k.Cont, l.Cont),"
                           " ABS(l.Debit - l.Credit) / c.RataCurs, COALESCE(d.TitluCont, COALESCE(k.TitluCont, l.TitluCont))"
                           " FROM zConta_CapInregistrari c INNER JOIN zContaLinii_I l ON c.IdDocument = l.Document"
                           " LEFT JOIN ") + unic.arg(QStringLiteral("Debit")) +
                QStringLiteral(" d ON d.Document = c.IdDocument LEFT JOIN ") + unic.arg(QStringLiteral("Credit")) +
                QStringLiteral(" k ON k.Document = c.IdDocument"
                               " WHERE c.IdDocument = ? AND l.Cont <> COALESCE(d.Cont, '') AND l.Cont <> COALESCE(k.Cont, '')"
                               " ORDER BY l.Crt"),
            {cheie, cheie, cheie, cheie, cheie});
    } else {
        // A note without a credit line, or without a debit line, returns no row here.
        intrari = l.Execute(
            QStringLiteral("SELECT fmt_date103(cap.DataDocument), COALESCE(cap.NumarDocument, '') || ' - ' ||"
                           " COALESCE(cap.ExplicatieDoc, ''), d.TitluCont, d.Cont, c.Cont,"
                           " ABS(d.Debit - d.Credit) / cap.RataCurs, c.TitluCont"
                           " FROM zConta_CapInregistrari cap INNER JOIN zContaLinii_I d ON cap.IdDocument = d.Document"
                           " INNER JOIN zContaLinii_I c ON cap.IdDocument = c.Document"
                           " WHERE d.Debit <> 0 AND c.Credit <> 0 AND cap.IdDocument = ?"),
            {cheie});
    }
    QString tip = QStringLiteral("IESIRE");
    QString valuta = QStringLiteral("ROL");
    double curs = 1;
    bool storno = false;
    // Two or more credit lines make INTRARE, one makes IESIRE. Because of the GROUP BY, a note
    // without credit lines returns no row instead of a zero count, which is what the Eof test
    // below relies on.
    auto felul = l.Execute(
        QStringLiteral("SELECT CASE WHEN COUNT(*) > 1 THEN 'INTRARE' ELSE 'IESIRE' END, cap.TipValuta, cap.RataCurs, cap.Storno"
                       " FROM zConta_CapInregistrari cap INNER JOIN zContaLinii_I d ON cap.IdDocument = d.Document"
                       " WHERE cap.IdDocument = ? AND d.Credit <> 0 GROUP BY cap.TipValuta, cap.RataCurs, cap.Storno"),
        {cheie});
    if (felul->Eof()) {
        // No credit line: the kind is "IESIRE", the rest comes from the header itself.
        felul = l.Execute(QStringLiteral("SELECT 'IESIRE', TipValuta, RataCurs, Storno FROM zConta_CapInregistrari"
                                         " WHERE IdDocument = ?"),
                          {cheie});
    }
    // Still at the end if the header itself is gone; the defaults set above then go to the report.
    if (!felul->Eof()) {
        tip = felul->Fields(0).Value().toString();
        valuta = felul->Fields(1).Value().toString();
        curs = felul->Fields(2).Value().toDouble();
        storno = felul->Fields(3).Value().toInt() != 0;
    }
    felul->Close();
    ApeleazaMonografia(intrari, tip, false, valuta, curs, storno);
}

}  // namespace accounting
