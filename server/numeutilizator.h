#pragma once
// User names compare one way everywhere: add-user's check for a name taken, and the login on a
// folder and on a server. The engines' own case rules fold only the ASCII letters (SQLite's
// NOCASE, PostgreSQL's lower() under the "C" collation the catalogue's text columns use), which
// left "Țara" typed "ȚARA", or "Ωμέγα", out; the names are compared here instead, in C++, the
// blanks around them left out, composed (NFC, so a letter typed with a combining mark is the
// letter) and case-folded, for every alphabet. Romanian's S and T with a comma below are the
// letters older keyboard layouts type with a cedilla (Ş, Ţ): both forms are one letter.
#include <QString>
#include <QStringList>

#include <optional>

namespace server {

// The longest user name, in characters: the login's field and its procedure's parameter.
constexpr qsizetype LungimeMaximaNume = 50;

// The form two names are compared by.
QString formaNumelui(const QString &nume);

// True when the two are one user's name.
bool acelasiNume(const QString &a, const QString &b);

// Of the stored names, the one `tastat` names: the one spelt exactly so, else the first that
// compares alike. Nothing when none does.
std::optional<QString> numeStocat(const QStringList &stocate, const QString &tastat);

// Why the name (without the blanks around it) cannot be a user's: empty, longer than
// LungimeMaximaNume, or holding a control character or an invisible formatting character (a
// right-to-left override, a zero-width joiner: Unicode's Cc and Cf), which no one types in the
// login's field and which would show the name other than it is. Nothing when it can be. The
// login takes no name add-user would refuse.
std::optional<QString> motivNumeRefuzat(const QString &nume);

// Throws platform::Eroare (ArgumentGresit) with motivNumeRefuzat's text when there is one.
void verificaNumeNou(const QString &nume);

// The characters motivNumeRefuzat refuses, as a bracket expression of PostgreSQL's regular
// expressions ("[\u0001-\u001f...]"), for the server's own check of the names it is sent.
QString clasaCaractereRefuzatePg();

}  // namespace server
