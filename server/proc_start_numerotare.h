#pragma once
// The numbering bodies of Start for trade documents (operations 0, 1, 5 and 6) and the series
// rule of deleting a numbered document (operation 12): see proc_start.h for the rules.
#include <QString>

namespace platform::db { class Legatura; }

namespace server {

class ApelProcedura;

// Operations 0 and 1 (client documents numbered from a series) and 5 and 6 (supplier documents
// under the number the user typed): the header row, the series' last number and the key's lock
// are written together, or nothing is. Returns Start's answer.
int numeroteazaDocument(platform::db::Legatura &legatura, ApelProcedura &apel, const QString &calculator,
                        int operatie);

// Whether a key is already used by a header of any class (document keys share one namespace).
bool cheieFolosita(platform::db::Legatura &legatura, const QString &document);

// The series a stored header was numbered from: its row and the number the key carries.
struct NumarDinSerie {
    int idSerie = 0;        // 0 when the document is not numbered from a series
    qint64 numar = 0;
    qint64 curent = 0;      // the series' CurrentDoc (0 when NULL)
    qint64 primul = 0;      // FirstDoc
};

// Reads the series of a header (its IdSerie, or a series whose text and range the key fits),
// and locks the series' row (FOR UPDATE) before it reads its last number: a caller deciding from
// that number (only the last number goes, and the series steps back) decides on what stays true
// to its commit. The series' row comes before the stock rows, as in every save.
NumarDinSerie serieaDocumentului(platform::db::Legatura &legatura, const QString &antet, const QString &cheieAntet,
                                 const QString &document);

// After the last number of a series was deleted: the series steps back one number (to none when
// it was the first) and takes the date of its latest remaining document (none when none is left).
// A series that no longer stands at that number (read under its row's lock) is left as it is.
// A remaining document is one whose header names the series, or one stored without a series
// whose key is the series' text and a number up to the new last one.
void daSeriaInapoi(platform::db::Legatura &legatura, const NumarDinSerie &serie);

}  // namespace server
