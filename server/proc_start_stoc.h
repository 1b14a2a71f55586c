#pragma once
// Start's numbering operations for the stock documents: 7 (other receipts and issues, classes
// 2 and 3, a typed key or "INTRARI/IESIRI n"), 8 (transfers, class 4, "TRANSFER n"), and 2 / 3
// for issues / transfers numbered from a delivery-note series (IdTop = IdSerie: "Serie n").
// Each writes the document's header row with the values sent and locks the new key, inside
// the caller's savepoint. Answers: 0 done (IntoarceDocument holds the key), 4 the series is
// used up or unknown, 6 a typed key that already exists in a header table, 1 / 2 from the lock.
#include <QString>
#include <QVariantList>
#include <QtGlobal>

namespace platform::db { class Legatura; }

namespace server {

class ApelProcedura;

// The statement reading the keys in `coloana` of `tabel` that begin with `prefix` (a text
// without LIKE's wildcards), in any case, from the key's index on both engines.
struct CitireCheiCuPrefix {
    QString sql;
    QVariantList valori;
};
CitireCheiCuPrefix cheiCuPrefix(const QString &tabel, const QString &coloana, const QString &prefix);

// 1 + the largest whole number after `prefix` among the keys in `coloana` of `tabel` (1 when
// none): the server's own keys ("TRANSFER n", "NOTA CONTABILA n"). Table and column are the
// caller's constants, never data.
qint64 urmatorul(platform::db::Legatura &l, const QString &tabel, const QString &coloana, const QString &prefix);

// True when the operation and class are a stock document's (the answer is then in `raspuns`).

bool pornesteDocumentStoc(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                          int operatie, int &raspuns);

}  // namespace server
