#pragma once
// Why a PostgreSQL server refused or could not take a connection, told apart by what libpq
// reports beside its text: the SQLSTATE the server sent (28P01 wrong password, 28000 no
// pg_hba.conf entry for this computer or role, 3D000 no such database, 53300 no free connection
// slot: the server's, the role's or the database's limit, which the administrator raises), how far the connection
// got (not contacted at all; failed in the TLS handshake; names that could not even be
// resolved, such as an unknown service or a host name nobody knows) and, for a TLS failure, what a connection that asks
// less of TLS does (the server offers none, its authority is not trusted, its certificate is
// for another name, the authority's certificate is missing here). libpq's own words go to the
// log and to Eroare::Detaliu, never into what the user reads.
#include "platform/os/eroare.h"

#include <QString>

namespace platform::db {

enum class CauzaConectare {
    Inaccesibil,            // nothing answered: no server there, a closed port, an unknown host
    BazaLipsa,              // 3D000
    ParolaRefuzata,         // 28P01
    FaraParola,             // the server asks for a password the password file does not hold
    ParolaFisierDeschis,    // the password file is there, but libpq ignores it: others may read it
    Hba,                    // 28000: pg_hba.conf lets this computer, role or database not in
    TlsNeoferit,            // TLS required, the server offers none
    AutoritateNecunoscuta,  // the server's certificate is not from a trusted authority
    CertificatRadacinaLipsa,// the authority's certificate is not on this computer
    NumeCertificat,         // the certificate is for another name
    ServiciuNecunoscut,     // service=NAME names no service
    NumeGresit,             // the name cannot be read as a server's name
    NumeNegasit,            // the server's host name is not known to the network (DNS, /etc/hosts)
    // 53300: no free connection slot, by the limit that was met
    LocuriServer,           // the server's max_connections (the slots left are the superusers')
    LocuriRol,              // the role's CONNECTION LIMIT
    LocuriBaza,             // the database's CONNECTION LIMIT
    Alta,
};

// Connects to `server` (a URI or keyword string) again, with libpq alone, to find out why it
// failed; `textLibpq` is what the first attempt said. Returns the error the user reads, which
// names the server and the cause.
Eroare diagnosticConectare(const QString &server, const QString &textLibpq, int timeoutSecunde = 5);

// The cause an error made by diagnosticConectare stands for.
CauzaConectare cauzaConectare(const Eroare &e);

// Whether the server could not be contacted at all (not refused, not misnamed).
bool serverInaccesibil(const Eroare &e);
// Whether the server refused the connection for want of a free slot (LocuriServer, LocuriRol,
// LocuriBaza): the administrator raises the limit the text names.
bool faraLocuriDeConectare(const Eroare &e);

// "application_name='PROGRAM COMPUTER'" for a session's options, so pg_stat_activity shows
// which program on which computer each session is.
QString numeAplicatie();

// Whether a PostgreSQL server's name carries a password (a URI's user:password@, a password
// parameter or keyword): such a name is refused, the password belongs in libpq's password file.
bool numeCuParola(const QString &server);
// The name with its password written as "***", to show it; empty when the password cannot be
// found in the text to hide it.
QString numeFaraParola(const QString &server);
// What the user reads of a name that carries a password.
QString mesajNumeCuParola(const QString &server);

}  // namespace platform::db
