#pragma once
// How each engine spells what the program's own statements write differently, and how it is
// asked about its catalogue: one Dialect for each engine, implemented with its connection
// (sqlitemotor.cpp, pgmotor.cpp). A connection gives its own (Legatura::dialect); the server
// tool, on connections of its own, asks for the engine's (dialect).
#include "platform/db/motor.h"
#include "platform/db/structura.h"

#include <QString>

namespace platform::db {

class Legatura;

// A name as a statement writes it: in double quotes, a quote in it doubled.
QString numeCitat(const QString &nume);

// How one engine spells what the program's own statements write differently, and how it is
// asked about its catalogue. Stateless: one for each engine.
class Dialect {
public:
    virtual ~Dialect() = default;
    // For logs and messages: which engine this is.
    virtual Motor motor() const = 0;

    // The structure queries (structura.h).
    // One row per table of that name in the company's database (names compare without regard
    // to case, as both engines resolve them).
    virtual InterogareStructura tabel(const QString &nume) const = 0;
    // One row per temporary table of that name visible to the session.
    virtual InterogareStructura tabelTemporar(const QString &nume) const = 0;
    // One row per column of that name in the table.
    virtual InterogareStructura coloana(const QString &tabel, const QString &coloana) const = 0;
    // The table's column names, one per row, in their declared order (lower case on PostgreSQL).
    virtual InterogareStructura coloane(const QString &tabel) const = 0;
    // One row per trigger of the company's database, its name in the first column.
    virtual InterogareStructura triggere() const = 0;
    // One row per index of that name in the company's database.
    virtual InterogareStructura index(const QString &nume) const = 0;
    // One row whose first column is "ok" when the database is sound, else the engine's
    // complaint (see verificaIntegritatea).
    virtual InterogareStructura integritate() const = 0;

    // Inside a write transaction: holds what `nume` names until the transaction ends (see
    // blocheazaNumele in scriere.h).
    virtual void blocheazaNumele(Legatura &legatura, const QString &nume) const = 0;

    // The table `table` of the database `database` ("main", "temp", "AdmTessel") as an UPDATE,
    // INSERT or DELETE names it.
    virtual QString tabelScris(const QString &database, const QString &table) const = 0;
    // The condition "the column holds the value bound here", null matching null, after the
    // column's quoted name.
    virtual QString aceeasiValoare() const = 0;
    // The hidden row key that changes with every update of its row (each version of a row has
    // its own), or empty when the engine's row key stays.
    virtual QString cheieAscunsaSchimbatoare() const = 0;
};

// The dialect of an engine, for work that runs on a connection of its own (the server tool).
const Dialect &dialect(Motor motor);

}  // namespace platform::db
