/*
 * Decides whether a document's date falls after the closing date stored for its company and
 * family. The check reads that date from the catalogue, compares it and, on refusal, builds and
 * shows a message. Nothing is cached, so each check queries the database again.
 */
#include "shell/validare.h"

#include "platform/components/cutiemesaj.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "shell/modulsubrutine.h"

#include <QStringList>

namespace shell {

namespace {
const QStringList ColoaneValidare{QStringLiteral("Plati"), QStringLiteral("Incasari"), QStringLiteral("JC"),
                                  QStringLiteral("JV"), QStringLiteral("OD")};
const QDate FaraValidare{1900, 1, 1};
}  // namespace

bool EsteColoanaValidare(const QString &coloana)
{
    // The match is case-sensitive: "Plati" passes, "plati" does not.
    return ColoaneValidare.contains(coloana);
}

QDate DataUltimeiValidari(platform::db::Legatura &legatura, int idSocietate, const QString &coloana)
{
    // Must precede the query: a column name cannot be bound like the ID, so it is spliced into the
    // SQL text.
    if (!EsteColoanaValidare(coloana))
        throw platform::Eroare(platform::err::IndiceInAfaraDomeniului,
                               QStringLiteral("Coloana de validare necunoscuta: %1").arg(coloana));
    // The column is one of the five names above, never data.
    auto rs = legatura.Execute(QStringLiteral("SELECT %1 FROM AdmTessel.Societati WHERE ID = ?").arg(coloana),
                               {idSocietate});
    if (rs->Eof())
        return {};
    // Keeps the yyyy-MM-dd part of a timestamp; empty or unreadable text gives an invalid date,
    // the same result as a missing row.
    return QDate::fromString(rs->Fields(0).Value().toString().left(10), Qt::ISODate);
}

// Strict comparison: with validation on 31/03/2024, a document of 31/03 is refused and one of
// 01/04 passes. An invalid document date always fails.
bool DupaValidare(const QDate &data, const QDate &validare)
{
    // Dates are whole days here; the missing date is noon of 1 January 1900, which rounds to
    // that day (halves to the even day).
    return data.isValid() && data > (validare.isValid() ? validare : FaraValidare);
}

QString MesajDataGresita(const QDate &validare, const QDate &data)
{
    const QString format = QStringLiteral("dd/MM/yyyy");
    return QStringLiteral("Data documentului introdus nu poate fi mai mica decit data ultimei validari \r\n"
                          "Data ultimei validari : ") +
           (validare.isValid() ? validare : FaraValidare).toString(format) +
           QStringLiteral("\r\nData document introdus : ") + data.toString(format) +
           QStringLiteral("\r\nAlegeti alta data !");
}

// An unknown column throws before any message appears, so false means only a refused date.
bool VerificaDataValidare(platform::db::Legatura &legatura, int idSocietate, const QString &coloana,
                          const QDate &data)
{
    const QDate validare = DataUltimeiValidari(legatura, idSocietate, coloana);
    if (DupaValidare(data, validare))
        return true;
    ModulSubrutine::objMesaj().Arata(MesajDataGresita(validare, data), 48, 0, QStringLiteral("DATA GRESITA"), 0, 0);
    return false;
}

}  // namespace shell
