#include "platform/components/fereastracautaremodel.h"

#include "platform/db/recordset.h"

#include <QHeaderView>
#include <QStaticText>
#include <QTableView>
#include <QtMath>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace platform::components {

// A value as the handlers read it back: whole numbers in decimal, fractions to 15 significant
// digits as the program writes every number (a price computed to 27.334999999999997 shows and
// is taken as 27.335), "." and no grouping whatever the machine's locale.
QString textCelula(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return {};
    switch (v.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return platform::os::cstrVB(v.toDouble());
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
        return QString::number(v.toLongLong());
    default:
        return v.toString();
    }
}

// The title of a column. A computed column the statement gives no name keeps its own text as
// its name on either engine ("CASE WHEN ... END", "'Lei'"); such a column is shown without a
// title. A name the statement gives reads AS name, [name] or "name", and a plain word is a name too.
QString titluColoana(const db::ColumnInfo &coloana, const QString &sql)
{
    if (!coloana.baseTable.isEmpty())
        return coloana.name;
    static const QRegularExpression cuvant(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (cuvant.match(coloana.name).hasMatch())
        return coloana.name;
    const QString n = QRegularExpression::escape(coloana.name);
    const QRegularExpression alias(QStringLiteral("\\bAS\\s+%1(?![\\w])|\\[%1\\]|\"%1\"").arg(n),
                                   QRegularExpression::CaseInsensitiveOption);
    return alias.match(sql).hasMatch() ? coloana.name : QString();
}

QString faraParanteze(const QString &nume)
{
    QString n = nume.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n;
}

namespace {

// A cell's characters as the popup shows them, read from the store without a QVariant or, for a
// text, a copy: what the column sizing walks through for every row of every block.
struct CelulaScurta {
    std::string_view text;   // a text cell's UTF-8 bytes
    char cifre[32];          // a number written as textCelula writes it
    int lungimeNumar = -1;   // -1: not a number

    CelulaScurta(const db::RowStore &s, int rand, int coloana)
    {
        double x = 0;
        if (s.kind(rand, coloana) == db::CellKind::Integer || s.kind(rand, coloana) == db::CellKind::Real) {
            s.number(rand, coloana, &x);
            const auto r = s.kind(rand, coloana) == db::CellKind::Integer
                               ? std::to_chars(cifre, cifre + sizeof cifre, std::int64_t(x))
                               : std::to_chars(cifre, cifre + sizeof cifre, x, std::chars_format::fixed);
            lungimeNumar = r.ec == std::errc() ? int(r.ptr - cifre) : 0;
        } else {
            text = s.utf8(rand, coloana);
        }
    }
    // Characters, not bytes.
    qsizetype lungime() const
    {
        if (lungimeNumar >= 0)
            return lungimeNumar;
        return std::count_if(text.begin(), text.end(), [](char b) { return (static_cast<unsigned char>(b) & 0xC0) != 0x80; });
    }
    QString qtext() const
    {
        return lungimeNumar >= 0 ? QString::fromLatin1(cifre, lungimeNumar)
                                 : QString::fromUtf8(text.data(), qsizetype(text.size()));
    }
};

// The width of a text as the sum of its characters' widths, each measured once: what a
// shaped text measures but for kerning, at a fraction of the cost.
class LatimiCaractere {
public:
    explicit LatimiCaractere(const QFont &font) : fm_(font) { latin_.fill(-1); }
    qreal estimeaza(const QString &t)
    {
        qreal w = 0;
        for (const QChar ch : t)
            w += latime(ch.unicode());
        return w;
    }
    // A cell's bytes: plain ASCII is summed as it is, anything else goes through its characters.
    qreal estimeaza(const CelulaScurta &celula)
    {
        const std::string_view b = celula.lungimeNumar >= 0 ? std::string_view(celula.cifre, std::size_t(celula.lungimeNumar))
                                                            : celula.text;
        qreal w = 0;
        for (const char c : b) {
            if (static_cast<unsigned char>(c) >= 0x80)
                return estimeaza(celula.qtext());
            w += latime(static_cast<unsigned char>(c));
        }
        return w;
    }

private:
    qreal latime(char16_t ch)
    {
        if (ch >= latin_.size())
            return fm_.horizontalAdvance(QChar(ch));
        qreal &l = latin_[ch];
        if (l < 0)
            l = fm_.horizontalAdvance(QChar(ch));
        return l;
    }

    const QFontMetricsF fm_;
    std::array<qreal, 256> latin_;
};

}  // namespace

// Each column as wide as its title and its widest text among the rows [from, to) of the whole
// list (not only those the filter shows), never narrower than it already is. Measuring every
// cell would cost most of a long list's first showing, so only the first rows (those the popup
// opens on) are candidates, and further down the few texts that would be widest: among those
// with the most characters, the ones whose characters are widest one by one. An account "2813"
// far below "101", or "4111.01" among four-digit codes, is still shown whole. A candidate is
// laid out as it is drawn only where its estimate comes near the width the column has: laying
// a text out costs a hundred times its estimate, and most texts of a list fall well short of
// its title or of its widest text.
void sizeColumns(QTableView *grid, const ModelCautare &m, int from, int to)
{
    constexpr int firstRows = 30;
    constexpr int widestMeasured = 5;
    QHeaderView *header = grid->horizontalHeader();
    // Measured as a cell lays a text out to draw it: its rounded advance can be a pixel or two
    // short of that, and "Plus la inventar" was then shown cut short.
    const QFont font = grid->font();
    LatimiCaractere latimi(font);
    const int margin = 2 * (grid->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1) +
                       (grid->showGrid() ? 1 : 0);
    auto cuprinde = [&](const QString &t) {
        QStaticText text(t);
        text.prepare(QTransform(), font);
        return qCeil(text.size().width()) + margin;
    };
    // The most a text may take laid out, from the sum of its characters: kerning and hinting
    // may add up to a fraction of a pixel a character. Generous, since a candidate let through
    // only costs its layout.
    auto cuprindeCelMult = [&](qreal estimare, qsizetype caractere) {
        return estimare * 1.05 + 0.5 * qreal(caractere) + 3 + margin;
    };
    const db::RowStore *store = m.store();
    std::vector<int> lungimi;
    std::vector<std::pair<qreal, int>> candidati;   // (the most it may take, row)
    for (int c = 0; c < m.columnCount(); ++c) {
        int width = from == 0 ? header->sectionSizeHint(c) : header->sectionSize(c);
        const bool dinStore = store && c < m.campuri();
        auto text = [&](int r) { return m.data(m.index(r, c), Qt::DisplayRole).toString(); };
        lungimi.resize(std::size_t(std::max(0, to - from)));
        qsizetype most = 0;
        for (int r = from; r < to; ++r) {
            const int l = int(dinStore ? CelulaScurta(*store, r, c).lungime() : text(r).size());
            lungimi[std::size_t(r - from)] = l;
            most = std::max<qsizetype>(most, l);
        }
        // The first rows as they are shown.
        candidati.clear();
        for (int r = from; r < std::min(to, firstRows); ++r) {
            const QString t = text(r);
            candidati.emplace_back(cuprindeCelMult(latimi.estimeaza(t), t.size()), r);
        }
        // The widest by estimate among the longest further down.
        const std::size_t primele = candidati.size();
        for (int r = std::max(from, firstRows); r < to; ++r) {
            if (lungimi[std::size_t(r - from)] + 1 < most)
                continue;
            const qreal e = cuprindeCelMult(dinStore ? latimi.estimeaza(CelulaScurta(*store, r, c)) : latimi.estimeaza(text(r)),
                                            lungimi[std::size_t(r - from)]);
            const auto inceput = candidati.begin() + std::ptrdiff_t(primele);
            const std::size_t alese = candidati.size() - primele;
            if (alese == widestMeasured && e <= candidati.back().first)
                continue;
            if (alese == widestMeasured)
                candidati.pop_back();
            candidati.insert(std::upper_bound(inceput, candidati.end(), std::make_pair(e, r),
                                              [](const auto &a, const auto &b) { return a.first > b.first; }),
                             {e, r});
        }
        // Widest first, so the column soon reaches a width the rest cannot come near.
        std::stable_sort(candidati.begin(), candidati.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        for (const auto &[e, r] : candidati) {
            if (e < width)
                break;
            width = std::max(width, cuprinde(text(r)));
        }
        header->resizeSection(c, width);
    }
}

}  // namespace platform::components
