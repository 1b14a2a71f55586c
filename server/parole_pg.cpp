#include "server/parole_pg.h"

#include "platform/db/motor.h"
#include "platform/db/pghandle.h"
#include "server/dovada_login.h"
#include "platform/os/eroare.h"
#include "server/conexiune.h"
#include "server/executie.h"
#include "server/parole.h"
#include "server/numeutilizator.h"

#include <QRegularExpression>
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
        // the same from one asking to the next, as a real user's does, and a made-up key.
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velmora_secret_login (unic boolean PRIMARY KEY DEFAULT true"
                       " CHECK (unic), secret bytea NOT NULL)")
            .arg(c),
        QStringLiteral("INSERT INTO %1.velmora_secret_login (secret) VALUES (public.gen_random_bytes(32))"
                       " ON CONFLICT DO NOTHING")
            .arg(c),
        // The one-time values handed out and not yet answered, each for one user name and
        // company, for a minute. The computer sends the name as stored (it compares the names
        // itself, in every alphabet: server/numeutilizator.h), or the folded form of a name
        // nobody has; the server compares them as written.
        QStringLiteral("CREATE TABLE IF NOT EXISTS %1.velmora_provocari_login (provocare bytea PRIMARY KEY,"
                       " username text NOT NULL, idsocietate integer NOT NULL, expira timestamptz NOT NULL)")
            .arg(c),
        // The computer that asked (its address; none on the server's own socket), so that each
        // one's values are counted apart.
        QStringLiteral("ALTER TABLE %1.velmora_provocari_login ADD COLUMN IF NOT EXISTS adresa inet").arg(c),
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
        // The answer of earlier versions took a proof keyed with the stored hash itself.
        QStringLiteral("DROP FUNCTION IF EXISTS %1.velmora_raspuns_login(text, integer, text, text)").arg(c),
        // What the server keeps of a stored password, in the form the login checks: the setting
        // (what the computer needs to hash the typed password as the stored hash was made:
        // bcrypt's "$2b$NN$" and 22 salt characters, or an Argon2id hash without its last part),
        // "$sk=" and the stored key as hex. A full hash of earlier versions gives its setting and
        // the key derived from it (SHA-256 of the HMAC of "Client Key" keyed with the hash), as
        // the computer derives it; anything else gives nothing.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_valoare_stocata(p_password text)
RETURNS text
LANGUAGE sql IMMUTABLE
SET search_path = %1, public, pg_temp AS $f$
SELECT CASE
    WHEN p_password ~ '^\$2[aby]\$[0-9]{2}\$[./A-Za-z0-9]{22}\$sk=[0-9a-f]{64}$'
      OR p_password ~ '^\$argon2id\$[^$]*\$[^$]*\$[A-Za-z0-9+/]{22}\$sk=[0-9a-f]{64}$' THEN p_password
    WHEN p_password ~ '^\$2[aby]\$[0-9]{2}\$[./A-Za-z0-9]{53}$' OR p_password ~ '^\$argon2id\$[^$]*\$[^$]*\$[^$]*\$[^$]*$'
        THEN regexp_replace(p_password, CASE WHEN p_password LIKE '$2%' THEN '^(.{29}).*$' ELSE '^(.*)\$[^$]*$' END, '\1')
             || '$sk=' || encode(public.digest(public.hmac(convert_to('Client Key', 'UTF8'), convert_to(p_password, 'UTF8'),
                                                           'sha256'), 'sha256'), 'hex')
END
$f$)")
            .arg(c),
        // Two digests of the same length, byte by byte.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_xor_login(a bytea, b bytea)
RETURNS bytea
LANGUAGE plpgsql IMMUTABLE STRICT
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    r bytea := a;
BEGIN
    IF length(a) <> length(b) THEN
        RETURN NULL;
    END IF;
    FOR i IN 0 .. length(a) - 1 LOOP
        r := set_byte(r, i, get_byte(a, i) # get_byte(b, i));
    END LOOP;
    RETURN r;
END $f$)")
            .arg(c),
        // Stored values of earlier versions (the full hash, which a proof was keyed with) take
        // the form that cannot make a proof; the server derives it alone.
        QStringLiteral("UPDATE %1.useri SET password = %1.velmora_valoare_stocata(password)"
                       " WHERE %1.velmora_valoare_stocata(password) <> password")
            .arg(c),
        // A name nobody has is handed a setting made up from the server's secret: its salt, in
        // the salt's own alphabet, and the form and cost of one of the company's users chosen
        // by the name (the current form when the company has none), so that neither tells
        // whether the user exists, whatever the mix of older and current settings. It is worked
        // out for every name, so both answers take the same work. A name the login could never
        // send (empty, longer than it takes, counted as the computer counts, or holding a
        // character add-user refuses: server/numeutilizator.h) is answered the same way and its
        // one-time value is not kept. What is kept is bounded: a value lives a minute, each
        // computer (by its address) keeps its newest few, and the table its newest thousands,
        // the oldest going first. A user whose stored value the login cannot read gets no
        // one-time value and an empty setting, which the computer says is to be reset.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_provocare_login(p_user text, p_societate integer)
