#pragma once
// What a PostgreSQL server needs beside the statements written for both engines: the shared
// functions and extension in `public`, and the triggers as PL/pgSQL. A trigger is defined once,
// in SQLite's form (CREATE TRIGGER ... WHEN ... BEGIN ...; END), next to its tables; its
// PostgreSQL form is made from that definition: one trigger function per trigger, in the
// company's schema, whose body runs the same statements (translated as every statement is) after
// the WHEN condition, since PostgreSQL's WHEN takes no subquery.
#include <QString>
#include <QStringList>

namespace platform::db {
class Legatura;
}

namespace server::schema {


// The PostgreSQL statements for one "CREATE TRIGGER ..." or "DROP TRIGGER [IF EXISTS] name"
// text; empty for any other statement.
QStringList declansatorPostgres(const QString &sqlite);

// Runs a definition's statements on a connection, in its transaction (a procedure adding a
// depot, its triggers with it): on PostgreSQL a trigger's text runs as the statements above.
void executaDefinitii(platform::db::Legatura &legatura, const QStringList &instructiuni);

}  // namespace server::schema
