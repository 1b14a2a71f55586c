/*
 * Turns the text of an exec call into a procedure name and a list of arguments. A cheap look at
 * the first word turns plain SQL away, a pattern then separates name from arguments, and the
 * arguments are split at commas and read one by one by literal(). Text that is no call gives an
 * empty result, while a call with broken quoting throws.
 */
#include "platform/db/execcall.h"

#include "platform/os/eroare.h"

#include <QRegularExpression>

namespace platform::db::detail {

namespace {

[[noreturn]] void malformed(const QString &sql) {
    throw Eroare(err::EroareSql, QStringLiteral("Apel de procedura gresit: %1").arg(sql),
                 QStringLiteral("Legatura"));
}

// The order of the tests decides the type: NULL, then quoted text, whole number, decimal number,
// and last the bare word as text. So '12' stays text, 12 becomes an integer and 1.5 a double.
// `sql` serves only for the error message.
QVariant literal(const QString &text, const QString &sql) {
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    QString quoted = t;
    // The N goes only when a quote follows it directly, so N'abc' loses it and a bare word such as
    // Nord stays whole.
    if (quoted.startsWith(QLatin1Char('N'), Qt::CaseInsensitive) && quoted.size() > 1 &&
        quoted.at(1) == QLatin1Char('\''))
        quoted.remove(0, 1);
    if (quoted.startsWith(QLatin1Char('\''))) {
        // A lone quote both starts and ends with a quote, hence the length test. Text after the
        // closing quote, as in 'a'b, is refused here.
        if (quoted.size() < 2 || !quoted.endsWith(QLatin1Char('\'')))
            malformed(sql);
        return quoted.mid(1, quoted.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    bool ok = false;
    const qlonglong whole = t.toLongLong(&ok);
    if (ok)
        return whole;
    const double d = t.toDouble(&ok);
    if (ok)
        return d;
    return t;
}

}  // namespace

std::optional<ExecCall> parseExecCall(const QString &sql) {
    // Nearly every text is plain SQL: a look at its first word spares it the pattern below.
    qsizetype first = 0;
    while (first < sql.size() && sql.at(first).isSpace())
        ++first;
    // Four letters cover both "exec" and "execute"; a longer word that merely begins so is turned
    // away by the pattern, which wants a blank after the keyword.
    if (!QStringView(sql).mid(first, 4).startsWith(QLatin1String("exec"), Qt::CaseInsensitive))
        return std::nullopt;
    // The argument group is lazy, so closing blanks and semicolons fall to the last part of the
    // pattern: "exec dbo.Name 1, 'a';" gives "dbo.Name" and "1, 'a'". The dot matches line breaks,
    // so arguments may run over several lines.
    static const QRegularExpression head(
        QStringLiteral("^\\s*(?:exec|execute)\\s+((?:\\[[^\\]]+\\]|[\\w]+)(?:\\.(?:\\[[^\\]]+\\]|[\\w]+))*)"
                       "\\s*(.*?)[\\s;]*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = head.match(sql);
    if (!m.hasMatch())
        return std::nullopt;
    ExecCall call;
    // "dbo.Name" or "[ALFA_2009].[dbo].[Name]": the procedure is the last part.
    QString name = m.captured(1).section(QLatin1Char('.'), -1);
    name.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    call.name = name;

    // Split the arguments on commas outside quotes.
    const QString rest = m.captured(2);
    QStringList parts;
    QString current;
    bool inQuote = false;
    // A doubled quote inside a text flips the flag twice and leaves it as it was. So "1, 'a, b'"
    // splits into "1" and " 'a, b'", not into three.
    for (QChar ch : rest) {
        if (ch == QLatin1Char('\''))
            inQuote = !inQuote;
        if (ch == QLatin1Char(',') && !inQuote) {
            parts.append(current);
            current.clear();
        } else {
            current.append(ch);
        }
    }
    if (inQuote)
        malformed(sql);
    // A call without arguments keeps an empty list, but after a comma the last part counts even
    // when blank: "1," gives two arguments, the second an empty text.
    if (!current.trimmed().isEmpty() || !parts.isEmpty())
        parts.append(current);

    // The @ must come first in the part, so a quoted text that contains "@x = 1" remains a
    // positional value.
    static const QRegularExpression named(QStringLiteral("^\\s*@(\\w+)\\s*=\\s*(.*)$"),
                                          QRegularExpression::DotMatchesEverythingOption);
    for (const QString &part : parts) {
        ExecArgument arg;
        QString value = part;
        const auto n = named.match(part);
        if (n.hasMatch()) {
            arg.name = n.captured(1);
            value = n.captured(2);
        }
        // Only a bare question mark takes a bound value; '?' in quotes goes to literal() and stays
        // text.
        if (value.trimmed() == QLatin1String("?"))
            arg.placeholder = true;
        else
            arg.value = literal(value, sql);
        call.arguments.append(arg);
    }
    return call;
}

}  // namespace platform::db::detail
