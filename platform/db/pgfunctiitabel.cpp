// Table functions run into temporary tables a statement reads, and a table's primary key.
#include "platform/db/pgconnection.h"

#include "platform/db/erorimotor.h"
#include "platform/db/pgintern.h"
#include "platform/db/procedureregistry.h"

#include <QRegularExpression>
#include <algorithm>
#include <libpq-fe.h>
#include <memory>

namespace platform::db::detail {

// Gives the key's columns in the order of the index, not of the table: PRIMARY KEY (b, a) gives b,
// a even when a is the earlier column. Both names are sent as values, so they are compared
// exactly, with upper and lower case told apart. A failed query gives an empty list, just as a
// table without a primary key does.
QStringList PgConnection::primaryKey(const QString &schema, const QString &table) {
    const QByteArray s = schema.toUtf8();
    const QByteArray t = table.toUtf8();
    const char *values[] = {s.constData(), t.constData()};
    Result r(PQexecParams(conn_,
                          "SELECT a.attname FROM pg_index i "
                          "JOIN pg_class c ON c.oid = i.indrelid "
                          "JOIN pg_namespace n ON n.oid = c.relnamespace "
                          "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = ANY (i.indkey) "
                          "WHERE i.indisprimary AND n.nspname = $1 AND c.relname = $2 "
                          "ORDER BY array_position(i.indkey::int2[], a.attnum)",
                          2, nullptr, values, nullptr, nullptr, 0));
    QStringList key;
    if (PQresultStatus(r.get()) == PGRES_TUPLES_OK)
        for (int i = 0; i < PQntuples(r.get()); ++i)
            key.append(QString::fromUtf8(PQgetvalue(r.get(), i, 0)));
    return key;
}

namespace {

// The end of the quoted text, name or comment starting at `i` (one past it), or `i` when none
// starts there.
qsizetype skipQuoted(const QString &s, qsizetype i) {
    // `i` must lie inside the text, as the character there is read at once. A quote or block
    // comment that is never closed runs to the end of the text.
    const qsizetype n = s.size();
    const QChar c = s.at(i);
    if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('[')) {
        const QChar close = c == QLatin1Char('[') ? QLatin1Char(']') : c;
        for (qsizetype j = i + 1; j < n; ++j) {
            if (s.at(j) != close)
                continue;
            // For 'it''s' the quote at 3 is followed by another, so both are passed over and the
            // one at 6 ends the text, giving 7. A closing bracket has no doubled form here and
            // ends the name at once.
            if (close != QLatin1Char(']') && j + 1 < n && s.at(j + 1) == close) {
                ++j;   // a doubled quote stands for itself
                continue;
            }
            return j + 1;
        }
        return n;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s.at(i + 1) == QLatin1Char('-')) {
        // Stops at the line break, not after it, so the caller copies the break as an ordinary
        // character.
        const qsizetype end = s.indexOf(QLatin1Char('\n'), i);
        return end < 0 ? n : end;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s.at(i + 1) == QLatin1Char('*')) {
        const qsizetype end = s.indexOf(QLatin1String("*/"), i + 2);
        return end < 0 ? n : end + 2;
    }
    return i;
}

// The column type of a temporary table holding `values`: whole numbers, reals, bytes or text.
QString typeFor(const QVariantList &values) {
    // Nulls say nothing about the type, so a column without rows or with nulls alone gives an
    // empty string and the caller decides. 1 and 2.5 together give double precision; 1 and 'a'
    // give text, as does any other mix of kinds.
    QString type;
    for (const QVariant &v : values) {
        if (!v.isValid() || v.isNull())
            continue;
        QString t = QStringLiteral("text");
        if (isWholeNumber(v) || v.typeId() == QMetaType::Bool)
            t = QStringLiteral("bigint");
        else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
            t = QStringLiteral("double precision");
        else if (v.typeId() == QMetaType::QByteArray)
            t = QStringLiteral("bytea");
        if (type.isEmpty() || type == t)
            type = t;
        else if ((type == QLatin1String("bigint") && t == QLatin1String("double precision")) ||
                 (t == QLatin1String("bigint") && type == QLatin1String("double precision")))
            type = QStringLiteral("double precision");
        else
            return QStringLiteral("text");
    }
    return type;
}

// One argument of a table function call as written: a literal, NULL, or "?" (`*placeholder`).
QVariant argumentValue(const QString &text, bool *placeholder) {
    // Both NULL and "?" return an invalid value; only `placeholder` tells the caller to take the
    // next bound value instead.
    const QString a = text.trimmed();
    *placeholder = a == QLatin1String("?");
    if (*placeholder || a.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0)
        return {};
    if (a.size() >= 2 && a.startsWith(QLatin1Char('\'')) && a.endsWith(QLatin1Char('\''))) {
        QString t = a.mid(1, a.size() - 2);
        return t.replace(QStringLiteral("''"), QStringLiteral("'"));
    }
    bool ok = false;
    // Whole numbers are tried first, so 5 stays an integer and 5.0 becomes a double. One too large
    // for 64 bits, such as 9223372036854775808, fails here and is read as a double below.
    const qlonglong whole = a.toLongLong(&ok);
    if (ok)
        return whole;
    const double real = a.toDouble(&ok);
    if (ok)
        return real;
    // Column names and expressions end here: the function runs before the statement does, so its
    // arguments must be known by then.
    throw Eroare(err::EroareSql,
                 QStringLiteral("Argumentul %1 al unei functii tabel trebuie sa fie o valoare sau ?.").arg(a), kSursa);
}

}  // namespace

