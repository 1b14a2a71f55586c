#pragma once
// New entries asked from a lookup that belong to an outside editor: the popup is closed, the
// main window disabled, and the editor opened in its holder on the main window, whose exit
// handler enables the main window again and gives the focus back. Nothing is written into the
// asking screen: the user repeats the lookup.
#include "shell/cautare.h"

#include <QString>

#include <functional>

class QObject;



namespace shell {

class EditorDocumentSimplu;

// The outside editors this folder supplies (settings lists, predefined entries, balance
// corrections, other payments and receipts, cost centres, the rate picker), registered with the
// component factory under their class names. The program calls it at start-up; a class that
// already has a creator (a test's double) keeps it.
void inregistreazaComponentele();

// The settings-list editor on the list `lista` (held in objParametraj).
void DeschideEditorSetari(const QString &lista);

// The new-entry branch the main window answers alike whichever screen asks: every list whose
// entries live in the settings-list editor (opened on the list's own name, or on the editor's
// name for it where the two differ: "Grupe De Munca" on "Salarii"...), and the foreign
// expense invoices, which create nothing and send the user back to the screen's expense field.
// The registry of new-entry branches falls back on these: a folder registers only its own.
RamuraCevaNou ramuraCevaNouComuna(const QString &numeLista);

// The chart-of-accounts editor in add mode (held in Contite).
void DeschideEditorPlanGeneralNou();

// The start of opening an outside editor from the main window: the lookup popup closed and the
// main window disabled. False, with the main window left enabled, when no folder of this program
// registered the editor `clasa`.
bool PregatesteEditorul(const QString &clasa);

// Closes and releases the lookup popup (a new entry that opens nothing).
void InchideCautarea();
// The predefined-entries editor (held in objConta).
void DeschideEditorSabloane();

// A one-document editor asked for by a screen (`clasa`: "EditorAjustari" for a balance
// correction, "EditorDecontariDiverse" for an other payment or receipt) of kind `tip`, opened
// on the session's year, day, company and user with the main window disabled; its closing
// calls `laInchidere` in `context`, which enables the main window again. Null, with nothing
// opened, when the editor is not built into this program.
shell::EditorDocumentSimplu *DeschideEditorDocument(const QString &clasa, quint8 tip, double vizualizare,
                                                                   int editare, const QString &cheie, QObject *context,
                                                                   std::function<void()> laInchidere);

// Gives a one-document editor of kind `tip` the company's closed periods: the supplier side
// (kind 1: other payments, supplier corrections) closes with the payments, the client side
// (kind 2) with the receipts. Every opener of these editors calls it.
void PuneInchidereaPerioadei(shell::EditorDocumentSimplu &editor, quint8 tip);

}  // namespace shell
