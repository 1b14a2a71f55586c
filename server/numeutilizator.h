#pragma once
// User names compare one way everywhere: add-user's check for a name taken, and the login on a
// folder and on a server. The engines' own case rules fold only the ASCII letters (SQLite's
// NOCASE, PostgreSQL's lower() under the "C" collation the catalogue's text columns use), which
// left "Țara" typed "ȚARA", or "Ωμέγα", out; the names are compared here instead, in C++, the
// blanks around them left out, composed (NFC, so a letter typed with a combining mark is the
// letter) and case-folded, for every alphabet.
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

// Throws platform::Eroare (ArgumentGresit) when the name cannot be a user's: empty, longer than
// LungimeMaximaNume, or holding a control character, which no one types in the login's field.
void verificaNumeNou(const QString &nume);

}  // namespace server
