#pragma once
// The document an editor has open, as a value: made where the document is opened (the browser
// opening a stored one, an editor starting a new one), handed to the editor's load and kept by
// the editor. Its save reads only this value, never the session's current document
// (ModulSubrutine::Context()), which another window may have pointed elsewhere meanwhile. The
// session value is written from it when the editor opens or takes up its document, for the
// lookups and lock routines that read the session.
#include <QDate>
#include <QString>

#include "shell/modulsubrutine.h"

namespace shell {

struct DocumentDeschis {
    QString cheie;               // key or number; empty before a new document is numbered
    int clasa = 0;               // document class
    int depozit = 0;             // depot number
    QDate data = DataZero;       // document date
    QDate dataPlatii = DataZero; // payment date, where the class has one
    bool inModificare = false;   // a stored document (or one built from stored ones)

    // The document the session names now: for an editor starting a new document from what the
    // window that opened it set, and for the browser's hand-overs.
    static DocumentDeschis dinSesiune();
    // Writes these values into the session's current document; the partner's discount stays.
    void activeaza() const;
};

}  // namespace shell
