#include "platform/db/traducere.h"

#include "platform/os/eroare.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <optional>
#include <initializer_list>
#include <vector>

namespace platform::db::pg {

namespace {

enum class Tip { Cuvant, NumeCitat, Text, Numar, Parametru, Spatiu, Semn };

struct Jeton {
    Tip tip;
    QString text;    // as written (for NumeCitat: the name without its quotes)
    qsizetype inceput = 0;   // where it is in the statement, quotes included
    qsizetype sfarsit = 0;
};

bool incepeCuvant(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
bool inCuvant(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); }

std::vector<Jeton> imparte(const QString &s) {
    std::vector<Jeton> jetoane;
    const qsizetype n = s.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = s.at(i);
        const qsizetype start = i;
        if (c.isSpace()) {
            while (i < n && s.at(i).isSpace())
                ++i;
            jetoane.push_back({Tip::Spatiu, s.mid(start, i - start)});
        } else if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
            while (i < n && s.at(i) != QLatin1Char('\n'))
                ++i;
            jetoane.push_back({Tip::Spatiu, s.mid(start, i - start)});
        } else if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            jetoane.push_back({Tip::Spatiu, s.mid(start, i - start)});
        } else if (c == QLatin1Char('\'')) {
            ++i;
            while (i < n) {
                if (s.at(i) == QLatin1Char('\'')) {
                    if (i + 1 < n && s.at(i + 1) == QLatin1Char('\'')) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            jetoane.push_back({Tip::Text, s.mid(start, i - start)});
        } else if (c == QLatin1Char('$') && s.indexOf(QRegularExpression(QStringLiteral("\\$[A-Za-z_]*\\$")), i) == i) {
            // A dollar-quoted body (a function's, in the server's own definitions): passed whole.
            const qsizetype tagEnd = s.indexOf(QLatin1Char('$'), i + 1);
            const QString tag = s.mid(i, tagEnd - i + 1);
            const qsizetype end = s.indexOf(tag, tagEnd + 1);
            i = end < 0 ? n : end + tag.size();
            jetoane.push_back({Tip::Text, s.mid(start, i - start)});
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = s.indexOf(QLatin1Char(']'), i + 1);
            i = end < 0 ? n : end + 1;
            jetoane.push_back({Tip::NumeCitat, s.mid(start + 1, (end < 0 ? n : end) - start - 1)});
        } else if (c == QLatin1Char('"') || c == QLatin1Char('`')) {
            QString nume;
            ++i;
            while (i < n) {
                if (s.at(i) == c) {
                    if (i + 1 < n && s.at(i + 1) == c) {
                        nume += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                nume += s.at(i++);
            }
            jetoane.push_back({Tip::NumeCitat, nume});
        } else if (c == QLatin1Char('?')) {
            ++i;
            jetoane.push_back({Tip::Parametru, QStringLiteral("?")});
        } else if (incepeCuvant(c)) {
            while (i < n && inCuvant(s.at(i)))
                ++i;
            jetoane.push_back({Tip::Cuvant, s.mid(start, i - start)});
        } else if (c.isDigit() || (c == QLatin1Char('.') && i + 1 < n && s.at(i + 1).isDigit())) {
            while (i < n && (s.at(i).isLetterOrNumber() || s.at(i) == QLatin1Char('.')))
                ++i;
            jetoane.push_back({Tip::Numar, s.mid(start, i - start)});
        } else {
            ++i;
            jetoane.push_back({Tip::Semn, QString(c)});
        }
        jetoane.back().inceput = start;
        jetoane.back().sfarsit = i;
    }
    return jetoane;
}

bool este(const Jeton &j, const char *cuvant) {
    return j.tip == Tip::Cuvant && j.text.compare(QLatin1String(cuvant), Qt::CaseInsensitive) == 0;
}

// A GLOB pattern as an anchored regular expression: * any run, ? one character, [...] a class
// ([^...] negated as in GLOB), everything else literal.
QString globInRegex(const QString &glob) {
    QString r = QStringLiteral("^");
    for (qsizetype i = 0; i < glob.size(); ++i) {
        const QChar c = glob.at(i);
        if (c == QLatin1Char('*')) {
            r += QLatin1String(".*");
        } else if (c == QLatin1Char('?')) {
            r += QLatin1Char('.');
        } else if (c == QLatin1Char('[')) {
            const qsizetype end = glob.indexOf(QLatin1Char(']'), i + 2);
            if (end < 0) {
                r += QLatin1String("\\[");
                continue;
            }
            r += glob.mid(i, end - i + 1);
            i = end;
        } else if (QStringLiteral("\\.^$+(){}|").contains(c)) {
            r += QLatin1Char('\\');
            r += c;
        } else {
            r += c;
        }
    }
    return r + QLatin1Char('$');
}

bool esteSemn(const Jeton &j, const char *semn) { return j.tip == Tip::Semn && j.text == QLatin1String(semn); }

bool esteUnul(const Jeton &j, std::initializer_list<const char *> cuvinte) {
    for (const char *c : cuvinte)
        if (este(j, c))
            return true;
    return false;
}

// Words that are a value by themselves, never a name.
bool esteValoare(const Jeton &j) {
    return esteUnul(j, {"NULL", "TRUE", "FALSE", "CURRENT_DATE", "CURRENT_TIME", "CURRENT_TIMESTAMP"});
}

// One item of a select list, its tokens without blanks: computed and not named by the statement
// (no AS name, no bare name after it, not a column, maybe in parentheses).
bool calculataFaraNume(const std::vector<const Jeton *> &a) {
    if (a.empty())
        return false;
    const Jeton &ultim = *a.back();
    const bool nume = ultim.tip == Tip::NumeCitat || (ultim.tip == Tip::Cuvant && !esteValoare(ultim) && !este(ultim, "END"));
    if (nume && a.size() >= 2) {
        const Jeton &inainte = *a[a.size() - 2];
        if (este(inainte, "AS"))
            return false;
        // A bare name after a value, a closing parenthesis, END or a word that is no operator.
        const bool dupaValoare = esteSemn(inainte, ")") || inainte.tip == Tip::Text || inainte.tip == Tip::Numar ||
                                 inainte.tip == Tip::NumeCitat;
        const bool dupaCuvant = inainte.tip == Tip::Cuvant &&
            !esteUnul(inainte, {"AND", "OR", "NOT", "IS", "IN", "LIKE", "GLOB", "REGEXP", "MATCH", "BETWEEN", "CASE",
                                "WHEN", "THEN", "ELSE", "COLLATE", "ESCAPE", "DISTINCT", "ISNULL", "NOTNULL", "ALL"});
        if (dupaValoare || dupaCuvant)
            return false;
    }
    // Parentheses around the whole item change nothing.
    std::size_t de = 0, la = a.size();
    while (la - de >= 3 && esteSemn(*a[de], "(") && esteSemn(*a[la - 1], ")")) {
        int adancime = 0;
        std::size_t k = de;
        for (; k < la; ++k) {
            adancime += esteSemn(*a[k], "(") ? 1 : esteSemn(*a[k], ")") ? -1 : 0;
            if (adancime == 0)
                break;
        }
        if (k != la - 1)
            break;
        ++de;
        --la;
    }
    // A column: names joined by dots.
    for (std::size_t k = de; k < la; ++k) {
        const bool asteptNume = (k - de) % 2 == 0;
        const Jeton &x = *a[k];
        const bool ok = asteptNume ? x.tip == Tip::NumeCitat || (x.tip == Tip::Cuvant && !esteValoare(x)) : esteSemn(x, ".");
        if (!ok)
            return true;
    }
    return (la - de) % 2 == 0;
}

// The titles of the statement's computed, unnamed result columns, from the select list of its
// outermost first SELECT (after its WITH, before any UNION).
QHash<int, QString> titluriCalculate(const std::vector<Jeton> &j, const QString &sql) {
    QHash<int, QString> titluri;
    std::vector<const Jeton *> v;
    for (const Jeton &x : j)
        if (x.tip != Tip::Spatiu)
            v.push_back(&x);
    if (v.empty() || !esteUnul(*v.front(), {"SELECT", "WITH"}))
        return titluri;
    std::size_t k = 0;
    for (int adancime = 0; k < v.size(); ++k) {
        adancime += esteSemn(*v[k], "(") ? 1 : esteSemn(*v[k], ")") ? -1 : 0;
        if (adancime == 0 && este(*v[k], "SELECT"))
            break;
    }
    if (++k < v.size() && esteUnul(*v[k], {"DISTINCT", "ALL"}))
        ++k;
    std::vector<std::vector<const Jeton *>> articole(1);
    for (int adancime = 0; k < v.size(); ++k) {
        const Jeton &x = *v[k];
        if (adancime == 0 &&
            (esteSemn(x, ";") || esteSemn(x, ")") ||
             esteUnul(x, {"FROM", "WHERE", "GROUP", "HAVING", "ORDER", "LIMIT", "UNION", "INTERSECT", "EXCEPT", "WINDOW"})))
            break;
        adancime += esteSemn(x, "(") ? 1 : esteSemn(x, ")") ? -1 : 0;
        if (adancime == 0 && esteSemn(x, ","))
            articole.emplace_back();
        else
            articole.back().push_back(&x);
    }
    // A "*" stands for columns not counted here: the items before the first are counted from
    // the start, those after the last from the end.
    const auto stea = [](const std::vector<const Jeton *> &a) { return !a.empty() && esteSemn(*a.back(), "*"); };
    const int numar = int(articole.size());
    int primaStea = numar, ultimaStea = -1;
    for (int i = 0; i < numar; ++i)
        if (stea(articole[std::size_t(i)])) {
            primaStea = std::min(primaStea, i);
            ultimaStea = i;
        }
    for (int i = 0; i < numar; ++i) {
        const auto &a = articole[std::size_t(i)];
        if (stea(a) || (i > primaStea && i < ultimaStea) || !calculataFaraNume(a))
            continue;
        const qsizetype de = a.front()->inceput;
        titluri.insert(i < primaStea ? i : i - numar, sql.mid(de, a.back()->sfarsit - de));
    }
    return titluri;
}

QString literalText(const QString &literal) {   // 'it''s' -> it's
    return literal.mid(1, literal.size() - 2).replace(QLatin1String("''"), QLatin1String("'"));
}

QString caLiteral(const QString &text) {
    return QLatin1Char('\'') + QString(text).replace(QLatin1String("'"), QLatin1String("''")) + QLatin1Char('\'');
}

bool esteDefinitie(const std::vector<Jeton> &j) {
    std::vector<const Jeton *> primele;
    for (const Jeton &t : j) {
        if (t.tip == Tip::Spatiu)
            continue;
        primele.push_back(&t);
        if (primele.size() == 4)
            break;
    }
    if (primele.size() < 2)
        return false;
    if (este(*primele[0], "ALTER") && este(*primele[1], "TABLE"))
        return true;
    if (!este(*primele[0], "CREATE"))
        return false;
    for (std::size_t k = 1; k < primele.size(); ++k)
        if (este(*primele[k], "TABLE"))
            return true;
    return false;
}


// What this translation does not know how to write for PostgreSQL is refused, naming the form,
// rather than passed on to fail there, or worse, to mean something else.
[[noreturn]] void refuza(const QString &forma, const QString &sql) {
    throw Eroare(err::EroareSql,
                 QStringLiteral("Instructiunea nu poate fi scrisa pentru PostgreSQL: %1.\n%2").arg(forma, sql.simplified()),
                 QStringLiteral("PostgreSQL"));
}

// The index of the ")" that closes the "(" at `k`, or j.size().
std::size_t inchidere(const std::vector<Jeton> &j, std::size_t k) {
    int adancime = 0;
    for (; k < j.size(); ++k) {
        adancime += esteSemn(j[k], "(") ? 1 : esteSemn(j[k], ")") ? -1 : 0;
        if (adancime == 0)
            return k;
    }
    return j.size();
}

// The last token of a LIKE's pattern that starts at `k`: values, names, calls and parenthesised
// parts joined by || + - * /. j.size() when the pattern has another form.
std::size_t sfarsitTipar(const std::vector<Jeton> &j, std::size_t k) {
    const std::size_t n = j.size();
    const auto urmator = [&](std::size_t i) {
        for (++i; i < n && j[i].tip == Tip::Spatiu; ++i) {
        }
        return i;
    };
    while (k < n) {
        while (k < n && (esteSemn(j[k], "-") || esteSemn(j[k], "+")))
            k = urmator(k);
        if (k >= n)
            return n;
        const Jeton &x = j[k];
        if (esteSemn(x, "(")) {
            k = inchidere(j, k);
        } else if (x.tip == Tip::Cuvant && esteUnul(x, {"CASE", "SELECT", "NOT", "EXISTS", "AND", "OR", "ESCAPE", "ANY", "ALL", "SOME"})) {
            return n;
        } else if (x.tip == Tip::Cuvant || x.tip == Tip::NumeCitat) {
            std::size_t u = urmator(k);
            if (x.tip == Tip::Cuvant && u < n && esteSemn(j[u], "(")) {
                k = inchidere(j, u);
            } else {
                while (u < n && esteSemn(j[u], ".") && urmator(u) < n) {
                    k = urmator(u);
                    u = urmator(k);
                }
            }
        } else if (x.tip != Tip::Parametru && x.tip != Tip::Text && x.tip != Tip::Numar) {
            return n;
        }
        if (k >= n)
            return n;
        const std::size_t u = urmator(k);
        if (u + 1 < n && esteSemn(j[u], "|") && esteSemn(j[u + 1], "|"))
            k = urmator(u + 1);
        else if (u < n && (esteSemn(j[u], "+") || esteSemn(j[u], "-") || esteSemn(j[u], "*") || esteSemn(j[u], "/")))
            k = urmator(u);
        else
            return k;
    }
    return n;
}


// The next / previous token that is not blank: j.size() when there is none.
std::size_t dupa(const std::vector<Jeton> &j, std::size_t i) {
    for (++i; i < j.size() && j[i].tip == Tip::Spatiu; ++i) {
    }
    return i;
}

std::size_t inainteDe(const std::vector<Jeton> &j, std::size_t i) {
    while (i-- > 0)
        if (j[i].tip != Tip::Spatiu)
            return i;
    return j.size();
}

bool esteCuvantCheie(const Jeton &x) {
    return esteUnul(x, {"CASE", "SELECT", "NOT", "EXISTS", "AND", "OR", "ESCAPE", "ANY", "ALL", "SOME", "WHERE", "ON",
                        "WHEN", "THEN", "ELSE", "END", "IN", "IS", "LIKE", "GLOB", "BETWEEN", "HAVING", "BY", "SET"});
}

// The last token of the one value that starts at `k` (a parameter, a literal, a name maybe
// qualified, a call, a parenthesised part), or j.size() when something else starts there.
std::size_t sfarsitValoare(const std::vector<Jeton> &j, std::size_t k) {
    const std::size_t n = j.size();
    if (k >= n)
        return n;
    const Jeton &x = j[k];
    if (x.tip == Tip::Parametru || x.tip == Tip::Text || x.tip == Tip::Numar)
        return k;
    if (esteSemn(x, "("))
        return inchidere(j, k);
    if (x.tip == Tip::NumeCitat || (x.tip == Tip::Cuvant && !esteCuvantCheie(x))) {
        std::size_t u = dupa(j, k);
        if (x.tip == Tip::Cuvant && u < n && esteSemn(j[u], "("))
            return inchidere(j, u);
        while (u < n && esteSemn(j[u], ".") && dupa(j, u) < n) {
            k = dupa(j, u);
            u = dupa(j, k);
        }
        return k;
    }
    return n;
}

// The first token of the one value that ends at `k`, as sfarsitValoare reads it backwards, or
// j.size().
std::size_t inceputValoare(const std::vector<Jeton> &j, std::size_t k) {
    const std::size_t n = j.size();
    if (k >= n)
        return n;
    const Jeton &x = j[k];
    if (x.tip == Tip::Parametru || x.tip == Tip::Text || x.tip == Tip::Numar)
        return k;
    if (esteSemn(x, ")")) {
        int adancime = 0;
        for (std::size_t p = k + 1; p-- > 0;) {
            adancime += esteSemn(j[p], ")") ? 1 : esteSemn(j[p], "(") ? -1 : 0;
            if (adancime == 0) {
                const std::size_t f = inainteDe(j, p);
                return f < n && j[f].tip == Tip::Cuvant && !esteCuvantCheie(j[f]) && j[f].sfarsit == j[p].inceput ? f : p;
            }
        }
        return n;
    }
    if (x.tip == Tip::NumeCitat || (x.tip == Tip::Cuvant && !esteCuvantCheie(x))) {
        std::size_t p = inainteDe(j, k);
        while (p < n && esteSemn(j[p], ".") && inainteDe(j, p) < n) {
            k = inainteDe(j, p);
            p = inainteDe(j, k);
        }
        return k;
    }
    return n;
}

// Whether the token at `k` is an operator that binds a value to its neighbours more tightly
// than a comparison (|| + - * / %).
bool legaValori(const Jeton &x) {
    return esteSemn(x, "|") || esteSemn(x, "+") || esteSemn(x, "-") || esteSemn(x, "*") || esteSemn(x, "/") ||
           esteSemn(x, "%");
}

bool esteComparatie(const Jeton &x) {
    return esteSemn(x, "=") || esteSemn(x, "<") || esteSemn(x, ">") || esteSemn(x, "!");
}

// The comparison's other side for a COLLATE NOCASE written after the value [inceput, sfarsit]
// (sfarsit is the collation's name): its last token when it stands before (the cast goes after
// it, already written), its last token when it comes after, or nothing when the value is
// compared with nothing. SQLite compares both sides by the collation written on either; on
// PostgreSQL both sides must be citext, or the comparison is by the characters. A side that is
// more than one value is refused: a cast on its last value would not cover it.
struct AltaParte {
    std::size_t jeton;
    bool inainte;
};

std::optional<AltaParte> altaParteAComparatiei(const std::vector<Jeton> &j, std::size_t inceput, std::size_t sfarsit,
                                              const QString &sql) {
    const std::size_t n = j.size();
    const std::size_t stanga = inainteDe(j, inceput);
    const std::size_t dreapta = dupa(j, sfarsit);
    const bool legatStanga = stanga < n && legaValori(j[stanga]);
    const bool legatDreapta = dreapta < n && legaValori(j[dreapta]);
    const bool comparatStanga = stanga < n && esteComparatie(j[stanga]);
    const bool comparatDreapta = dreapta < n && esteComparatie(j[dreapta]);
    if (!comparatStanga && !comparatDreapta) {
        // Part of a larger value (a || b COLLATE NOCASE): compared, the cast would cover only
        // this part of it.
        std::size_t p = stanga;
        while (p < n && legaValori(j[p])) {
            while (p < n && legaValori(j[p]))
                p = inainteDe(j, p);
            const std::size_t q = inceputValoare(j, p);
            p = q < n ? inainteDe(j, q) : n;
        }
        std::size_t u = dreapta;
        while (u < n && legaValori(j[u])) {
            while (u < n && legaValori(j[u]))
                u = dupa(j, u);
            const std::size_t q = sfarsitValoare(j, u);
            u = q < n ? dupa(j, q) : n;
        }
        if ((p < n && esteComparatie(j[p])) || (u < n && esteComparatie(j[u])))
            refuza(QStringLiteral("COLLATE NOCASE pe o parte a unei valori comparate"), sql);
        return std::nullopt;
    }
    if (legatStanga || legatDreapta)
        refuza(QStringLiteral("COLLATE NOCASE pe o parte a unei valori comparate"), sql);
    if (comparatStanga) {
        std::size_t op = stanga;
        while (op > 0 && j[op - 1].tip == Tip::Semn && esteComparatie(j[op - 1]))
            --op;
        const std::size_t ultim = inainteDe(j, op);
        const std::size_t primul = inceputValoare(j, ultim);
        const std::size_t inaintePrimul = primul < n ? inainteDe(j, primul) : n;
        if (primul >= n || (inaintePrimul < n && legaValori(j[inaintePrimul])))
            refuza(QStringLiteral("COLLATE NOCASE comparat cu o expresie"), sql);
        return AltaParte{ultim, true};
    }
    std::size_t op = dreapta;
    while (op + 1 < n && j[op + 1].tip == Tip::Semn && esteComparatie(j[op + 1]))
        ++op;
    const std::size_t primul = dupa(j, op);
    const std::size_t ultim = sfarsitValoare(j, primul);
    const std::size_t dupaUltim = ultim < n ? dupa(j, ultim) : n;
    if (ultim >= n || (dupaUltim < n && legaValori(j[dupaUltim])))
        refuza(QStringLiteral("COLLATE NOCASE comparat cu o expresie"), sql);
    return AltaParte{ultim, false};
}

// date(value [, modifier]) or datetime(...) at `cuvant`, its "(" at `deschis`: marks the 'now'
// literal, and adds the modifier that changes nothing where there is none; a modifier that is
// not a signed number of days, months, years, hours, minutes or seconds, or more than one, is
// refused.
void datePeServer(const std::vector<Jeton> &j, std::size_t cuvant, std::size_t deschis, const QString &sql,
                  std::vector<QString> &inainteDeJeton, std::vector<bool> &acum) {
    const std::size_t inchis = inchidere(j, deschis);
    if (inchis >= j.size())
        refuza(QStringLiteral("%1 fara paranteza inchisa").arg(j[cuvant].text), sql);
    std::vector<std::vector<std::size_t>> argumente(1);
    int adancime = 0;
    for (std::size_t k = deschis + 1; k < inchis; ++k) {
        adancime += esteSemn(j[k], "(") ? 1 : esteSemn(j[k], ")") ? -1 : 0;
        if (adancime == 0 && esteSemn(j[k], ","))
            argumente.emplace_back();
        else if (j[k].tip != Tip::Spatiu)
            argumente.back().push_back(k);
    }
    if (argumente.front().empty() || argumente.size() > 2)
        refuza(QStringLiteral("%1 cu %2 argumente").arg(j[cuvant].text).arg(argumente.size()), sql);
    const std::vector<std::size_t> &valoare = argumente.front();
    if (valoare.size() == 1 && j[valoare.front()].tip == Tip::Text &&
        literalText(j[valoare.front()].text).trimmed().compare(QLatin1String("now"), Qt::CaseInsensitive) == 0)
        acum[valoare.front()] = true;
    const bool zi = este(j[cuvant], "DATE");
    if (argumente.size() == 1) {
        inainteDeJeton[inchis] += zi ? QLatin1String(", '+0 days'") : QLatin1String(", '+0 seconds'");
        return;
    }
    static const QRegularExpression interval(
        QStringLiteral("^\\s*[+-]?\\d+(\\.\\d+)?\\s+(days?|months?|years?|hours?|minutes?|seconds?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    const std::vector<std::size_t> &modificator = argumente.back();
    if (modificator.empty() ||
        (modificator.size() == 1 && j[modificator.front()].tip == Tip::Text &&
         !interval.match(literalText(j[modificator.front()].text)).hasMatch()))
        refuza(QStringLiteral("%1 cu modificatorul %2")
                   .arg(j[cuvant].text, modificator.empty() ? QString() : j[modificator.front()].text),
               sql);
}
}  // namespace

QHash<QString, QString> numeDeclarate(const Traducere &definitie) {
    static const QRegularExpression tabel(QStringLiteral("^\\s*(CREATE\\s+(TEMP\\w*\\s+)?TABLE|ALTER\\s+TABLE)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QSet<QString> cuvinte = [] {
        QSet<QString> k;
        for (const char *w : {"create", "temp", "temporary", "table", "alter", "add", "column", "drop", "rename", "to",
                              "if", "not", "exists", "text", "integer", "int", "bigint", "smallint", "tinyint", "real",
                              "float", "double", "numeric", "decimal", "money", "varchar", "char", "nvarchar", "nchar",
                              "date", "datetime", "time", "timestamp", "blob", "bit", "boolean", "primary", "key",
                              "null", "default", "unique", "check", "collate", "nocase", "nocase_rtrim", "references",
                              "on", "delete", "update", "cascade", "restrict", "set", "no", "action", "constraint",
                              "foreign", "autoincrement", "without", "rowid", "and", "or", "in", "is", "as", "like",
                              "between", "deferrable", "initially", "deferred", "current_timestamp", "true", "false",
                              "generated", "always", "stored", "virtual", "asc", "desc", "getdate"})
            k.insert(QString::fromLatin1(w));
        return k;
    }();
    QHash<QString, QString> nume;
    if (!tabel.match(definitie.text).hasMatch())
        return nume;
    for (auto it = definitie.numeScrise.cbegin(); it != definitie.numeScrise.cend(); ++it) {
        if (!cuvinte.contains(it.key()))
            nume.insert(it.key(), it.value());
    }
    return nume;
}

QString numePg(const QString &nume) {
    QString r = nume;
    for (QChar &c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + 32);
    return r;
}

QString numeCitat(const QString &nume) {
    return QLatin1Char('"') + numePg(nume).replace(QLatin1String("\""), QLatin1String("\"\"")) + QLatin1Char('"');
}

QString Traducere::numeColoana(const QString &numePg) const {
    return numeScrise.value(numePg, numePg);
}

QString Traducere::titluCalculat(int pozitie, int numar) const {
    if (titluriCalculate.isEmpty())
        return {};
    const auto deLaInceput = titluriCalculate.constFind(pozitie);
    if (deLaInceput != titluriCalculate.cend())
        return *deLaInceput;
    return titluriCalculate.value(pozitie - numar);
}

Traducere traduce(const QString &sql) {
    Traducere t;
    std::vector<Jeton> j = imparte(sql);
    const bool definitie = esteDefinitie(j);

    // The next / previous token that is not blank.
    const auto urmator = [&](std::size_t i) {
        for (++i; i < j.size(); ++i)
            if (j[i].tip != Tip::Spatiu)
                return i;
        return j.size();
    };
    const auto anterior = [&](std::size_t i) -> const Jeton * {
        while (i-- > 0)
            if (j[i].tip != Tip::Spatiu)
                return &j[i];
        return nullptr;
    };

    const std::size_t n = j.size();
    // After which token a LIKE's pattern ends, for its ESCAPE clause.
    std::vector<bool> escapeInainte(n + 1, false);
    // For each open parenthesis: whether it is a CAST's, whose AS names a type.
    std::vector<bool> casturi;

    QString out;
    out.reserve(sql.size() + 16);
    // In a table definition: where the current column's TEXT type word was written in `out`,
    // so a later COLLATE NOCASE of the same column turns it into citext.
    qsizetype pozitieText = -1;
    int adancime = 0;
    // The last word written and where, for "NOT GLOB".
    qsizetype pozitieUltimCuvant = -1;
    QString ultimCuvant;

    // Whether the IS at `i` compares with a value rather than NULL, TRUE or FALSE.
    const auto esteIsValoare = [&](std::size_t i) {
        // PostgreSQL's own "COMMENT ON ... IS 'text'" is no comparison.
        std::size_t primul = i;
        for (std::size_t p = i; p-- > 0 && !esteSemn(j[p], ";");)
            if (j[p].tip != Tip::Spatiu)
                primul = p;
        if (este(j[primul], "COMMENT"))
            return false;
        std::size_t k = urmator(i);
        if (k < n && este(j[k], "NOT"))
            k = urmator(k);
        return k < n && !esteUnul(j[k], {"NULL", "TRUE", "FALSE", "UNKNOWN", "DISTINCT"});
    };
    // Whether a word after `inainte` is a type: a CAST's, or a column's in a table definition
    // (after the column's name).
    const auto esteTip = [&](const Jeton *inainte) {
        if (!inainte)
            return false;
        if (este(*inainte, "AS"))
            return !casturi.empty() && casturi.back();
        return definitie && adancime <= 1 &&
               (inainte->tip == Tip::NumeCitat ||
                (inainte->tip == Tip::Cuvant &&
                 !esteUnul(*inainte, {"COLUMN", "ADD", "TABLE", "EXISTS", "TO", "AND", "OR", "NOT", "IS", "IN", "CHECK",
                                      "DEFAULT", "WHEN", "THEN", "ELSE", "SELECT", "WHERE", "ON", "BY"})));
    };

    // The first spelling of a name titles its column: the select list comes before the filters
    // and orders that may spell the same name otherwise ("[Ramas de facturat] > 0").
    const auto noteaza = [&](const QString &scris) {
        const QString mic = numePg(scris);
        if (mic != scris && !t.numeScrise.contains(mic))
            t.numeScrise.insert(mic, scris);
    };

    // Where each token's text ends in `out` (-1: not written as a token of its own), and after
    // which tokens a comparison's other side takes the cast to citext.
    std::vector<qsizetype> dupaJeton(n, -1);
    std::vector<bool> citextDupa(n, false);
    // SQLite's date() and datetime(): the texts they give, by the server's functions of those
    // names (a date's own date() would give a date), one modifier at most, and 'now' read as
    // SQLite reads it, in UTC. Before which token a default modifier goes, and which literal
    // stands for 'now'.
    std::vector<QString> inainteDeJeton(n + 1);
    std::vector<bool> acum(n, false);

    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) {
            if (citextDupa[i - 1])
                out += QLatin1String("::citext");
            dupaJeton[i - 1] = out.size();
        }
        if (escapeInainte[i])
            out += QLatin1String(" ESCAPE ''");
        out += inainteDeJeton[i];
        const Jeton &x = j[i];
        if (acum[i]) {
            out += QLatin1String("to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS')");
            continue;
        }
        switch (x.tip) {
        case Tip::Parametru:
            out += QLatin1Char('$') + QString::number(++t.parametri);
            continue;
        case Tip::NumeCitat:
            noteaza(x.text);
            out += numeCitat(x.text);
            continue;
        case Tip::Semn:
            if (x.text == QLatin1String("(")) {
                const Jeton *inainte = anterior(i);
                casturi.push_back(inainte && este(*inainte, "CAST"));
            } else if (x.text == QLatin1String(")") && !casturi.empty()) {
                casturi.pop_back();
            }
            if (definitie) {
                if (x.text == QLatin1String("("))
                    ++adancime;
                else if (x.text == QLatin1String(")"))
                    --adancime;
                if ((x.text == QLatin1String(",") && adancime == 1) || (x.text == QLatin1String("(") && adancime == 1))
                    pozitieText = -1;
            }
            out += x.text;
            continue;
        case Tip::Cuvant:
            break;
        default:
            out += x.text;
            continue;
        }

        // A word.
        const QString sus = x.text.toUpper();
        const Jeton *inainte = anterior(i);
        if (sus == QLatin1String("LIKE")) {
            // ILIKE takes "\" as its escape character unless told otherwise; SQLite's LIKE has
            // none, so a typed "\" means itself and a pattern may end with it. "ESCAPE ''" gives
            // PostgreSQL the same rule; a statement that writes its own ESCAPE keeps it on both.
            out += QLatin1String("ILIKE");
            const std::size_t de = urmator(i);
            const std::size_t la = de < n ? sfarsitTipar(j, de) : n;
            if (la >= n)
                refuza(QStringLiteral("LIKE cu tiparul \"%1\"").arg(sql.mid(de < n ? j[de].inceput : sql.size(), 40).trimmed()), sql);
            const std::size_t dupa = urmator(la);
            if (dupa >= n || !este(j[dupa], "ESCAPE"))
                escapeInainte[la + 1] = true;
        } else if (sus == QLatin1String("GLOB")) {
            const std::size_t k = urmator(i);
            if (k < j.size() && j[k].tip == Tip::Text) {
                const bool negat = pozitieUltimCuvant >= 0 && ultimCuvant.compare(QLatin1String("NOT"), Qt::CaseInsensitive) == 0;
                if (negat)
                    out.truncate(pozitieUltimCuvant);
                out += negat ? QLatin1String("!~ ") : QLatin1String("~ ");
                out += caLiteral(globInRegex(literalText(j[k].text)));
                i = k;
            } else {
                refuza(QStringLiteral("GLOB cu un tipar care nu e scris in instructiune"), sql);
            }
        } else if (sus == QLatin1String("COLLATE")) {
            const std::size_t k = urmator(i);
            const bool faraMajuscule = k < j.size() &&
                (este(j[k], "NOCASE") || este(j[k], "NOCASE_RTRIM") || este(j[k], "RTRIM") || este(j[k], "BINARY"));
            if (!faraMajuscule) {
                out += x.text;
            } else {
                if (definitie && pozitieText >= 0 && !este(j[k], "BINARY"))
                    out.replace(pozitieText, 4, QLatin1String("citext"));
                // Drop the blank written before COLLATE as well.
                while (!out.isEmpty() && out.back().isSpace())
                    out.chop(1);
                // In a reading the value takes the type that compares as the collation does:
                // citext without case, text by the characters' codes. The cast binds as tightly
                // as COLLATE, to the value just before it; a citext column stays itself, so a
                // GROUP BY on it still groups the column the select list names.
                if (!definitie) {
                    if (este(j[k], "NOCASE")) {
                        const std::size_t ultim = inainteDe(j, i);
                        const std::size_t primul = inceputValoare(j, ultim);
                        if (const auto alta = altaParteAComparatiei(j, primul < n ? primul : ultim, k, sql)) {
                            if (!alta->inainte) {
                                citextDupa[alta->jeton] = true;
                            } else {
                                const qsizetype pozitie = dupaJeton[alta->jeton];
                                if (pozitie < 0)
                                    refuza(QStringLiteral("COLLATE NOCASE comparat cu o expresie"), sql);
                                const QLatin1String cast("::citext");
                                out.insert(pozitie, cast);
                                for (qsizetype &d : dupaJeton)
                                    if (d > pozitie)
                                        d += cast.size();
                                if (pozitieUltimCuvant >= pozitie)
                                    pozitieUltimCuvant += cast.size();
                            }
                        }
                        out += QLatin1String("::citext");
                    } else if (este(j[k], "BINARY")) {
                        out += QLatin1String("::text COLLATE \"C\"");
                    } else {
                        refuza(QStringLiteral("COLLATE %1 in afara definitiei unei tabele").arg(j[k].text), sql);
                    }
                }
                i = k;
            }
        } else if ((sus == QLatin1String("DATE") || sus == QLatin1String("DATETIME")) && urmator(i) < n &&
                   esteSemn(j[urmator(i)], "(") && !(inainte && esteSemn(*inainte, "."))) {
            datePeServer(j, i, urmator(i), sql, inainteDeJeton, acum);
            out += QLatin1String("public.") + sus.toLower();
        } else if (sus == QLatin1String("DBO") && !out.isEmpty() && out.back() == QLatin1Char('.') &&
                   i + 1 < j.size() && j[i + 1].tip == Tip::Semn && j[i + 1].text == QLatin1String(".")) {
            ++i;   // X.dbo.Y -> X.Y
        } else if (sus == QLatin1String("IS") && esteIsValoare(i)) {
            // SQLite's "a IS b" compares any two values, NULL equal to NULL; PostgreSQL's IS
            // takes only NULL, TRUE, FALSE: the comparison is spelt out.
            const std::size_t k = urmator(i);
            if (este(j[k], "NOT")) {
                out += QLatin1String("IS DISTINCT FROM");
                i = k;
            } else {
                out += QLatin1String("IS NOT DISTINCT FROM");
            }
        } else if (sus == QLatin1String("REAL") && esteTip(inainte)) {
            out += QLatin1String("double precision");
        } else if (sus == QLatin1String("REAL")) {
            // A name spelt as the type: quoted, PostgreSQL would read the type.
            noteaza(x.text);
            out += numeCitat(x.text);
        } else if (definitie && sus == QLatin1String("BLOB")) {
            out += QLatin1String("bytea");
        } else if (definitie && sus == QLatin1String("TEXT")) {
            pozitieText = out.size();
            out += QLatin1String("text");
            // A column's type (after its name, not a CAST's AS): its order is that of the
            // characters' codes, whatever collation the database was made with. Keys are ranged
            // and numbered by text order ("FAC 10" after "FAC 1", nothing between "X " and "X!"),
            // which a language collation breaks (it skips blanks and signs, or puts ":" before
            // the digits), and SQLite orders them so; the key's index keeps serving the range.
            const Jeton *nume = anterior(i);
            if (adancime <= 1 && nume &&
                (nume->tip == Tip::NumeCitat || (nume->tip == Tip::Cuvant && !este(*nume, "AS"))))
                out += QLatin1String(" COLLATE \"C\"");
        } else if (definitie && sus == QLatin1String("INTEGER") && este(j[urmator(i)], "PRIMARY")) {
            const std::size_t cheie = urmator(urmator(i));
            out += QLatin1String("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
            i = cheie;
            if (urmator(i) < j.size() && este(j[urmator(i)], "AUTOINCREMENT"))
                i = urmator(i);
        } else if (definitie && sus == QLatin1String("AUTOINCREMENT")) {
            // only after INTEGER PRIMARY KEY, handled there
        } else if (definitie && sus == QLatin1String("WITHOUT") && este(j[urmator(i)], "ROWID")) {
            i = urmator(i);
        } else {
            noteaza(x.text);
            pozitieUltimCuvant = out.size();
            ultimCuvant = x.text;
            out += x.text;
            continue;
        }
        pozitieUltimCuvant = -1;
        ultimCuvant.clear();
    }
    if (n > 0 && citextDupa[n - 1])
        out += QLatin1String("::citext");
    if (escapeInainte[n])
        out += QLatin1String(" ESCAPE ''");
    t.text = out;
    if (!definitie)
        t.titluriCalculate = titluriCalculate(j, sql);
    return t;
}

QStringList instructiuni(const QString &sql) {
    QStringList rezultat;
    QString curenta;
    bool areCuvinte = false;   // a statement of comments and blanks only is none
    const auto incheie = [&] {
        if (areCuvinte)
            rezultat << curenta.trimmed();
        curenta.clear();
        areCuvinte = false;
    };
    for (const Jeton &x : imparte(sql)) {
        if (x.tip == Tip::Semn && x.text == QLatin1String(";")) {
            incheie();
            continue;
        }
        if (x.tip != Tip::Spatiu)
            areCuvinte = true;
        else if (!areCuvinte)
            continue;   // leading comments and blanks
        // As written: a name quoted "a]b" is no [a]b].
        curenta += QStringView(sql).mid(x.inceput, x.sfarsit - x.inceput);
    }
    incheie();
    return rezultat;
}

}  // namespace platform::db::pg
