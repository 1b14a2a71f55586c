#include "server/parole_pg.h"

#include "platform/db/motor.h"
#include "server/dovada_login.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/parole.h"

#include <QSqlDriver>

#include <libpq-fe.h>

namespace server {

namespace {

QString catalog()
{
    return QString::fromLatin1(platform::db::pg::kSchemaCatalog);
}

}  // namespace

QStringList definitiiParolePostgres()
{
    const QString c = catalog();
    return {
        QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto WITH SCHEMA public"),
        // The login of earlier versions took the typed password as a parameter, and so wrote it
        // to the server's log when statements are logged; it and its failure counts go.
        QStringLiteral("DROP FUNCTION IF EXISTS %1.velmora_verifica_utilizator(text, integer, text)").arg(c),
        QStringLiteral("DROP TABLE IF EXISTS %1.velmora_esecuri_login").arg(c),
        // The server's own secret, from which a name nobody has gets a made-up salt that stays
        // the same from one asking to the next, as a real user's does.
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velmora_secret_login (unic boolean PRIMARY KEY DEFAULT true"
                       " CHECK (unic), secret bytea NOT NULL)")
            .arg(c),
        QStringLiteral("INSERT INTO %1.velmora_secret_login (secret) VALUES (public.gen_random_bytes(32))"
                       " ON CONFLICT DO NOTHING")
            .arg(c),
        // The one-time values handed out and not yet answered, each for one user name (lower
        // case) and company, for a minute.
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velmora_provocari_login (provocare bytea PRIMARY KEY,"
                       " username text NOT NULL, idsocietate integer NOT NULL, expira timestamptz NOT NULL)")
            .arg(c),
        QStringLiteral("REVOKE ALL ON %1.velmora_secret_login, %1.velmora_provocari_login FROM PUBLIC").arg(c),
        // The client roles' default privileges gave them the new tables; taken back in this
        // transaction, before any of them can read the secret.
        QStringLiteral(R"(DO $d$
DECLARE
    v_rol text;
BEGIN
    FOR v_rol IN SELECT DISTINCT g.grantee FROM information_schema.role_table_grants g
                  WHERE g.table_schema = '%1' AND g.table_name IN ('velmora_secret_login', 'velmora_provocari_login')
                    AND g.grantee NOT IN ('PUBLIC', current_user) LOOP
        EXECUTE format('REVOKE ALL ON %1.velmora_secret_login, %1.velmora_provocari_login FROM %I', v_rol);
    END LOOP;
END $d$)")
            .arg(c),
        // The setting is what the computer needs to hash the typed password as the stored hash
        // was made: bcrypt's "$2b$NN$" and 22 salt characters, or an Argon2id hash without its
        // last part. A name nobody has gets a bcrypt setting at the cost velmora-server writes,
        // its salt from the server's secret in bcrypt's own alphabet (the last character one
        // of the four a real 16-byte salt ends with), so the answer does not tell whether the
        // user exists.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_provocare_login(p_user text, p_societate integer)
RETURNS TABLE (r_provocare text, r_setare text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    v_hash text;
    v_setare text;
    v_provocare bytea := public.gen_random_bytes(32);
BEGIN
    DELETE FROM %1.velmora_provocari_login WHERE expira < now();
    SELECT u.password INTO v_hash FROM %1.useri u
     WHERE lower(u.username) = lower(p_user) AND u.idsocietate = p_societate;
    IF v_hash ~ '^\$2[aby]\$[0-9]{2}\$[./A-Za-z0-9]{53}$' THEN
        v_setare := left(v_hash, 29);
    ELSIF v_hash LIKE '$argon2id$%' THEN
        v_setare := regexp_replace(v_hash, '\$[^$]*$', '');
    ELSE
        SELECT '$2b$%2$' || translate(left(encode(substring(public.hmac(
                   convert_to(lower(p_user) || '/' || p_societate::text, 'UTF8'), s.secret, 'sha256') FROM 1 FOR 16),
                   'base64'), 22),
                 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/',
                 './ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789')
          INTO v_setare FROM %1.velmora_secret_login s;
    END IF;
    INSERT INTO %1.velmora_provocari_login (provocare, username, idsocietate, expira)
    VALUES (v_provocare, lower(p_user), p_societate, now() + interval '1 minute');
    RETURN QUERY SELECT encode(v_provocare, 'hex'), v_setare;
END $f$)")
            .arg(c, QString::number(CostBcrypt)),
        // The one-time value is used up by the first answer, right or wrong; the proof stands
        // when it is the HMAC of that value keyed with the stored hash.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_raspuns_login(p_user text, p_societate integer, p_provocare text, p_dovada text)
RETURNS TABLE (r_id integer, r_nume text, r_prenume text, r_cnp text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    v_provocare bytea;
BEGIN
    DELETE FROM %1.velmora_provocari_login p
     WHERE p.provocare = decode(p_provocare, 'hex') AND p.username = lower(p_user) AND p.idsocietate = p_societate
       AND p.expira >= now()
    RETURNING p.provocare INTO v_provocare;
    IF v_provocare IS NULL THEN
        RETURN;
    END IF;
    RETURN QUERY SELECT u.id::integer, u.nume::text, u.prenume::text, u.cnp::text FROM %1.useri u
     WHERE lower(u.username) = lower(p_user) AND u.idsocietate = p_societate
       AND public.hmac(v_provocare, convert_to(u.password::text, 'UTF8'), 'sha256') = decode(p_dovada, 'hex');
END $f$)")
            .arg(c),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_provocare_login(text, integer) FROM PUBLIC").arg(c),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_raspuns_login(text, integer, text, text) FROM PUBLIC").arg(c),
    };
}

