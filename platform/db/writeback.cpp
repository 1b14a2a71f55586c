/*
 * Turns the pending changes of a recordset into INSERT, UPDATE and DELETE statements on its base
 * tables. A plan, built on first use and then kept in the recordset, says which table and column a
 * result column is written to and which columns find a table's row again. writeBatch runs the
 * pending deletes through deleteRow, then the changed rows through writeRow, and forgets the
 * changes last; writeRow by itself leaves the change record in place. Statements run on
 * rs.active_, which must be set before a write.
 */
#include "platform/db/writeback.h"

#include "platform/db/dbvalues.h"
#include "platform/db/legatura.h"
#include "platform/db/motorlegatura.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlstatement.h"
#include "platform/db/tranzactie.h"

#include <map>
#include <optional>

namespace platform::db {

namespace {

const QString kSource = QStringLiteral("Recordset");

QString tableRef(const WritePlan::Table &t, const Dialect &dialect) {
    return dialect.tabelScris(t.database, t.table);
}

// "column IS value", null matching null.
QString sameAs(const QString &column, const Dialect &dialect) {
    // A plain "=" matches no row when the value read was null, so the update would be refused as
    // if someone else had changed the row. The dialect's text must hold one placeholder, because
    // writeRow binds one value for it.
    return numeCitat(column) + dialect.aceeasiValoare();
}

[[noreturn]] void noKey(const WritePlan::Table &t) {
    throw Eroare(adErrFeatureNotAvailable,
                 QStringLiteral("Randurile tabelei %1 nu pot fi regasite: rezultatul nu contine cheia "
                                "tabelei (declarati-o cu setUpdateTarget).")
                     .arg(t.table),
                 kSource);
}

[[noreturn]] void changedMeanwhile() {
    throw Eroare(err::RandModificat,
                 QStringLiteral("Randul a fost modificat sau sters de alt utilizator dupa ce a fost citit."),
                 kSource);
}

}  // namespace

// The primary key of a table, in key order.
QStringList WriteBack::primaryKey(Legatura &legatura, const QString &database, const QString &table) {
    legatura.ensureFree();
    detail::RunOptions options;
    options.timeoutSeconds = legatura.effectiveTimeout(-1);
    return legatura.motor_->cheiaPrimara(database, table, options);
}

WritePlan WriteBack::makePlan(Recordset &rs) {
    const RowStore &store = *rs.rows_;
    const int columns = store.columnCount();
    WritePlan plan;
    // A column keeps -1 until a table claims it. writeRow then skips it in an added row, but
    // refuses a change to it in an existing one.
    plan.tableOf.assign(std::size_t(columns), -1);
    plan.baseColumn.assign(std::size_t(columns), QString());

    if (rs.updateTarget_) {
        const auto &target = *rs.updateTarget_;
        WritePlan::Table t;
        // "temp.Lista" gives database "temp" and table "Lista"; "Lista" alone gives "main" and
        // "Lista".
        t.database = target.table.contains(QLatin1Char('.')) ? target.table.section(QLatin1Char('.'), 0, 0)
                                                             : QStringLiteral("main");
        t.table = target.table.section(QLatin1Char('.'), -1);
        // A key without an entry in target.columns is taken to have the same name in the table.
        // Such a key still finds the row, but stays unwritable because only the loop below sets
        // tableOf.
        for (const QString &key : target.keyColumns)
            t.keys.emplace_back(rs.fields_.Item(key).index(), target.columns.value(key, key));
        for (auto it = target.columns.cbegin(); it != target.columns.cend(); ++it) {
            const int c = rs.fields_.Item(it.key()).index();
            plan.tableOf[std::size_t(c)] = 0;
            plan.baseColumn[std::size_t(c)] = it.value();
        }
        plan.tables.push_back(std::move(t));
        return plan;
    }

    // Without an active connection the last one is asked for the primary keys; with neither, only
    // a hidden column can serve as key.
    Legatura *legatura = rs.active_ ? rs.active_.data() : rs.last_.data();
    std::vector<int> hiddenKeyOf;  // per table: the added rowid column, or -1
    for (int c = 0; c < columns; ++c) {
        const ColumnInfo &info = store.column(c);
        if (info.baseTable.isEmpty())
            continue;
        int ti = 0;
        for (; ti < int(plan.tables.size()); ++ti)
            if (plan.tables[std::size_t(ti)].table == info.baseTable &&
                plan.tables[std::size_t(ti)].database == info.baseDatabase)
                break;
        // Both lists grow together, so one index serves a table and its hidden key.
        if (ti == int(plan.tables.size())) {
            plan.tables.push_back({info.baseDatabase, info.baseTable, {}});
            hiddenKeyOf.push_back(-1);
        }
        if (info.hidden) {
            // The hidden column can become a key but gets no tableOf entry, so it is not written
            // as a value.
            hiddenKeyOf[std::size_t(ti)] = c;
        } else {
            plan.tableOf[std::size_t(c)] = ti;
            plan.baseColumn[std::size_t(c)] = info.baseColumn;
        }
    }
    for (std::size_t ti = 0; ti < plan.tables.size(); ++ti) {
        WritePlan::Table &t = plan.tables[ti];
        const QStringList pk = legatura ? primaryKey(*legatura, t.database, t.table) : QStringList();
        std::vector<std::pair<int, QString>> keys;
        for (const QString &k : pk) {
            // The first match wins, so a key column selected twice gives one condition.
            for (int c = 0; c < store.fieldCount(); ++c)
                if (plan.tableOf[std::size_t(c)] == int(ti) &&
                    plan.baseColumn[std::size_t(c)].compare(k, Qt::CaseInsensitive) == 0) {
                    keys.emplace_back(c, k);
                    break;
                }
        }
        // The primary key counts only when the result holds it whole. With a key of two columns
        // and just one of them selected, the condition could match several rows, so the hidden
        // column is used instead. With neither, keys stays empty and updates and deletes end in
        // noKey.
        if (!pk.isEmpty() && keys.size() == std::size_t(pk.size()))
            t.keys = std::move(keys);
        else if (hiddenKeyOf[ti] >= 0)
            t.keys = {{hiddenKeyOf[ti], store.column(hiddenKeyOf[ti]).baseColumn}};
    }
    return plan;
}

// The plan is computed once, so the primary keys are not asked for again with each row written.
const WritePlan &WriteBack::plan(Recordset &rs) {
    if (!rs.plan_)
        rs.plan_ = std::make_shared<const WritePlan>(makePlan(rs));
    return *rs.plan_;
}

void WriteBack::writeRow(Recordset &rs, int row) {
    RowStore &store = *rs.rows_;
    const RowStore::RowChange *change = store.change(row);
    if (!change)
        return;
    const WritePlan &p = plan(rs);
    Legatura &legatura = *rs.active_;

    if (change->added) {
        // The non-null values, into the one table they come from.
        std::optional<int> target;
        QStringList names;
        QVariantList values;
        // Nulls are left out of the statement, so the table's own defaults apply to those columns.
        for (int c = 0; c < store.fieldCount(); ++c) {
            const QVariant &v = store.value(row, c);
            const int ti = p.tableOf[std::size_t(c)];
            if (!v.isValid() || ti < 0)
                continue;
            if (target && *target != ti)
                throw Eroare(adErrFeatureNotAvailable,
                             QStringLiteral("Un rand nou se poate scrie intr-o singura tabela."), kSource);
            target = ti;
            names.append(numeCitat(p.baseColumn[std::size_t(c)]));
            values.append(v);
        }
        // A row with no values names no table, yet a plan with a single table leaves no doubt: the
        // row goes there with DEFAULT VALUES.
        if (!target && p.tables.size() == 1)
            target = 0;
        if (!target)
            throw Eroare(adErrFeatureNotAvailable,
                         QStringLiteral("Randul nou nu are o tabela in care sa fie scris."), kSource);
        const WritePlan::Table &t = p.tables[std::size_t(*target)];
        const Dialect &dialect = legatura.dialect();
        QString sql = names.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(tableRef(t, dialect))
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(tableRef(t, dialect), names.join(QStringLiteral(", ")),
                                     QStringList(names.size(), QStringLiteral("?")).join(QStringLiteral(", ")));
        // The new row's key, so it can be changed or deleted again from this recordset: the
        // insert returns it, or the engine tells the row number it gave.
        const bool oneKey = t.keys.size() == 1;
        // Only a key of one column is asked back, and the statement must be adapted before it
        // runs. A key of several columns stays as the row holds it.
        if (oneKey)
            sql = legatura.motor_->cuCheiaNoua(sql, t.keys.front().second);
        auto outcome = legatura.runStatement(sql, values, legatura.effectiveTimeout(-1));
        if (oneKey) {
            const int k = t.keys.front().first;
            const int type = store.column(k).type;
            const bool rowNumber = store.column(k).hidden || type == adInteger || type == adBigInt;
            // A key value already in the row is kept; only an empty one is filled from the insert.
            if (!store.value(row, k).isValid()) {
                const QVariant key = legatura.motor_->cheiaRanduluiNou(outcome, rowNumber);
                if (key.isValid())
                    store.setValue(row, k, key);
            }
        }
        return;
    }

    // Changed columns, grouped by the table they belong to.
    std::map<int, std::vector<int>> byTable;
    for (int c = 0; c < store.fieldCount(); ++c) {
        // A field set back to the value it was read with counts as unchanged and is not written.
        if (store.value(row, c) == change->original[std::size_t(c)])
            continue;
        const int ti = p.tableOf[std::size_t(c)];
        if (ti < 0)
            throw Eroare(adErrFeatureNotAvailable,
                         QStringLiteral("Campul %1 nu poate fi scris: nu provine dintr-o tabela.")
                             .arg(store.column(c).name),
                         kSource);
        byTable[ti].push_back(c);
    }
    if (byTable.empty())
        return;
    // One UPDATE is atomic by itself, but a joined row may need several. If the second table
    // refuses its change, the exception destroys this guard and the first table's update is rolled
    // back. Inside a transaction already open, that decision stays with its owner.
    std::optional<Tranzactie> own;
    if (byTable.size() > 1 && !legatura.inTransaction())
        own.emplace(legatura);
    const Dialect &dialect = legatura.dialect();
    for (const auto &[ti, columns] : byTable) {
        const WritePlan::Table &t = p.tables[std::size_t(ti)];
        if (t.keys.empty())
            noKey(t);
        // The values must be appended in the order of the placeholders: new values, keys, then old
        // values. For a price changed from 10 to 12 in the row with key 7, the statement sets
        // price, looks for the key and compares the price, bound as 12, 7, 10.
        QStringList sets;
        QStringList where;
        QVariantList values;
        for (int c : columns) {
            sets.append(numeCitat(p.baseColumn[std::size_t(c)]) + QStringLiteral(" = ?"));
            values.append(store.value(row, c));
        }
        // The key is bound as it was read, so a row whose key is itself being changed is still
        // found under the old one.
        for (const auto &[c, base] : t.keys) {
            where.append(numeCitat(base) + QStringLiteral(" = ?"));
            values.append(change->original[std::size_t(c)]);
        }
        // Only the changed columns are compared: another user's change to a different column does
        // not block this one, and both survive.
        for (int c : columns) {
            where.append(sameAs(p.baseColumn[std::size_t(c)], dialect));
            values.append(change->original[std::size_t(c)]);
        }
        QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                          .arg(tableRef(t, dialect), sets.join(QStringLiteral(", ")), where.join(QStringLiteral(" AND ")));
        // A row found by a hidden key that changes with every update (PostgreSQL's ctid): the
        // row keeps the new one.
        const QString changingKey = dialect.cheieAscunsaSchimbatoare();
        // The key is asked back only when this hidden column is the sole key; a row found by its
        // primary key needs no refresh.
        const bool byChangingKey = !changingKey.isEmpty() && t.keys.size() == 1 &&
                                   store.column(t.keys.front().first).hidden && t.keys.front().second == changingKey;
        if (byChangingKey) {
            sql += QStringLiteral(" RETURNING ") + changingKey;
            auto outcome = legatura.runStatement(sql, values, legatura.effectiveTimeout(-1));
            // RETURNING gives one row for each row updated, so an empty result means here what a
            // count of zero means below.
            if (!outcome.rows || outcome.rows->rowCount() == 0)
                changedMeanwhile();
            // Without the new key, a later update or delete built from this row would search for a
            // value the table no longer holds.
            store.setValue(row, t.keys.front().first, outcome.rows->value(0, 0));
            continue;
        }
        if (legatura.runStatement(sql, values, legatura.effectiveTimeout(-1)).recordsAffected == 0)
            changedMeanwhile();
    }
    if (own)
        own->commit();
}

// asRead is indexed by store column, like the plan's keys, so it must include the hidden key
// column when that is the key. A row joined from several tables is refused, since nothing says
// which of them should lose its row.
void WriteBack::deleteRow(Recordset &rs, const std::vector<QVariant> &asRead) {
    const WritePlan &p = plan(rs);
    Legatura &legatura = *rs.active_;
    if (p.tables.size() != 1)
        throw Eroare(adErrFeatureNotAvailable,
                     QStringLiteral("Randul nu poate fi sters: nu provine dintr-o singura tabela."), kSource);
    const WritePlan::Table &t = p.tables.front();
    if (t.keys.empty())
        noKey(t);
    QStringList where;
    QVariantList values;
    for (const auto &[c, base] : t.keys) {
        where.append(numeCitat(base) + QStringLiteral(" = ?"));
        values.append(asRead[std::size_t(c)]);
    }
    const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2")
                            .arg(tableRef(t, legatura.dialect()), where.join(QStringLiteral(" AND ")));
    if (legatura.runStatement(sql, values, legatura.effectiveTimeout(-1)).recordsAffected == 0)
        changedMeanwhile();
}

void WriteBack::writeBatch(Recordset &rs) {
    RowStore &store = *rs.rows_;
    const std::vector<int> rows = store.changedRows();
    if (rows.empty() && rs.pendingDeletes_.empty())
        return;
    Legatura &legatura = *rs.active_;
    std::optional<Tranzactie> own;
    // With this transaction open, writeRow finds one in progress and opens none of its own, so the
    // batch succeeds or fails as a whole.
    if (!legatura.inTransaction())
        own.emplace(legatura);
    // Deletes go first, so an added row can take a unique value that a deleted row still held.
    for (const auto &asRead : rs.pendingDeletes_)
        deleteRow(rs, asRead);
    for (int row : rows)
        writeRow(rs, row);
    // A failure above leaves by exception before this point, so the changes and deletes stay
    // pending and can be tried again.
    if (own)
        own->commit();
    // Only now, with everything written, are the changes no longer pending.
    for (int row : rows)
        store.forgetChange(row);
    rs.pendingDeletes_.clear();
}

}  // namespace platform::db
