#pragma once
// Document locks as the server keeps them, shared by Start, AlteDoc and whatever else locks a
// key.
//
// Lockup holds one row per key in use, naming the computer that took it; Crashed holds one
// row per computer holding a lock, with the time of its last heartbeat. A computer is live
// while that time is at most pragBlocareSecunde() old (the client beats every 30 seconds, so
// the default of 120 seconds allows three missed beats and fails on the fourth). A lock whose
// owner is not live belongs to a client that died without releasing it.
//
// Time is SQLite's datetime('now') inside the statements, in UTC: one clock for every process
// on the host, whatever each computer's own clock says.
#include <QString>

namespace platform::db { class Legatura; }

namespace server {

inline constexpr int PragBlocareImplicit = 120;

// The seconds after which a computer without a heartbeat is no longer live. Process-wide; a
// test that runs two computers for a few seconds lowers it.
int pragBlocareSecunde();
void setPragBlocareSecunde(int secunde);

enum class RezultatBlocare {
    Acordata,   // the key is locked for the asking computer (it was free, or already its own)
    Ocupata,    // another live computer holds it
    Expirata,   // its owner was not live: that computer's rows were purged, the next try succeeds
};

// Locks `document` for `calculator`:
// - no lock row: one is written (key, depot, partner, computer, now);
// - a row of the same computer: its time is refreshed, and its partner when one is given;
// - a row of a live computer: Ocupata, nothing written;
// - a row of a computer that is not live: every lock row and the Crashed row of that computer
//   are deleted, and the answer is Expirata (the caller refuses once, as the original server
//   did when a user had left the application improperly).
// When granted, the computer's Crashed row is written or refreshed.
RezultatBlocare blocheaza(platform::db::Legatura &legatura, const QString &document, int depozit,
                          const QString &tert, const QString &calculator);

bool calculatorActiv(platform::db::Legatura &legatura, const QString &calculator);

// Deletes every lock row and the Crashed row of a computer that is no longer live.
void curataCalculatorul(platform::db::Legatura &legatura, const QString &calculator);

// Writes or refreshes the computer's Crashed row with the current time.
void inregistreazaCalculatorul(platform::db::Legatura &legatura, const QString &calculator);

}  // namespace server
