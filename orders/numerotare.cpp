#include "orders/numerotare.h"

#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

namespace orders {

qint64 numarUrmator(platform::db::Legatura &legatura, const QString &tabel, const QString &coloana,
                    const QString &prefix)
{
    // The prefix holds neither "%" nor "_"; it is bound all the same.
    auto rs = legatura.Execute(QStringLiteral("SELECT %1 FROM %2 WHERE %1 LIKE ?").arg(coloana, tabel),
                               {prefix + QStringLiteral("%")});
    qint64 maxim = -1;
    for (; !rs->Eof(); rs->MoveNext()) {
        const QString rest = rs->Fields(0).Value().toString().mid(prefix.size());
        if (rest.isEmpty() || rest.size() > 18)
            continue;
        bool cifre = true;
        for (QChar c : rest)
            cifre = cifre && c.isDigit() && c.unicode() < 128;
        if (cifre)
            maxim = qMax(maxim, rest.toLongLong());
    }
    return maxim + 1;
}

QString inainteDeLiniuta(const QString &text, const QString &separator)
{
    const qsizetype i = text.indexOf(separator, 0, Qt::CaseInsensitive);
    return i < 0 ? text : text.left(i);
}

}  // namespace orders
