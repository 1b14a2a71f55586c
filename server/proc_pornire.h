#pragma once
// PornesteCalculatorul: a client that opens a company-year clears what its computer left there
// when it last ended without releasing its documents (killed, power lost).
//
// Parameters, by position, no return value: Name text 50 (the starting computer). A call that
// does not fit is refused with error 50010; an empty Name with 50013.
//
// One client runs per computer name, so whatever that computer still holds at its start belongs
// to a run that is over: its open documents' stock moves are given back, its lock rows and its
// Crashed row deleted (server/blocare.h, curataCalculatorul). Other computers' rows are never
// touched. Runs in the caller's transaction under a savepoint.
//
// A name whose heartbeat is live from another running program (two machines of one host name,
// conectatDinAltProgram) is refused with error 50020, "Calculatorul <Name> este deja conectat
// la server din alt program. ...", and nothing is deleted.
namespace platform::db {
class Legatura;
class Parametri;
}  // namespace platform::db

namespace server {

void PornesteCalculatorul(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

// ParasesteDocumentul: a client leaves an open document without saving it (an editor's exit, a
// load stopped half-way).
//
// Parameters, by position, no return value: Name text 50 (the computer), Document text 50 (the
// document's key). Refused as PornesteCalculatorul is; an empty Document with 50013 too.
//
// The stock the document's lines took or gave while it was entered goes back to the depots, as
// far as the server still records it as that computer's: a document handed to another computer
// after this one's heartbeat was lost has had it given back already, and nothing is given twice.
// Then the computer's lock row of the document and its Crashed row are deleted; another
// computer's lock is never touched. Runs in the caller's transaction under a savepoint.
void ParasesteDocumentul(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

// RenuntaLaDocument: a client abandons a new document whose number Start reserved for it and
// which was never saved (its editor's abandon). The same parameters, refusals and rows as
// ParasesteDocumentul, and first its header goes, as far as the computer still holds it
// (stergeAnteteleNesalvate, server/blocare.h): its number back to its series when it is still the
// last one given, else kept as used; an order it took at the reservation of its number goes back
// as it was. A saved header is kept, whatever it holds (the mark its save deleted says so).
void RenuntaLaDocument(platform::db::Legatura &legatura, platform::db::Parametri &parametri);

}  // namespace server