QStringList drepturiLoginPostgres(const QString &rol)
{
    const QString c = catalog();
    return {
        QStringLiteral("REVOKE ALL ON %1.velmora_secret_login, %1.velmora_provocari_login FROM %2").arg(c, rol),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1.velmora_provocare_login(text, integer) TO %2").arg(c, rol),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1.velmora_raspuns_login(text, integer, text, text) TO %2").arg(c, rol),
    };
}

QString interogareProvocareLogin()
{
    return QStringLiteral("SELECT r_provocare, r_setare FROM %1.velmora_provocare_login(?, ?)").arg(catalog());
}

QString interogareRaspunsLogin()
{
    return QStringLiteral("SELECT r_id, r_nume, r_prenume, r_cnp FROM %1.velmora_raspuns_login(?, ?, ?, ?)").arg(catalog());
}

QString hashDeScris(bool postgres, QByteArray &parola)
{
    return postgres ? hashBcrypt(parola) : hashPassword(parola);
}

HashInInstructiune hashInInstructiune(const QSqlDatabase &db, const QString &hash)
{
    if (!estePostgres(db))
        return {QStringLiteral("?"), hash};
    // The hash is what a login's proof is keyed with, so it must not reach the server's log as
    // a statement's parameter would: COPY's data is never logged. The temporary table goes with
    // the transaction the caller holds open.
    const QVariant h = db.driver()->handle();
    // Qt names the handle's type by libpq's struct (pg_conn) or by its typedef.
    PGconn *conexiune = qstrcmp(h.typeName(), "PGconn*") == 0 || qstrcmp(h.typeName(), "pg_conn*") == 0
                            ? *static_cast<PGconn *const *>(h.constData())
                            : nullptr;
    const auto esec = [conexiune, &h]() {
        return platform::Eroare(platform::err::EroareSql,
                                conexiune ? QString::fromUtf8(PQerrorMessage(conexiune)).trimmed()
                                          : QStringLiteral("Conexiunea PostgreSQL nu poate fi folosita (%1)")
                                                .arg(QString::fromLatin1(h.typeName())),
                                QStringLiteral("server"));
    };
    if (!conexiune)
        throw esec();
    executaNetradus(db, QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS velmora_hash_nou (nr integer, hash text)"
                                       " ON COMMIT DROP"));
    executaNetradus(db, QStringLiteral("DELETE FROM pg_temp.velmora_hash_nou"));
    PGresult *r = PQexec(conexiune, "COPY pg_temp.velmora_hash_nou (nr, hash) FROM STDIN");
    const bool copiaza = PQresultStatus(r) == PGRES_COPY_IN;
    PQclear(r);
    if (!copiaza)
        throw esec();
    // A hash is printable ASCII without tabs, newlines or backslashes: one line of COPY's text.
    const QByteArray linie = "1\t" + hash.toLatin1() + '\n';
    if (PQputCopyData(conexiune, linie.constData(), static_cast<int>(linie.size())) != 1 ||
        PQputCopyEnd(conexiune, nullptr) != 1)
        throw esec();
    bool reusit = true;
    while (PGresult *rez = PQgetResult(conexiune)) {
        reusit = reusit && PQresultStatus(rez) == PGRES_COMMAND_OK;
        PQclear(rez);
    }
    if (!reusit)
        throw esec();
    return {QStringLiteral("(SELECT h.hash FROM pg_temp.velmora_hash_nou h WHERE h.nr = ?)"), 1};
}

}  // namespace server
