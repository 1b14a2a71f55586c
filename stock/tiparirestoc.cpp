// The prints of the stock documents: the voucher (print form "Bon Consum"), the accounting note
// (any other form) and the delivery note ("Aviz"), each built in memory from the screen as the
// user left it and handed to its report component by name.
//
// A print needs its lookups to answer: a product without a type account, a document type
// without an account, a missing company, series, depot or product row, or a value longer than
// its field stops the print with a message that names what is missing, rather than printing a
// document with holes in it.
#include "stock/osbonconsum.h"

#include "platform/components/cutiemesaj.h"
#include "platform/controls/datepicker.h"
#include "platform/controls/frame.h"
#include "platform/controls/textbox.h"
#include "platform/db/adoconstants.h"
#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/db/recordsetmemorie.h"
#include "platform/linegrids/grilaliniimiscare.h"
#include "platform/os/eroare.h"
#include "platform/os/program.h"
#include "platform/os/vbruntime.h"
#include "platform/reports/reportfactory.h"
#include "shell/amdialba.h"
#include "shell/modulsubrutine.h"
#include "shell/salvare.h"

#include <QRegularExpression>

namespace stock {

namespace {

using namespace platform::db;

platform::db::Legatura &legatura() { return aMdiAlba::instance().Legatura(); }
ContextDocument &ctx() { return ModulSubrutine::Context(); }

// What stops a print: the message names the missing or over-long value.
struct TiparireOprita {
    // Shown to the user as it stands. The struct does not derive from platform::Eroare, so
    // PrinteazaDocumentStoc needs a separate catch for it.
    QString mesaj;
};

// A text into field `i`; one longer than the field stops the print.
void pune(Recordset &rs, int i, const QString &text)
{
    // A defined size of 0 means no limit is checked. Otherwise the limit itself still fits: a unit
    // of 15 characters goes into the voucher's UM field, one of 16 stops the print.
    Field &f = rs.Fields(i);
    if (f.DefinedSize() > 0 && text.size() > f.DefinedSize())
        throw TiparireOprita{QStringLiteral("Valoarea \"%1\" este prea lunga pentru campul %2 (cel mult %3 caractere).")
                                 .arg(text, f.Name())
                                 .arg(f.DefinedSize())};
    f.setValue(text);
}

// The first column of the first row, or a stop naming `ce` when there is none or it is NULL.
QString citeste(const QString &sql, const QVariantList &valori, const QString &ce)
{
    auto rs = legatura().Execute(sql, valori);
    // An empty string is accepted as an answer; only a missing row or a NULL stops the print.
    if (rs->Eof() || rs->Fields(0).Value().isNull())
        throw TiparireOprita{ce};
    return rs->Fields(0).Value().toString();
}

// Because of the inner join, an unknown product, one without a matching type and a type with a
// NULL account all end in the same message.
QString contProdus(const QString &cod)
{
    return citeste(QStringLiteral("SELECT t.Cont FROM TipuriProduse t INNER JOIN CoduriProdus p ON t.[Tip Produs] = p.[Tip Produs]"
                                  " WHERE p.[Cod Produs] = ?"),
                   {cod}, QStringLiteral("Produsul %1 nu are cont (tipul lui de produs nu are cont).").arg(cod));
}

QString contDocument(const QString &tip)
{
    // The type arrives as text from a control's Tag. Text that is not a number is looked up as 0,
    // while the message keeps the original text.
    return citeste(QStringLiteral("SELECT Cont FROM TipuriBonConsum WHERE NumarBonConsum = ?"), {tip.toInt()},
                   QStringLiteral("Tipul de document %1 nu are cont.").arg(tip));
}

QString unitate(const QString &cod)
{
    auto rs = legatura().Execute(QStringLiteral("SELECT [Unitate De Vanzare] FROM CoduriProdus WHERE [Cod Produs] = ?"), {cod});
    // Unlike `citeste`, only a missing product stops the print here; a product whose unit is NULL
    // prints with an empty unit.
    if (rs->Eof())
        throw TiparireOprita{QStringLiteral("Produsul %1 nu exista in nomenclator.").arg(cod)};
    return rs->Fields(0).Value().toString();
}

// The company's columns a delivery note prints for a party, in the order it reads them.
const QStringList ColoaneSocietate{QStringLiteral("Judetul"), QStringLiteral("DenumireS"), QStringLiteral("Adresa"),
                                   QStringLiteral("CodFiscal"), QStringLiteral("J"), QStringLiteral("Banca"),
                                   QStringLiteral("ContBanca")};

// The company's row: the columns asked for, in that order.
QStringList societate(const QStringList &coloane)
{
    // Column names cannot be bound as parameters, so they are joined into the statement itself.
    // Callers must pass fixed names or names checked against a fixed list, as the delivery note
    // does with the series' kind.
    auto rs = legatura().Execute(QStringLiteral("SELECT %1 FROM AdmTessel.Societati WHERE ID = ?").arg(coloane.join(u',')),
                                 {ModulSubrutine::Sesiune().IdSocietate});
    if (rs->Eof())
        throw TiparireOprita{QStringLiteral("Societatea curenta nu exista in catalog.")};
    QStringList valori;
    // A NULL column becomes an empty string and keeps its place, so callers can rely on positions.
    for (int i = 0; i < coloane.size(); ++i)
        valori << rs->Fields(i).Value().toString();
    return valori;
}

QString dupaLinie(const QString &text)
{
    // Only the first dash counts: "3-Nord-Vest" gives "Nord-Vest". Text without a dash comes back
    // whole, and blanks after the dash are kept.
    const int i = text.indexOf(u'-');
    return i < 0 ? text : text.mid(i + 1);
}

// Pads with a leading zero, so 7 gives "07" and 12 stays "12".
QString doiDigiti(int n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

// Rounds to a whole number first and then groups the thousands, giving text for the delivery
// note's price and value columns.
QString intreg(double x) { return platform::os::formatVB(platform::os::roundVB(x), QStringLiteral("##,##0")); }

void apeleaza(const QString &clasa, const QString &metoda, QVariantList &args)
{
    auto &rapoarte = platform::reports::ReportFactory::standard();
    // A report that is not registered is skipped without a message, so the caller finishes as if
    // it had printed.
    if (rapoarte.has(clasa))
        rapoarte.createAndCall(clasa, metoda, args);
}

}  // namespace

// Picks the document by the form name kept in the first text box's Tag, builds its recordset and
// calls the report. Stops raised anywhere below, including in PrinteazaAvizStoc, are caught here,
// so the helpers can throw without touching the wait frame or the main window.
void OsBonConsum::PrinteazaDocumentStoc(bool tipareste)
{
    aMdiAlba::instance().setEnabled(false);
    frmAsteapta->show();
    const QString forma = (*txt)(0)->Tag();
    // The class steers both prints: 2 is a receipt, 3 an issue and 4 a transfer.
    const int ec = clasa();
    try {
        if (forma == QLatin1String("Aviz")) {
            PrinteazaAvizStoc(tipareste);
        } else {
            auto linii = LiniiBon->Linii();
            const QString document = ctx().DocumentCurent;
            const QDate data = DataInv->Value().date();
            // The same box serves twice: its Tag holds the document type, its text the party
            // printed on the voucher.
            const QString tip = (*txt)(1)->Tag();
            // Declared before the branches because the row callbacks capture it by reference; each
            // branch must create the recordset before it calls `fiecareMarfa`.
            std::shared_ptr<Recordset> rs;
            // Every goods line (no text line, no empty one) with its product's account and the
            // document type's account, in the lines' order.
            auto fiecareMarfa = [&](const auto &rand) {
                for (int i = 1, n = linii->NumarElemente(); i <= n; ++i) {
                    const auto *r = linii->Element(i);
                    if (!r->Text().isEmpty() || r->esteGol())
                        continue;
                    // Both accounts are read before the callback adds its row, so a missing one
                    // stops the print with no row begun. As the reads sit inside the loop, a
                    // document without goods lines asks for no account at all.
                    const QString produs = contProdus(r->CodProdus());
                    const QString cont = contDocument(tip);
                    rand(*r, produs, cont);
                }
            };
            const bool bon = forma == QLatin1String("Bon Consum");
            if (bon) {
                const QString unitatea = societate({QStringLiteral("DenumireS")}).value(0);
                // The first fourteen columns are text and follow the order of `valori` below; the
                // last three are numbers and are set by index. Adding or moving a column means
                // changing both places.
                rs = recordsetInMemorie({{"Unitatea", adChar, 100}, {"NumarDoc", adChar, 50}, {"Zi", adChar, 2}, {"Luna", adChar, 2},
                                {"An", adChar, 4}, {"Comanda", adChar, 50}, {"Predator", adChar, 50},
                                {"Primitor", adChar, 50}, {"NrComanda", adChar, 50}, {"DenProdus", adChar, 50},
                                {"Debitor", adChar, 50}, {"Creditor", adChar, 50}, {"CodProdus", adChar, 15},
                                {"UM", adChar, 15}, {"CantNecesar", adDouble, 0}, {"CantElib", adDouble, 0},
                                {"Pret", adDouble, 0}});
                // This is the receipt's order: the second box hands over and the first receives.
                // An issue turns the two round.
                QString predator = (*txt)(1)->text(), primitor = (*txt)(0)->text();
                if (ec == 3)
                    std::swap(predator, primitor);
                else if (ec == 4) {
                    // In a transfer both boxes hold a depot as number, dash and name, and only the
                    // name is printed: "2-Central" becomes "Central".
                    predator = dupaLinie((*txt)(1)->text());
                    primitor = dupaLinie((*txt)(0)->text());
                }
                fiecareMarfa([&](const auto &r, const QString &produs, const QString &cont) {
                    // Read before AddNew, so a product missing from the catalogue does not leave a
                    // half-filled row.
                    const QString um = unitate(r.CodProdus());
                    rs->AddNew();
                    // Debitor and Creditor depend on the class. With product account 301 and type
                    // account 601, a receipt gives 301 and 601, an issue 601 and 301, and a
                    // transfer a blank in both. The two order fields are left empty.
                    const QString valori[] = {unitatea, document, doiDigiti(data.day()), doiDigiti(data.month()),
                                              QString::number(data.year()), QString(), predator, primitor, QString(),
                                              r.DenumireProdus(),
                                              ec == 2 ? produs : ec == 3 ? cont : QStringLiteral(" "),
                                              ec == 2 ? cont : ec == 3 ? produs : QStringLiteral(" "),
                                              r.CodProdus(), um};
                    // The bound must equal the number of entries in `valori`, and the numeric
                    // fields start right after it at 14.
                    for (int k = 0; k < 14; ++k)
                        pune(*rs, k, valori[k]);
                    // The screen has a single quantity per line, so the needed and the released
                    // columns get the same figure.
                    rs->Fields(14).setValue(r.Cantitate());
                    rs->Fields(15).setValue(r.Cantitate());
                    rs->Fields(16).setValue(r.pretNeconvertit());
                    rs->Update();
                });
                // The report reads its arguments by position. The class is passed as quint8, so
                // the variant holds an unsigned byte rather than an int.
                QVariantList args{QStringLiteral("BonConsum"), QVariant::fromValue(rs),
                                  platform::os::formatDate(data, QStringLiteral("dd/mm/yyyy")), QVariant(tipareste),
                                  QVariant::fromValue(quint8(ec))};
                apeleaza(QStringLiteral("RaportEliberareMateriale"), QStringLiteral("Apel"), args);
            } else {
                // Five text columns in the order of `valori`, then the amount, one row for each
                // goods line.
                rs = recordsetInMemorie({{"DataOper", adChar, 10}, {"NrDoc", adChar, 50}, {"Explicatie", adChar, 50},
                                {"Debit", adChar, 50}, {"Credit", adChar, 50}, {"Suma", adDouble, 0}});
                fiecareMarfa([&](const auto &r, const QString &produs, const QString &cont) {
                    rs->AddNew();
                    // The same entry as the document's voucher: a receipt debits the product's
                    // stock account against the document type's account, an issue debits the
                    // type's account (the consumption) and credits the stock. A transfer moves
                    // the stock account to itself: product account first.
                    const bool iesire = ec == 3;
                    // With product account 301 and type account 601, a receipt or a transfer
                    // writes debit 301 and credit 601, and an issue writes debit 601 and credit
                    // 301.
                    const QString valori[] = {platform::os::formatDate(data, QStringLiteral("dd/MM/yyyy")), document,
                                              (*txt)(2)->text(), iesire ? cont : produs, iesire ? produs : cont};
                    for (int k = 0; k < 5; ++k)
                        pune(*rs, k, valori[k]);
                    // The amount is the unconverted price times the quantity, not rounded here:
                    // 2.5 times 4 gives 10.
                    rs->Fields(5).setValue(r.pretNeconvertit() * r.Cantitate());
                    rs->Update();
                });
                // Only class 2 is headed as an entry; a transfer is headed as an exit, together
                // with the issues.
                QVariantList args{QVariant::fromValue(rs), ec == 2 ? QStringLiteral("INTRARE") : QStringLiteral("IESIRE"),
                                  QVariant(tipareste)};
                apeleaza(QStringLiteral("RaportMonografie"), QStringLiteral("Apel"), args);
            }
        }
    } catch (const TiparireOprita &o) {
        // On failure the wait frame is handed to EsecInAsteptare and the method returns, so the
        // two closing steps at the end run only after a print that went through.
        shell::EsecInAsteptare(frmAsteapta, o.mesaj, 16, QStringLiteral("Tiparire"));
        return;
    } catch (const platform::Eroare &e) {
        shell::EsecInAsteptare(frmAsteapta, e.Descriere);
        return;
    }
    aMdiAlba::instance().setEnabled(true);
    frmAsteapta->hide();
}

// Builds a one-row header and a recordset of lines, then calls the delivery note's report. It
// catches nothing itself: a missing series, depot or product leaves through the caller's handlers.
// A class outside 2 to 4 returns quietly and the caller restores the screen as after a print.
void OsBonConsum::PrinteazaAvizStoc(bool tipareste)
{
    const int ec = clasa();
    if (ec < 2 || ec > 4)
        return;
    auto linii = LiniiBon->Linii();
    // The delivery note takes its number from the fourth text box, not from the document context
    // that the other two prints use.
    const QString document = (*txt)(3)->text();
    // Field positions matter, since `valori` is filled by index: 0 to 7 describe the sender, 8 to
    // 15 the receiving party, and 16 to 18 the document and its delegate.
    auto antet = recordsetInMemorie({{"DenSoc", adVarChar, 50}, {"Sediul", adVarChar, 50}, {"Judetul", adVarChar, 50},
                            {"CodF", adVarChar, 20}, {"NrReg", adVarChar, 20}, {"Banca", adVarChar, 50},
                            {"Cont", adVarChar, 50}, {"Aut", adVarChar, 30}, {"Tert", adVarChar, 50},
                            {"NrRegT", adVarChar, 20}, {"CodFT", adVarChar, 20}, {"SediulT", adVarChar, 65},
                            {"JudetulT", adVarChar, 30}, {"ContT", adVarChar, 50}, {"BancaT", adVarChar, 50},
                            {"AutT", adVarChar, 30}, {"Document", adVarChar, 50}, {"DataDoc", adVarChar, 20},
                            {"Delegat", adVarChar, 200}});
    auto rs = recordsetInMemorie({{"CRT", adInteger, 50}, {"DenumireProdus", adVarChar, 50}, {"UnitV", adVarChar, 50},
                         {"Cantitatea", adDouble, 0}, {"Pret", adVarChar, 20}, {"ValNet", adVarChar, 20},
                         {"Text", adVarChar, 100}, {"Document", adVarChar, 50}});
    // All nineteen entries start empty, so a field that no branch sets prints as empty.
    QStringList valori(19);
    // The company's columns, in the order of ColoaneSocietate, go to the header fields given.
    auto puneSocietatea = [&valori](const QStringList &societate, std::initializer_list<int> campuri) {
        // Pairs the values with the fields one by one. A list shorter than the fields gives empty
        // text, and values beyond the last field are ignored.
        int k = 0;
        for (int camp : campuri)
            valori[camp] = societate.value(k++);
    };
    // A receipt keeps one copy; issues and transfers replace it with the count stored for their
    // series.
    QVariant copii = 1;
    if (ec == 2) {
        // A receipt: the company receives.
        valori[0] = (*txt)(1)->text();
        // The numbers follow ColoaneSocietate: county to 12, name to 8, address to 11, tax code to
        // 10, J to 9, bank to 14 and bank account to 13.
        puneSocietatea(societate(ColoaneSocietate), {12, 8, 11, 10, 9, 14, 13});
    } else {
        // Series, a blank, the number within the series.
        const int blanc = document.indexOf(u' ');
        if (blanc < 0)
            throw TiparireOprita{QStringLiteral("Numarul %1 nu este dintr-o serie de avize.").arg(document)};
        const QString serie = document.left(blanc);
        // Takes the leading digits and ignores what follows, so "120 bis" gives 120. When there
        // are no digits the capture is empty and the number becomes 0.
        const qlonglong numar =
            QRegularExpression(QStringLiteral("^\\s*(\\d+)")).match(document.mid(blanc + 1)).captured(1).toLongLong();
        // The number is bound twice because the range test uses it twice. Both ends are included:
        // a series from 100 to 199 accepts 100 and 199 alike.
        auto s = legatura().Execute(QStringLiteral("SELECT TipFactura, NumarCopii FROM SeriiDocumente"
                                                   " WHERE FirstDoc <= ? AND LastDoc >= ? AND Serie = ?"),
                                    {numar, numar, serie});
        // A series row with a NULL kind is treated like a missing series, whereas an empty kind
        // counts as "Normal" just below.
        if (s->Eof() || s->Fields(0).Value().isNull())
            throw TiparireOprita{QStringLiteral("Seria documentului %1 nu exista.").arg(document)};
        QString fel = s->Fields(0).Value().toString();
        if (fel.isEmpty())
            fel = QStringLiteral("Normal");
        copii = s->Fields(1).Value();
        const bool normal = fel == QLatin1String("Normal");
        if (ec == 3) {
            // Works on a copy, because the shared list is constant and the licence column is
            // wanted only for some series.
            QStringList coloane = ColoaneSocietate;
            if (!normal) {
                // The kind is used as a column name in the company query, so only these three are
                // let through; any other stops the print before a statement is built from it.
                if (fel != QLatin1String("Alcool") && fel != QLatin1String("Cafea") && fel != QLatin1String("Tigari"))
                    throw TiparireOprita{QStringLiteral("Felul seriei \"%1\" nu are autorizatie pentru aviz.").arg(fel)};
                coloane << fel;
            }
            // An issue: the company sends, with the series' licence when it needs one.
            const QStringList c = societate(coloane);
            // Seven targets for the seven common columns: county to 2, name to 0, address to 1,
            // and the rest to 3 through 6. The licence, when asked for, is the eighth value and is
            // placed on its own in field 7.
            puneSocietatea(c, {2, 0, 1, 3, 4, 5, 6});
            valori[7] = normal ? QString() : c.value(7);
            valori[8] = (*txt)(1)->text();
        } else {
            // In a transfer the current depot stands as the sender, so its name and address take
            // the places the company has in an issue.
            auto sursa = legatura().Execute(QStringLiteral("SELECT [Denumire Depozit], AdresaDepozitului FROM Depozite"
                                                           " WHERE Depozit = ?"),
                                            {int(ctx().DepozitCurent)});
            if (sursa->Eof())
                throw TiparireOprita{QStringLiteral("Depozitul %1 nu exista.").arg(ctx().DepozitCurent)};
            valori[0] = sursa->Fields(0).Value().toString();
            valori[1] = sursa->Fields(1).Value().toString();
            // The company details have no counterpart for a depot and are filled with a blank.
            for (int k : {2, 3, 4, 5, 6})
                valori[k] = QStringLiteral(" ");
            valori[7] = normal ? QString() : QStringLiteral(" ");
            const QString destinatie = (*txt)(1)->text();
            valori[8] = dupaLinie(destinatie);
            // The part before the first dash is the depot number: "3-Central" gives 3 here and
            // "Central" as the party's name. Text that does not start with a number is looked up
            // as depot 0.
            const int numarDest = destinatie.section(u'-', 0, 0).trimmed().toInt();
            // The coalesce keeps a depot without an address printable: `citeste` would stop on
            // NULL, so only a missing depot row does.
            valori[11] = citeste(QStringLiteral("SELECT coalesce(AdresaDepozitului, '') FROM Depozite WHERE Depozit = ?"),
                                 {numarDest}, QStringLiteral("Depozitul %1 nu exista.").arg(numarDest));
        }
    }
    valori[16] = document;
    valori[17] = platform::os::formatDate(DataInv->Value().date(), QStringLiteral("dd/mm/yyyy"));
    valori[18] = QStringLiteral(":::::");
    antet->AddNew();
    for (int k = 0; k < 19; ++k)
        pune(*antet, k, valori[k]);
    for (int i = 1, n = linii->NumarElemente(); i <= n; ++i) {
        const auto *r = linii->Element(i);
        // Text lines are kept here, unlike in the voucher and the accounting note; only empty
        // lines are dropped.
        if (r->esteGol())
            continue;
        // A text line has no product to look up, so its unit stays empty. For goods the read comes
        // before AddNew, so a missing product begins no row.
        const QString um = r->Text().isEmpty() ? unitate(r->CodProdus()) : QString();
        rs->AddNew();
        rs->Fields(0).setValue(r->Crt());
        pune(*rs, 1, r->DenumireProdus());
        pune(*rs, 2, um);
        rs->Fields(3).setValue(r->Cantitate());
        // Price and value are text columns, each rounded by itself, so the printed values need not
        // add up to the total. Two lines of 10.4 print as 10 and 10, while the total passed below
        // is taken from the lines' own TotalNet.
        pune(*rs, 4, intreg(r->pretNeconvertit()));
        pune(*rs, 5, intreg(r->Valoare()));
        pune(*rs, 6, r->Text());
        pune(*rs, 7, document);
        rs->Update();
    }
    const int cod = ec == 2 ? 59 : 9;
    // The condition as a whole picks the value: a receipt takes 39 whatever its length, while an
    // issue or a transfer takes 8 up to 30 lines and 39 from the 31st.
    const int hartie = ec == 2 || LiniiBon->NrLiniiDoc() > 30 ? 39 : 8;
    // The lines' values travel rounded; the total is the document's own.
    QVariantList args{QVariant(tipareste), QVariant::fromValue(antet), QVariant::fromValue(rs), cod, hartie, copii,
                      platform::os::programFolder(), QString(), linii->TotalNet()};
    apeleaza(QStringLiteral("RaportInsotire"), QStringLiteral("AvizView"), args);
}

}  // namespace stock
