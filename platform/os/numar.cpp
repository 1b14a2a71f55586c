/*
 * Turns typed text into numbers in two stages: a pattern decides whether the text is acceptable,
 * and only then is it converted, independently of the user's regional settings. A refusal is an
 * empty optional, never a substitute value.
 */
#include "platform/os/numar.h"

#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace platform::os {

namespace {
const QRegularExpression &formaNumar()
{
    static const QRegularExpression re(QStringLiteral("^[-+]?(\\d{0,%1})(?:[.,](\\d{0,%2}))?$")
                                           .arg(CifreIntregi)
                                           .arg(CifreZecimale));
    return re;
}
}  // namespace

QString mesajNumarNecitit(int zecimale)
{
    return QStringLiteral("Numarul nu poate fi citit: se accepta cifre, un semn - in fata si un punct sau o virgula"
                          " zecimala, cel mult %1 cifre inainte de virgula si %2 dupa ea.")
        .arg(CifreIntregi)
        .arg(zecimale);
}

std::optional<double> citesteNumar(const QString &text, bool grupat)
{
    QString t = text.trimmed();
    // Commas count as grouping only beside a ".": "1,234.50" becomes 1234.50, but "1,234" keeps
    // its comma as the decimal sign and reads as 1.234. Misplaced groups such as "12,34.5" are
    // refused.
    if (grupat && t.contains(QLatin1Char('.'))) {
        static const QRegularExpression grupe(QStringLiteral("^[-+]?\\d{1,3}(,\\d{3})*(\\.\\d*)?$"));
        if (t.contains(QLatin1Char(',')) && !grupe.match(t).hasMatch())
            return std::nullopt;
        t.remove(QLatin1Char(','));
    }
    const auto m = formaNumar().match(t);
    // The pattern allows both digit groups to be empty, so a lone "-" or "." gets past it and is
    // stopped here.
    if (!m.hasMatch() || (m.capturedLength(1) == 0 && m.capturedLength(2) == 0))
        return std::nullopt;
    QString c = t;
    c.replace(QLatin1Char(','), QLatin1Char('.'));
    // The text is brought to a plain form before conversion: "5," becomes "5" and "-,5" becomes
    // "-0.5".
    if (c.endsWith(QLatin1Char('.')))
        c.chop(1);
    if (c.startsWith(QLatin1Char('.')) || c.startsWith(QLatin1String("-.")) || c.startsWith(QLatin1String("+.")))
        c.insert(c.indexOf(QLatin1Char('.')), QLatin1Char('0'));
    bool ok = false;
    const double v = QLocale::c().toDouble(c, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

std::optional<qint64> citesteIntreg(const QString &text)
{
    const QString t = text.trimmed();
    static const QRegularExpression re(QStringLiteral("^[-+]?\\d{1,%1}$").arg(CifreIntregi));
    if (!re.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

}  // namespace platform::os
