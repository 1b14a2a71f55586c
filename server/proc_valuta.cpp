/*
 * Adds a currency as a new exchange-rate column plus its LpVal row. The code is normalised and
 * checked first because a column name cannot be a bound parameter and has to be spliced into the
 * ALTER TABLE text.
 */
#include "server/proc_valuta.h"
#include "platform/db/structura.h"

#include "platform/db/field.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"
#include "platform/os/eroare.h"
#include "server/apelprocedura.h"

#include <QRegularExpression>

namespace server {

QString codValutaValid(const QString &cod)
{
    static const QRegularExpression trei(QStringLiteral("\\A[A-Z]{3}\\z"));
    // Trimming and upper-casing come before the match, so " Usd " passes as USD while "EURO" and
    // "U2D" come back empty.
    const QString c = cod.trimmed().toUpper();
    if (!trei.match(c).hasMatch() || c == QLatin1String("ROL"))
        return {};
    return c;
}

void AdaugaValuta(platform::db::Legatura &legatura, platform::db::Parametri &parametri)
{
    ApelProcedura apel(QStringLiteral("AdaugaValuta"), {{QStringLiteral("Valuta"), TipParametru::Text, 10}},
                       parametri);
    const QString valuta = codValutaValid(apel.text(QStringLiteral("Valuta")));
    if (valuta.isEmpty())
        throw platform::Eroare(EroareCodValuta, QStringLiteral("Cod valuta incorect!"), QStringLiteral("AdaugaValuta"));
    if (platform::db::coloanaExista(legatura, QStringLiteral("Curs Valutar"), valuta))
        throw platform::Eroare(EroareValutaExistenta, QStringLiteral("Valuta exista deja!"),
                               QStringLiteral("AdaugaValuta"));
    // The savepoint spans both statements and is released only after the second one succeeds.
    PunctSalvare punct(legatura);
    // The same column form as the table's own currencies (server/schema_treasury.cpp).
    legatura.Execute(QStringLiteral("ALTER TABLE [Curs Valutar] ADD COLUMN %1 REAL CHECK (%1 IS NULL OR %1 > 0)").arg(valuta));
    // An LpVal row left from before must not stop the column from being added.
    legatura.Execute(QStringLiteral("INSERT INTO LpVal (Valuta, Curs) VALUES (?, 1) ON CONFLICT DO NOTHING"), {valuta});
    punct.elibereaza();
}

}  // namespace server
