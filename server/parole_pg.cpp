#include "server/parole_pg.h"

#include "platform/db/motor.h"
#include "server/parole.h"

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
        // Failed logins per user name (lower case) and company: after three within 15 minutes
        // each further answer waits a second more, up to ten.
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velmora_esecuri_login (username text NOT NULL,"
                       " idsocietate integer NOT NULL, esecuri integer NOT NULL, ultimul timestamptz NOT NULL,"
                       " PRIMARY KEY (username, idsocietate))")
            .arg(c),
        QStringLiteral("REVOKE ALL ON %1.velmora_esecuri_login FROM PUBLIC").arg(c),
        // A password that matches no row or two rows is a failure; a name nobody has costs a
        // hash as a wrong password does, so the time does not tell whether the user exists.
        // Every failure also waits half a second, which a caller that rolls its transaction
        // back (and so forgets the count) cannot avoid. A user made before the server hashed
        // passwords keeps the Argon2id hash the program made, which crypt() cannot check: for
        // that one user (the name matches a single row) the answer carries the hash for the
        // program to verify, and counts and waits as a failure, since the server cannot tell.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_verifica_utilizator(p_user text, p_societate integer, p_parola text)
RETURNS TABLE (r_id integer, r_nume text, r_prenume text, r_cnp text, r_hash text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    v_esecuri integer;
    v_randuri integer := 0;
    v_gasite integer := 0;
    v_rand record;
    v_gasit record;
    v_argon boolean := false;
BEGIN
    SELECT e.esecuri INTO v_esecuri FROM %1.velmora_esecuri_login e
     WHERE e.username = lower(p_user) AND e.idsocietate = p_societate AND e.ultimul > now() - interval '15 minutes';
    IF coalesce(v_esecuri, 0) >= 3 THEN
        PERFORM pg_catalog.pg_sleep(least(v_esecuri - 2, 10));
    END IF;
    FOR v_rand IN SELECT u.id, u.nume, u.prenume, u.cnp, u.password FROM %1.useri u
                   WHERE lower(u.username) = lower(p_user) AND u.idsocietate = p_societate LOOP
        v_randuri := v_randuri + 1;
        IF v_rand.password LIKE '$2_$%' AND public.crypt(p_parola, v_rand.password) = v_rand.password THEN
            v_gasite := v_gasite + 1;
            v_gasit := v_rand;
        ELSIF v_rand.password LIKE '$argon2%' AND v_gasite = 0 THEN
            v_argon := true;
            v_gasit := v_rand;
        END IF;
    END LOOP;
    IF v_randuri = 0 THEN
        PERFORM public.crypt(p_parola, '$2a$10$CwTycUXWue0Thq9StjUM0u');
    END IF;
    IF v_gasite = 1 THEN
        DELETE FROM %1.velmora_esecuri_login WHERE username = lower(p_user) AND idsocietate = p_societate;
        RETURN QUERY SELECT v_gasit.id::integer, v_gasit.nume::text, v_gasit.prenume::text, v_gasit.cnp::text, NULL::text;
        RETURN;
    END IF;
    INSERT INTO %1.velmora_esecuri_login AS e (username, idsocietate, esecuri, ultimul)
    VALUES (lower(p_user), p_societate, 1, now())
    ON CONFLICT (username, idsocietate) DO UPDATE
       SET esecuri = CASE WHEN e.ultimul > now() - interval '15 minutes' THEN e.esecuri + 1 ELSE 1 END, ultimul = now();
    PERFORM pg_catalog.pg_sleep(0.5);
    IF v_argon AND v_randuri = 1 THEN
        RETURN QUERY SELECT v_gasit.id::integer, v_gasit.nume::text, v_gasit.prenume::text, v_gasit.cnp::text,
                            v_gasit.password::text;
    END IF;
END $f$)")
            .arg(c),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_verifica_utilizator(text, integer, text) FROM PUBLIC").arg(c),
    };
}

QString interogareVerificaUtilizator()
{
    return QStringLiteral("SELECT r_id, r_nume, r_prenume, r_cnp, r_hash FROM %1.velmora_verifica_utilizator(?, ?, ?)").arg(catalog());
}

ParolaDeScris parolaDeScris(bool postgres, QByteArray &parola)
{
    if (!postgres)
        return {QStringLiteral("?"), hashPassword(parola)};
    ParolaDeScris p{QStringLiteral("public.crypt(?, public.gen_salt('bf', 10))"), QString::fromUtf8(parola)};
    stergeParola(parola);
    return p;
}

}  // namespace server
