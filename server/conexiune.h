#pragma once
// A connection to one file of a server folder, under a name of its own so that several can be
// open at once in one process (the tool, the tests, the client's own connections).
#include <QSqlDatabase>
#include <QString>

namespace server {

class ConexiuneFisier {
public:
    enum class Mod { Existent, Creeaza };

    // Opens the file; Mod::Existent refuses a missing file instead of creating an empty one.
    // Foreign keys are enforced and a busy file is waited for, as on every connection.
    explicit ConexiuneFisier(const QString &cale, Mod mod = Mod::Existent);
    ~ConexiuneFisier();
    ConexiuneFisier(const ConexiuneFisier &) = delete;
    ConexiuneFisier &operator=(const ConexiuneFisier &) = delete;

    QSqlDatabase &db() { return db_; }
    const QString &cale() const { return cale_; }

private:
    QString nume_;
    QString cale_;
    QSqlDatabase db_;
};

}  // namespace server
