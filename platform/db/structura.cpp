/*
 * Answers questions about a database's structure by running the query its dialect makes on the
 * caller's connection. The existence tests look at whether a row came back; the other two
 * functions read the first column as text.
 */
#include "platform/db/structura.h"

#include "platform/db/dialect.h"
#include "platform/db/legatura.h"
#include "platform/db/recordset.h"

namespace platform::db {

namespace {

bool areRanduri(Legatura &l, const InterogareStructura &q)
{
    // Whether a row came back is the whole answer: a row holding 0 or NULL would still count as
    // found.
    return !l.Execute(q.sql, q.valori)->Eof();
}

}  // namespace

bool tabelExista(Legatura &l, const QString &tabel)
{
    return areRanduri(l, l.dialect().tabel(tabel));
}

bool tabelTemporarExista(Legatura &l, const QString &tabel)
{
    return areRanduri(l, l.dialect().tabelTemporar(tabel));
}

bool coloanaExista(Legatura &l, const QString &tabel, const QString &coloana)
{
    return areRanduri(l, l.dialect().coloana(tabel, coloana));
}

QStringList coloaneTabel(Legatura &l, const QString &tabel)
{
    const InterogareStructura q = l.dialect().coloane(tabel);
    QStringList nume;
    // No rows give an empty list.
    for (auto rs = l.Execute(q.sql, q.valori); !rs->Eof(); rs->MoveNext())
        nume << rs->Fields(0).Value().toString();
    return nume;
}

QString verificaIntegritatea(Legatura &l)
{
    const InterogareStructura q = l.dialect().integritate();
    return l.Execute(q.sql, q.valori)->Fields(0).Value().toString();
}

}  // namespace platform::db
