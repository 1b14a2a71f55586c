// Group 2, the settings lists edited from the menu. Only the lists the shell already reads or
// refers to are here so far: depots and the kinds of stock document.
#include "server/executie.h"
#include "server/schema.h"
#include "server/schema_reguli.h"

namespace server::schema {

void meniu(const QSqlDatabase &db)
{
    executaToate(db, {
        // Read with SELECT * taking columns 1, 2 and 8, so Gestionar (ours) keeps Custodie
        // eighth. Depot numbers fit one byte; each depot has its live stock table [n]. The three
        // dates are the last validation per kind of document, NULL before the first.
        QStringLiteral("CREATE TABLE IF NOT EXISTS Depozite ("
                       " Depozit INTEGER PRIMARY KEY CHECK (Depozit BETWEEN 1 AND 255),"
                       " [Denumire Depozit] TEXT NOT NULL,"
                       " AdresaDepozitului TEXT,"
                       " Gestionar TEXT,"
                       " Clienti TEXT ") + checkData("Clienti") +
            QStringLiteral(","
                           " Furnizori TEXT ") + checkData("Furnizori") +
            QStringLiteral(","
                           " Altele TEXT ") + checkData("Altele") +
            QStringLiteral(","
                           " Custodie INTEGER NOT NULL DEFAULT 0"
                           ")"),

        // Kinds of other receipt (Ec 2), other issue (3) and transfer (4). A NULL
        // [Forma Tiparire] marks a kind that was deleted.
        QStringLiteral("CREATE TABLE IF NOT EXISTS TipuriBonConsum ("
                       " NumarBonConsum INTEGER PRIMARY KEY,"
                       " Descriere TEXT,"
                       " [Forma Tiparire] TEXT,"
                       " Cont TEXT,"
                       " Ec INTEGER NOT NULL CHECK (Ec IN (2, 3, 4))"
                       ")"),
    });
}

}  // namespace server::schema