// Runs each table function the statement calls and puts the name of its filled temporary table in
// place of the call. `values` is cut down to what the new text still binds: "SELECT a FROM f(?)
// WHERE b = ?" with 7 and 9 runs f with 7 and leaves one "?" with 9. The new text must run on this
// same session, as temporary tables are seen by no other.
QString PgConnection::placeTableFunctions(const QString &sql, QVariantList &values) {
    const QList<std::shared_ptr<const TableFunction>> functions = registry_->tableFunctions();
    // Two lists with the same buffer and size are the same list, and the copy kept in
    // functionsSeen_ stops that buffer from being reused. When the list changes, the remembered
    // texts are dropped, since one of them may name a new function.
    if (functions.constData() != functionsSeen_.constData() || functions.size() != functionsSeen_.size()) {
        namingNoFunction_.clear();
        functionsSeen_ = functions;
    }
    if (namingNoFunction_.contains(sql))
        return sql;
    QList<std::shared_ptr<const TableFunction>> named;
    // A quick filter only: the name may also stand in a quoted text or inside a longer word. The
    // scan below decides.
    for (const auto &fn : functions)
        if (sql.contains(fn->name, Qt::CaseInsensitive))
            named << fn;
    if (named.isEmpty()) {
        // The set only saves repeated searches, so emptying it costs time and changes no result.
        if (namingNoFunction_.size() >= 4096)   // texts built with their values in them
            namingNoFunction_.clear();
        namingNoFunction_.insert(sql);
        return sql;
    }
    QString out;
    QVariantList kept;
    QList<std::shared_ptr<const TableFunction>> placed;
    qsizetype placeholder = 0;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$'); };
    while (i < n) {
        // Quoted texts and comments are copied whole, so a "?" or a function's name inside them is
        // left alone.
        if (const qsizetype end = skipQuoted(sql, i); end != i) {
            out += sql.mid(i, end - i);
            i = end;
            continue;
        }
        const QChar c = sql.at(i);
        if (c == QLatin1Char('?')) {
            // The counter is shared with the arguments read further down. The scan must therefore
            // go strictly left to right, or the bound values would go to the wrong places.
            kept << values.value(placeholder++);
            out += c;
            ++i;
            continue;
        }
        // A word starts only at a letter or underscore that does not continue another word or
        // follow a dot. In "x.f(1)" the f belongs to x, so it is copied and not called.
        if (!(c.isLetter() || c == QLatin1Char('_')) || (i > 0 && (isWordChar(sql.at(i - 1)) || sql.at(i - 1) == QLatin1Char('.')))) {
            out += c;
            ++i;
            continue;
        }
        qsizetype j = i;
        while (j < n && isWordChar(sql.at(j)))
            ++j;
        const QString word = sql.mid(i, j - i);
        qsizetype open = j;
        while (open < n && sql.at(open).isSpace())
            ++open;
        std::shared_ptr<const TableFunction> fn;
        for (const auto &f : named)
            if (f->name.compare(word, Qt::CaseInsensitive) == 0)
                fn = f;
        // A function's name without a parenthesis after it may be a column or an alias and stays
        // as written.
        if (!fn || open >= n || sql.at(open) != QLatin1Char('(')) {
            out += word;
            i = j;
            continue;
        }
        // The arguments, split at the commas outside quotes and parentheses.
        QStringList texts;
        qsizetype k = open + 1;
        qsizetype start = k;
        int depth = 0;
        for (; k < n; ++k) {
            if (const qsizetype end = skipQuoted(sql, k); end != k) {
                // One less than the end, because the loop's own step adds it back.
                k = end - 1;
                continue;
            }
            // A closing parenthesis ends the call only at depth 0; deeper ones just step back out.
            // In "f((1, 2), 3)" the first comma is at depth 1 and does not split.
            const QChar a = sql.at(k);
            if (a == QLatin1Char('('))
                ++depth;
            else if (a == QLatin1Char(')') && depth-- == 0)
                break;
            else if (a == QLatin1Char(',') && depth == 0) {
                texts << sql.mid(start, k - start);
                start = k + 1;
            }
        }
        // "f()" gives no arguments at all, while "f(1,)" keeps an empty second one, which
        // argumentValue then refuses.
        if (!sql.mid(start, k - start).trimmed().isEmpty() || !texts.isEmpty())
            texts << sql.mid(start, k - start);
        // Arguments left out stay null. Extra ones are dropped, but a "?" among them still uses up
        // its bound value, which keeps the later ones in step.
        QVariantList arguments(fn->argumentColumns.size());
        for (qsizetype a = 0; a < texts.size(); ++a) {
            bool isPlaceholder = false;
            QVariant v = argumentValue(texts.at(a), &isPlaceholder);
            if (isPlaceholder)
                v = values.value(placeholder++);
            if (a < arguments.size())
                arguments[a] = v;
        }
        out += fillTableFunction(*fn, arguments);
        placed << fn;
        i = k + 1;
    }
    // Replaced only now, because the scan reads the full list up to the last placeholder.
    values = kept;
    // SQLite's SELECT * leaves out a table function's arguments and hidden results, which a
    // table here shows: a reading of one function alone names the shown columns instead.
    static const QRegularExpression selectAll(
        QStringLiteral("\\A(\\s*SELECT\\s+)\\*(\\s+FROM\\s+pg_temp\\.\\w+(?:\\s+(?:WHERE|ORDER|LIMIT)\\b.*|\\s*))\\z"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    // The pattern allows one table followed by WHERE, ORDER, LIMIT or nothing. With an alias or a
    // join it does not match, and the star stays.
    if (placed.size() == 1) {
        if (const QRegularExpressionMatch m = selectAll.match(out); m.hasMatch()) {
            const TableFunction &fn = *placed.front();
            QStringList shown;
            // Hidden results are the last of resultColumns: with a, b, h and one hidden, 3 - 1 = 2
            // names are written, [a] and [b].
            for (qsizetype c = 0; c < fn.resultColumns.size() - fn.hiddenResultColumns.size(); ++c)
                shown << QLatin1Char('[') + fn.resultColumns.at(c) + QLatin1Char(']');   // titled as written
            out = m.captured(1) + shown.join(QStringLiteral(", ")) + m.captured(2);
        }
    }
    return out;
}

// Runs the function and loads its rows into a temporary table made anew on each call, then returns
// the table's name for the statement. Its errors, and those of the server, end the call before any
// name is returned.
QString PgConnection::fillTableFunction(const TableFunction &fn, const QVariantList &arguments) {
    QList<QVariantList> rows;
    // An Eroare goes on unchanged, with its own number and source; any other standard exception
    // becomes a general error, so callers have one kind to handle.
    try {
        rows = fn.body(db_, arguments);
    } catch (const Eroare &) {
        throw;
    } catch (const std::exception &e) {
        throw erori::generala(QString::fromUtf8(e.what()), kSursa);
    }
    // The columns as SQLite shows the function's table: its results, its arguments, then the
    // hidden results.
    const qsizetype shown = fn.resultColumns.size() - fn.hiddenResultColumns.size();
    QStringList names;
    std::vector<QVariantList> columns;
    const auto resultColumn = [&](qsizetype c) {
        QVariantList v;
        v.reserve(rows.size());
        for (const QVariantList &row : rows)
            v << row.value(c);
        return v;
    };
    for (qsizetype c = 0; c < shown; ++c) {
        names << fn.resultColumns.at(c);
        columns.push_back(resultColumn(c));
    }
    for (qsizetype a = 0; a < fn.argumentColumns.size(); ++a) {
        names << fn.argumentColumns.at(a);
        // An argument is repeated on each row, so the statement can read or filter by it like any
        // other column: three rows of f(7) hold 7 three times.
        columns.push_back(QVariantList(rows.size(), arguments.value(a)));
    }
    for (qsizetype c = shown; c < fn.resultColumns.size(); ++c) {
        names << fn.resultColumns.at(c);
        columns.push_back(resultColumn(c));
    }
    // A column keeps the type it was first given on this session: a kept statement reading the
    // table must find the columns it was prepared with.
    const QString table = pg::numePg(fn.name);
    // A reference into the session's record, empty on the first call, so the assignment below is
    // what remembers the types for next time.
    QStringList &types = tableFunctionTypes_[table];
    QStringList definition;
    QStringList now;   // the types alone: a column's name may hold blanks ("Data Document")
    for (qsizetype c = 0; c < names.size(); ++c) {
        QString type = typeFor(columns[std::size_t(c)]);
        // A column once seen as double precision stays so when this run brings only whole numbers:
        // 2.5 last time and 3 now must not turn it into bigint.
        if (c < types.size() && (type.isEmpty() || type == QLatin1String("bigint")) &&
            types.at(c) == QLatin1String("double precision"))
            type = types.at(c);
        // A column with no values now keeps its earlier type; one that has never had a value
        // becomes text.
        if (c < types.size() && type.isEmpty())
            type = types.at(c);
        if (type.isEmpty())
            type = QStringLiteral("text");
        definition << pg::numeCitat(names.at(c)) + QLatin1Char(' ') + type;
        now << type;
    }
    // The types did change, on the first call or when text replaces bigint for instance, so
    // statements prepared against the old columns are forgotten before the table is replaced.
    if (now != types) {
        types = now;
        forgetPrepared();
    }
    const QString create = QStringLiteral("DROP TABLE IF EXISTS pg_temp.%1; CREATE TEMP TABLE %1 (%2)")
                               .arg(table, definition.join(QStringLiteral(", ")));
    Result r(exec(create.toUtf8().constData()));
    if (PQresultStatus(r.get()) != PGRES_COMMAND_OK)
        fail(r.release());
    // The rows, many to a statement.
    const int perRow = int(names.size());
    // Keeps a statement to about 30000 parameters, under the 65535 the protocol can count. Seven
    // columns give 4285 rows, or 29995 parameters. A wider row still goes in alone, and a table
    // without columns skips the loop.
    const int rowsPerInsert = perRow > 0 ? std::max(1, 30000 / perRow) : 1;
    for (qsizetype first = 0; perRow > 0 && first < rows.size(); first += rowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(rowsPerInsert, rows.size() - first);
        QVariantList flat;
        QStringList tuples;
        // Numbers run on across rows in the order the values are appended: with two columns the
        // rows read ($1, $2), ($3, $4). Both must be built in the same loop to stay matched.
        int p = 0;
        for (qsizetype r0 = first; r0 < first + count; ++r0) {
            QStringList one;
            for (int c = 0; c < perRow; ++c) {
                flat << columns[std::size_t(c)].at(r0);
                one << QStringLiteral("$%1").arg(++p);
            }
            tuples << QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        // Keeps the pointers that PQexecParams reads, so it must live until that call returns.
        const Valori valori(flat, 0, int(flat.size()));
        const QByteArray insert =
            QStringLiteral("INSERT INTO pg_temp.%1 VALUES %2").arg(table, tuples.join(QStringLiteral(", "))).toUtf8();
        Result ins(PQexecParams(conn_, insert.constData(), int(flat.size()), nullptr, valori.pointeri.data(), nullptr,
                                nullptr, 0));
        // A failed batch ends the filling through `fail`, which is handed the result to report
        // from.
        if (PQresultStatus(ins.get()) != PGRES_COMMAND_OK)
            fail(ins.release());
    }
    return QStringLiteral("pg_temp.") + table;
}

}  // namespace platform::db::detail