RETURNS TABLE (r_provocare text, r_setare text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    v_semn bytea;
    v_model text;
    v_sare text;
    v_setare text;
    v_hash text;
    v_valoare text;
    v_provocare bytea := public.gen_random_bytes(32);
    v_adresa inet := inet_client_addr();
    v_pastrat boolean := false;
BEGIN
    DELETE FROM %1.velmora_provocari_login WHERE expira < now();
    IF length(p_user) BETWEEN 1 AND %3 THEN
        v_pastrat := length(p_user) + length(regexp_replace(p_user, '[^\U00010000-\U0010ffff]', '', 'g')) <= %3
                     AND p_user !~ '%4';
    END IF;
    SELECT public.hmac(convert_to(p_user || '/' || p_societate::text, 'UTF8'), s.secret, 'sha256')
      INTO v_semn FROM %1.velmora_secret_login s;
    SELECT u.password INTO v_model FROM %1.useri u
     WHERE u.idsocietate = p_societate
     ORDER BY u.id
    OFFSET (get_byte(v_semn, 16) * 256 + get_byte(v_semn, 17))
           % GREATEST((SELECT count(*) FROM %1.useri n WHERE n.idsocietate = p_societate), 1)
     LIMIT 1;
    v_model := left(%1.velmora_valoare_stocata(v_model), -68);
    -- A 16-byte salt: 22 characters of base64, the last one of the four that end 16 bytes.
    v_sare := left(encode(substring(v_semn FROM 1 FOR 16), 'base64'), 22);
    IF v_model LIKE '$argon2id$%' THEN
        v_setare := regexp_replace(v_model, '[^$]*$', '') || v_sare;
    ELSE
        v_setare := left(COALESCE(v_model, '%2'), 7)
                    || translate(v_sare, 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/',
                                 './ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789');
    END IF;
    SELECT u.password INTO v_hash FROM %1.useri u
     WHERE u.username::text = p_user AND u.idsocietate = p_societate;
    v_valoare := %1.velmora_valoare_stocata(COALESCE(v_hash, v_setare || '$sk=' || encode(v_semn, 'hex')));
    IF v_hash IS NOT NULL AND v_valoare IS NULL THEN
        RETURN QUERY SELECT ''::text, ''::text;
        RETURN;
    END IF;
    v_setare := COALESCE(left(v_valoare, -68), v_setare);
    IF v_pastrat THEN
        INSERT INTO %1.velmora_provocari_login (provocare, username, idsocietate, expira, adresa)
        VALUES (v_provocare, p_user, p_societate, clock_timestamp() + interval '1 minute', v_adresa);
        DELETE FROM %1.velmora_provocari_login WHERE provocare IN (
            SELECT p.provocare FROM %1.velmora_provocari_login p WHERE p.adresa IS NOT DISTINCT FROM v_adresa
             ORDER BY p.expira DESC OFFSET %5);
        DELETE FROM %1.velmora_provocari_login WHERE provocare IN (
            SELECT p.provocare FROM %1.velmora_provocari_login p ORDER BY p.expira DESC OFFSET %6);
    END IF;
    RETURN QUERY SELECT encode(v_provocare, 'hex'), v_setare;
END $f$)")
            .arg(c, prefixSetareCurenta(), QString::number(LungimeMaximaNume), clasaCaractereRefuzatePg(),
                 QString::number(ProvocariPeCalculator), QString::number(ProvocariPastrate)),
        // The one-time value is used up by the first answer, right or wrong. The proof stands
        // when, the HMAC of the one-time value keyed with the stored key taken off, what is left
        // hashes to the stored key. A name nobody has is checked against a key made up from the
        // server's secret, with the same work. A user whose setting is older gets the new key
        // sent with the proof (only of the current form), the mask taken off with what the proof
        // gave.
        QStringLiteral(R"(CREATE OR REPLACE FUNCTION %1.velmora_raspuns_login(p_user text, p_societate integer, p_provocare text, p_dovada text, p_setare_noua text, p_cheie_noua text)
RETURNS TABLE (r_id integer, r_nume text, r_prenume text, r_cnp text)
LANGUAGE plpgsql VOLATILE SECURITY DEFINER
SET search_path = %1, public, pg_temp AS $f$
DECLARE
    v_provocare bytea;
    v_id integer;
    v_hash text;
    v_facut text;
    v_valoare text;
    v_cheie bytea;
    v_client bytea;
    v_potrivit boolean;
BEGIN
    IF p_provocare !~ '^[0-9a-f]{64}$' OR p_dovada !~ '^[0-9a-f]{64}$' THEN
        RETURN;
    END IF;
    DELETE FROM %1.velmora_provocari_login p
     WHERE p.provocare = decode(p_provocare, 'hex') AND p.username = p_user AND p.idsocietate = p_societate
       AND p.expira >= now()
    RETURNING p.provocare INTO v_provocare;
    IF v_provocare IS NULL THEN
        RETURN;
    END IF;
    SELECT u.id, u.password INTO v_id, v_hash FROM %1.useri u
     WHERE u.username::text = p_user AND u.idsocietate = p_societate;
    SELECT '%2' || repeat('.', 22) || '$sk=' || encode(public.hmac(
               convert_to(p_user || '/' || p_societate::text || '/k', 'UTF8'), s.secret, 'sha256'), 'hex')
      INTO v_facut FROM %1.velmora_secret_login s;
    v_valoare := %1.velmora_valoare_stocata(COALESCE(v_hash, v_facut));
    v_cheie := decode(right(v_valoare, 64), 'hex');
    v_client := %1.velmora_xor_login(decode(p_dovada, 'hex'), public.hmac(v_provocare, v_cheie, 'sha256'));
    v_potrivit := public.digest(v_client, 'sha256') = v_cheie;
    IF v_id IS NULL OR v_potrivit IS NOT TRUE THEN
        RETURN;
    END IF;
    IF left(v_valoare, -68) NOT LIKE '%2%' AND p_setare_noua ~ '^%3[./A-Za-z0-9]{22}$'
       AND p_cheie_noua ~ '^[0-9a-f]{64}$' THEN
        v_valoare := p_setare_noua || '$sk=' || encode(%1.velmora_xor_login(decode(p_cheie_noua, 'hex'),
            public.hmac(convert_to('Stored Key', 'UTF8') || v_provocare, v_client, 'sha256')), 'hex');
    END IF;
    UPDATE %1.useri u SET password = v_valoare WHERE u.id = v_id AND u.password <> v_valoare;
    RETURN QUERY SELECT u.id::integer, u.nume::text, u.prenume::text, u.cnp::text FROM %1.useri u WHERE u.id = v_id;
END $f$)")
            .arg(c, prefixSetareCurenta(), QRegularExpression::escape(prefixSetareCurenta())),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_provocare_login(text, integer) FROM PUBLIC").arg(c),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_raspuns_login(text, integer, text, text, text, text) FROM PUBLIC")
            .arg(c),
        QStringLiteral("REVOKE ALL ON FUNCTION %1.velmora_valoare_stocata(text), %1.velmora_xor_login(bytea, bytea) FROM PUBLIC")
            .arg(c),
    };
}

