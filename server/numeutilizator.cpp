/*
 * Decides which user names may exist and when two spellings are the same name. Comparison goes
 * through formaNumelui, which acelasiNume and numeStocat share. Refusal goes through
 * caracterRefuzat, used both by the check made here and by the character class built for
 * PostgreSQL, so the two refuse the same characters.
 */
#include "server/numeutilizator.h"

#include "platform/os/eroare.h"

namespace server {

namespace {

bool caracterRefuzat(char32_t c)
{
    const QChar::Category categorie = QChar::category(c);
    return categorie == QChar::Other_Control || categorie == QChar::Other_Format;
}

// The cedilla forms, as case folding leaves them, and their comma-below letters.
QString virguleInLocDeSedile(QString forma)
{
    // Small letters are enough, because the text is already case-folded: Ş (U+015E) arrives as ş
    // (U+015F).
    forma.replace(QChar(0x015F), QChar(0x0219));   // ş -> ș
    forma.replace(QChar(0x0163), QChar(0x021B));   // ţ -> ț
    return forma;
}

QString escapePg(char32_t c)
{
    return c <= 0xFFFF ? QStringLiteral("\\u%1").arg(uint(c), 4, 16, QLatin1Char('0'))
                       : QStringLiteral("\\U%1").arg(uint(c), 8, 16, QLatin1Char('0'));
}

}  // namespace

QString formaNumelui(const QString &nume)
{
    // Composing comes first, so that s with a combining cedilla is one letter by the time the
    // cedilla forms are replaced.
    return virguleInLocDeSedile(nume.trimmed().normalized(QString::NormalizationForm_C).toCaseFolded());
}

bool acelasiNume(const QString &a, const QString &b)
{
    return formaNumelui(a) == formaNumelui(b);
}

// Gives back the stored spelling, not the typed one. With "Ana" and "ANA" stored, "ANA" finds
// itself and "ana" finds the first.
std::optional<QString> numeStocat(const QStringList &stocate, const QString &tastat)
{
    const QString exact = tastat.trimmed();
    if (stocate.contains(exact))
        return exact;
    const QString forma = formaNumelui(tastat);
    for (const QString &nume : stocate)
        if (formaNumelui(nume) == forma)
            return nume;
    return std::nullopt;
}

std::optional<QString> motivNumeRefuzat(const QString &nume)
{
    const QString n = nume.trimmed();
    if (n.isEmpty())
        return QStringLiteral("Numele utilizatorului lipseste");
    if (n.size() > LungimeMaximaNume)
        return QStringLiteral("Numele utilizatorului este prea lung (cel mult %1 caractere)").arg(LungimeMaximaNume);
    // Whole code points are needed: the halves of a surrogate pair would not show the character's
    // category.
    for (const char32_t c : n.toUcs4()) {
        if (!caracterRefuzat(c))
            continue;
        return QChar::category(c) == QChar::Other_Control
                   ? QStringLiteral("Numele utilizatorului nu poate contine caractere de control")
                   : QStringLiteral("Numele utilizatorului nu poate contine caractere de formatare invizibile");
    }
    return std::nullopt;
}

void verificaNumeNou(const QString &nume)
{
    if (const auto motiv = motivNumeRefuzat(nume))
        throw platform::Eroare(platform::err::ArgumentGresit, *motiv, QStringLiteral("server"));
}

// Scans all of Unicode, so the text is built on the first call and kept.
QString clasaCaractereRefuzatePg()
{
    static const QString clasa = [] {
        // NUL is no character of a PostgreSQL text, nor of its patterns.
        QString text = QStringLiteral("[");
        for (char32_t c = 1; c <= 0x10FFFF; ++c) {
            if (!caracterRefuzat(c))
                continue;
            char32_t ultim = c;
            while (ultim < 0x10FFFF && caracterRefuzat(ultim + 1))
                ++ultim;
            text += escapePg(c);
            if (ultim != c)
                text += QLatin1Char('-') + escapePg(ultim);
            c = ultim;
        }
        return text + QLatin1Char(']');
    }();
    return clasa;
}

}  // namespace server
