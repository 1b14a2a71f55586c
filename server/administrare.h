#pragma once
// The administrator's everyday commands on a server, a folder or a PostgreSQL server alike:
// what companies and users there are, a user's password reset or the user removed, and a dead
// computer's locks cleared. Each throws platform::Eroare with a description the tool prints.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace server {

// "ID<TAB>Societate<TAB>Exercitiu<TAB>ModalitateCalcul", one line per company-year by ID.
QStringList listCompanies(const QString &dir);
// "Id<TAB>IdSocietate<TAB>UserName<TAB>Administrator (0/1)", one line per user by Id.
QStringList listUsers(const QString &dir);
// Refuses a user id the catalogue does not hold, as resetPassword would, before its password is
// asked for.
void verificaUtilizatorExista(const QString &dir, int userId);
// A new password for the user; stored as add-user stores it. Wipes `password`.
void resetPassword(const QString &dir, int userId, QByteArray &password);
// The user and its rights in its company-year.
void removeUser(const QString &dir, int userId);
// Everything a computer that died left in every company-year: its unsaved headers deleted (a
// number still the last of its series given back), its open documents' stock moves given back,
// its lock rows and its heartbeat row deleted (as when its heartbeat grows too old
// and another computer meets its lock). Returns the company-years it was found in.
QStringList clearLocks(const QString &dir, const QString &computer);

}  // namespace server