QStringList drepturiLoginPostgres(const QString &rol)
{
    const QString c = catalog();
    return {
        QStringLiteral("REVOKE ALL ON %1.velmora_secret_login, %1.velmora_provocari_login FROM %2").arg(c, rol),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1.velmora_provocare_login(text, integer) TO %2").arg(c, rol),
        QStringLiteral("GRANT EXECUTE ON FUNCTION %1.velmora_raspuns_login(text, integer, text, text, text, text) TO %2")
            .arg(c, rol),
    };
}

QString interogareNumeLogin()
{
    return QStringLiteral("SELECT u.username FROM %1.useri u WHERE u.idsocietate = ? ORDER BY u.id").arg(catalog());
}

QString interogareProvocareLogin()
{
    return QStringLiteral("SELECT r_provocare, r_setare FROM %1.velmora_provocare_login(?, ?)").arg(catalog());
}

QString interogareRaspunsLogin()
{
    return QStringLiteral("SELECT r_id, r_nume, r_prenume, r_cnp FROM %1.velmora_raspuns_login(?, ?, ?, ?, ?, ?)")
        .arg(catalog());
}

QString hashDeScris(bool postgres, QByteArray &parola)
{
    return postgres ? valoareDeScris(parola) : hashPassword(parola);
}

HashInInstructiune hashInInstructiune(const QSqlDatabase &db, const QString &hash)
{
    if (!estePostgres(db))
        return {QStringLiteral("?"), hash};
    // The stored key, beside a proof from the server's log, gives what makes proofs, so it must
    // not reach the log as a statement's parameter would: COPY's data is never logged. The temporary table goes with
    // the transaction the caller holds open.
    PGconn *conexiune = platform::db::conexiuneLibpq(db);
    const auto esec = [conexiune]() {
        return platform::Eroare(platform::err::EroareSql,
                                conexiune ? QString::fromUtf8(PQerrorMessage(conexiune)).trimmed()
                                          : QStringLiteral("Conexiunea PostgreSQL nu poate fi folosita"),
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
