/*
 * Parses a search criterion into column, operator and value, then tests field values against it.
 * Quotes or # signs around the value decide the kind of comparison: with them it is textual,
 * without them numeric. The parser refuses what the matcher couldn't handle, so matching itself
 * reports a field that doesn't fit as no match instead of throwing.
 */
#include "platform/db/findcriteria.h"

#include "platform/db/dbvalues.h"
#include "platform/os/eroare.h"

#include <QRegularExpression>

namespace platform::db::detail {

namespace {

bool compareResult(int c, const QString &op) {
    if (op == QLatin1String("="))
        return c == 0;
    if (op == QLatin1String("<>"))
        return c != 0;
    if (op == QLatin1String("<"))
        return c < 0;
    if (op == QLatin1String(">"))
        return c > 0;
    if (op == QLatin1String("<="))
        return c <= 0;
    // Just ">=" is left here: the parser admits no other operator, and LIKE is handled before this
    // is called.
    return c >= 0;
}

}  // namespace

FindCriterion parseFindCriterion(const QString &criteria) {
    // A bare name ends at a blank or comparison sign, so names with blanks need brackets.
    // Two-character operators come before their first characters; otherwise "Pret <= 5" would
    // split into "<" and the value "= 5".
    static const QRegularExpression form(
        QStringLiteral("^\\s*(?:\\[([^\\]]+)\\]|([^\\s=<>]+))\\s*(<>|<=|>=|=|<|>|\\bLIKE\\b)\\s*(.*?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const auto m = form.match(criteria);
    if (!m.hasMatch())
        throw Eroare(err::ArgumentGresit, QStringLiteral("Criteriu de cautare gresit: %1").arg(criteria),
                     QStringLiteral("Recordset"));
    FindCriterion c;
    c.column = m.captured(1).isEmpty() ? m.captured(2) : m.captured(1);
    c.op = m.captured(3).toUpper();
    const QString value = m.captured(4);
    // The length test keeps a lone quote from serving as both opening and closing mark. Doubled
    // quotes inside become one: 'A''B' gives A'B.
    if (value.size() >= 2 && ((value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''))) ||
                              (value.startsWith(QLatin1Char('#')) && value.endsWith(QLatin1Char('#'))))) {
        c.isText = true;
        c.value = value.mid(1, value.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        return c;
    }
    bool ok = false;
    const double number = value.toDouble(&ok);
    // LIKE needs a quoted pattern, even for digits.
    if (!ok || c.op == QLatin1String("LIKE"))
        throw Eroare(err::ArgumentGresit, QStringLiteral("Criteriu de cautare gresit: %1").arg(criteria),
                     QStringLiteral("Recordset"));
    c.value = number;
    return c;
}

bool FindCriterion::matches(const QVariant &fieldValue) const {
    // Null matches no criterion, not even "<>".
    if (!fieldValue.isValid() || fieldValue.isNull())
        return false;
    if (isText) {
        const QString field = rightTrimmed(fieldValue.toString());
        const QString wanted = rightTrimmed(value.toString());
        if (op == QLatin1String("LIKE")) {
            QString pattern;
            // Each character but the wildcards is escaped, so "A.1*" becomes "A\.1.*" and its dot
            // matches a dot alone. The pattern is anchored: "AB*" finds "ABC" but not "XAB".
            for (QChar ch : wanted)
                pattern += (ch == QLatin1Char('*') || ch == QLatin1Char('%'))
                               ? QStringLiteral(".*")
                               : QRegularExpression::escape(QString(ch));
            const QRegularExpression re(QRegularExpression::anchoredPattern(pattern),
                                        QRegularExpression::CaseInsensitiveOption);
            return re.match(field).hasMatch();
        }
        // Quoted digits are ordered as text, so a field holding 10 isn't > '9'.
        return compareResult(field.compare(wanted, Qt::CaseInsensitive), op);
    }
    bool ok = false;
    const double field = fieldValue.typeId() == QMetaType::QString ? fieldValue.toString().trimmed().toDouble(&ok)
                                                                   : fieldValue.toDouble(&ok);
    // A text field can meet a numeric criterion, "007" equalling 7; text that is no number fails
    // even "<>".
    if (!ok)
        return false;
    const double wanted = value.toDouble();
    return compareResult(field < wanted ? -1 : field > wanted ? 1 : 0, op);
}

}  // namespace platform::db::detail
