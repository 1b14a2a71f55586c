#include "orders/numerotare.h"

#include "platform/db/legatura.h"
#include "platform/db/randcitit.h"

namespace orders {

qint64 numarUrmator(platform::db::Legatura &legatura, const QString &tabel, const QString &coloana,
                    const QString &prefix)
{
    // The prefix, a constant of the code, is written into the pattern: SQLite plans a LIKE by
    // its pattern, so a bound one would make it prepare the statement again at every save. The
    // keys are walked as they are read, with no recordset to hold them.
    QString tipar = prefix;
    tipar.replace(QLatin1Char('\''), QStringLiteral("''"));
    qint64 maxim = -1;
    legatura.Parcurge(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE '%3%'").arg(coloana, tabel, tipar), {},
                      [&](const platform::db::RandCitit &r) {
                          const QByteArrayView cheie = r.text(0);
                          const QByteArrayView rest = cheie.sliced(qMin(cheie.size(), qsizetype(prefix.size())));
                          if (rest.isEmpty() || rest.size() > 18)
                              return;
                          for (char c : rest)
                              if (c < '0' || c > '9')
                                  return;
                          maxim = qMax(maxim, rest.toByteArray().toLongLong());
                      });
    return maxim + 1;
}

QString inainteDeLiniuta(const QString &text, const QString &separator)
{
    const qsizetype i = text.indexOf(separator, 0, Qt::CaseInsensitive);
    return i < 0 ? text : text.left(i);
}

}  // namespace orders
