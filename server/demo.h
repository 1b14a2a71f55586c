#pragma once
// The demo server folder: one company of the given year ("DEMO", CUMP) with the user "demo",
// password "demo", holding every right, and the least data each built subsystem needs to be
// tried. Demo data only: the password is public.
#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace server {

struct DemoCreat {
    int IdSocietate = 0;
    int IdUtilizator = 0;
    QString caleBaza;   // the company-year file
};

DemoCreat createDemo(const QString &dir, int an = QDate::currentDate().year());

namespace demo {
// Each subsystem group adds its demo rows in its own function, called in build order inside
// one transaction on the company-year file. `an` is the fiscal year.
void shell(const QSqlDatabase &db, int an);
void masterdata(const QSqlDatabase &db, int an);
void browser(const QSqlDatabase &db, int an);
void setari(const QSqlDatabase &db, int an);
void tradedocs(const QSqlDatabase &db, int an);
void treasury(const QSqlDatabase &db, int an);
void fixedassets(const QSqlDatabase &db, int an);
void salarii(const QSqlDatabase &db, int an);
void stock(const QSqlDatabase &db, int an);
void accounting(const QSqlDatabase &db, int an);
void orders(const QSqlDatabase &db, int an);
void production(const QSqlDatabase &db, int an);
void currencydocs(const QSqlDatabase &db, int an);
void printing(const QSqlDatabase &db, int an);
}  // namespace demo

}  // namespace server
