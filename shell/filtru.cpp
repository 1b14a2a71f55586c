/*
 * Turns list filter boxes and the month picker into SQL conditions and date ranges; ConditieFiltru
 * relies on TiparFiltru giving exactly "%" for a blank box.
 */
#include "shell/filtru.h"

namespace shell {

QString TiparFiltru(const QString &text) {
    if (text.trimmed().isEmpty())
        return QStringLiteral("%");
    QString tipar = text;
    return tipar.replace(QLatin1Char('/'), QLatin1Char('%'));
}

QString ConditieFiltru(const QString &coloana, const QString &text, QVariantList &valori)
{
    const QString tipar = TiparFiltru(text);
    // A box holding just "/" also yields "%" and takes this branch.
    if (tipar == QLatin1String("%"))
        return coloana + QStringLiteral(" IS NOT NULL");
    valori << tipar;
    return coloana + QStringLiteral(" LIKE ?");
}

bool IntervalLuna(int luna, int anLucru, QDate &de, QDate &panaLa)
{
    if (luna >= 1 && luna <= 12) {
        de = QDate(anLucru, luna, 1);
        panaLa = de.addMonths(1);
        return true;
    }
    if (luna == 13) {
        // With anLucru 2024: 2025-01-01 up to 2026-01-01.
        de = QDate(anLucru + 1, 1, 1);
        panaLa = de.addYears(1);
        return true;
    }
    return false;
}

}  // namespace shell
