#pragma once
// A bench's own database BENCH_2024 on the engine the run chose: a file in a temporary folder,
// or the schema bench_2024 of a database of its own on the PostgreSQL server, dropped at the end.
#include "bench/legaturabruta.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace bench {

class BazaBench {
public:
    BazaBench()
    {
        if (!pePostgres()) {
            server_ = folder_.path();
            return;
        }
        postgres_.emplace();
        server_ = postgres_->uri();
        platform::db::fakes::executaPePostgres(postgres_->nume(), QStringLiteral("CREATE SCHEMA bench_2024"));
    }

    bool valida() const { return pePostgres() || folder_.isValid(); }
    // The server, as a connection string's Data Source names it.
    const QString &server() const { return server_; }
    // The database's address for the raw side (LegaturaBruta).
    QString adresa() const
    {
        return pePostgres() ? server_ + QStringLiteral("#BENCH_2024")
                            : QDir(server_).filePath(QStringLiteral("BENCH_2024.sqlite"));
    }
    // The program's connection string to it.
    QString conexiune() const { return QStringLiteral("Data Source=%1;Initial Catalog=BENCH_2024").arg(server_); }

private:
    QTemporaryDir folder_;
    std::optional<platform::db::fakes::BazaPostgresDeTest> postgres_;
    QString server_;
};

}  // namespace bench
