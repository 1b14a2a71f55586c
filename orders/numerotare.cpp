#include "orders/numerotare.h"

#include "platform/db/legatura.h"
#include "platform/db/randcitit.h"
#include "platform/db/scriere.h"

namespace orders {

namespace {

// The longest number a key may end in; a longer rest is not a number of the series.
constexpr int kCifreMaxime = 18;

// The number after `prefix` in `cheie`, -1 when the rest is not a plain number.
qint64 numarDinCheie(QByteArrayView cheie, qsizetype prefix)
{
    const QByteArrayView rest = cheie.sliced(qMin(cheie.size(), prefix));
    if (rest.isEmpty() || rest.size() > kCifreMaxime)
        return -1;
    for (char c : rest)
        if (c < '0' || c > '9')
            return -1;
    return rest.toByteArray().toLongLong();
}

}  // namespace

qint64 numarUrmator(platform::db::Legatura &legatura, const QString &tabel, const QString &coloana,
                    const QString &prefix)
{
    // Two reads of one row or so each, not a walk over every key of the series. A plain number
    // without a leading zero is the greater the longer it is, and among those of one length
    // the greater in text order: so the greatest is the first such key by (length, key)
    // descending, the order of the table's index on the length and the key. Numbers written
    // with leading zeros ("COMANDA 007") break that rule; they are the keys between "<prefix>0"
    // and "<prefix>1" (the key's index: the series' own first key "<prefix>0" is usually the
    // only one), read apart. The prefix, a constant of the code, and the bounds are written
    // into the text: SQLite plans a pattern by its text, so a bound one would make it prepare
    // the statement again at every save.
    // Two computers saving at once must not both read the same greatest key: on a server the
    // numbering of this table and prefix is held until the save's transaction ends.
    platform::db::blocheazaNumerotarea(legatura, tabel + QLatin1Char(' ') + prefix);
    QString text = prefix;
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    const qsizetype n = prefix.size();
    qint64 maxim = -1;
    const auto citeste = [&](const platform::db::RandCitit &r) { maxim = qMax(maxim, numarDinCheie(r.text(0), n)); };
    // The key's range holds the series' keys with a first digit of 1-9; the pattern repeats the
    // prefix for a server whose collation is not bytewise (it orders past blanks and signs).
    legatura.Parcurge(QStringLiteral("SELECT %1 FROM %2 WHERE length(%1) BETWEEN %6 AND %7"
                                     " AND %1 >= '%4' AND %1 < '%5' AND substr(%1, 1, %8) LIKE '%3'"
                                     " AND substr(%1, %6, 1) <> '0' AND substr(%1, %6) NOT GLOB '*[^0-9]*'"
                                     " ORDER BY length(%1) DESC, %1 DESC LIMIT 1")
                          .arg(coloana, tabel, text, text + QLatin1Char('1'), text + QLatin1Char(':'))
                          .arg(n + 1)
                          .arg(n + kCifreMaxime)
                          .arg(n),
                      {}, citeste);
    legatura.Parcurge(QStringLiteral("SELECT %1 FROM %2 WHERE %1 >= '%3' AND %1 < '%4'")
                          .arg(coloana, tabel, text + QLatin1Char('0'), text + QLatin1Char('1')),
                      {}, citeste);
    return maxim + 1;
}

qint64 numarListaNoua(platform::db::Legatura &legatura, const QString &prefix)
{
    static const std::pair<const char *, const char *> numite[] = {
        {"LP", "Lp"}, {"CC", "LP"}, {"Magazine", "Lp"}, {"Magazine", "LPS"}, {"Furnizori", "LP"}, {"Furnizori", "LPS"}};
    qint64 numar = 0;
    for (const auto &[tabel, coloana] : numite)
        numar = qMax(numar, numarUrmator(legatura, QString::fromLatin1(tabel), QString::fromLatin1(coloana), prefix));
    return numar;
}

QString inainteDeLiniuta(const QString &text, const QString &separator)
{
    const qsizetype i = text.indexOf(separator, 0, Qt::CaseInsensitive);
    return i < 0 ? text : text.left(i);
}

}  // namespace orders
