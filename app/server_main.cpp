// velmora-server: sets up a server, a folder or a PostgreSQL database (catalogue, company-years,
// users, demo data).
#include "server/linie_comanda.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return server::executaLinieComanda(QCoreApplication::arguments().mid(1));
}
