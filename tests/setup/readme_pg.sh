#!/usr/bin/env bash
# README's set-up of an office on one PostgreSQL server, run as README prints it: the role
# statements, the authority's and server's certificate lines, postgresql.conf settings, pg_hba
# lines, the connection slots (max_connections, with the restart), password files, tessel.ini
# name and velmora-server commands are read out of README's marked blocks (<!-- setup:NAME -->
# before a fenced block), with only the server's name, network, port and file paths replaced by
# this machine's, on a throwaway cluster of its own with TLS from
# the authority those lines made (verify-full takes its certificate by the server's name only;
# the owner sees the office's sessions but not their statements). Then, as
# the client role over TCP with plain SQL: deleting a right, changing or deleting a document of
# a closed period and reading a password hash are refused; a receipt in an open period is saved
# and deleted; a user's logins and password changes leave no typed password in the server's
# log, which logs every statement, nor do the roles' passwords typed at psql's \password or
# their verifiers; a role's own settings are taken back as README says; the dump is readable by
# its owner alone; a person's role comes in once README's reload made its pg_hba line count; the
# login's refusals of this cluster are shown by tst_loginrefuzuri; and README's upgrade lines
# bring a server made by the previous release (a dump of it) up to this build.
# Usage: readme_pg.sh SERVER_BIN_DIR LOGIN_TEST (velmora-server's folder, tst_loginrefuzuri). Runs only with
# VELMORA_TEST_ENGINE=postgresql (the second pass of scripts/test.sh); 77 means skipped.
set -euo pipefail
[ "${VELMORA_TEST_ENGINE:-}" = postgresql ] || { echo "PostgreSQL only (VELMORA_TEST_ENGINE=postgresql)"; exit 77; }
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BIN="$(cd "$1" && pwd)"
LOGIN_TEST="$2"
README="$ROOT/README.md"
PGBIN="$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)"
# The caller's cluster (pg_virtualenv's) is not the one set up here.
unset PGHOST PGPORT PGUSER PGPASSWORD PGDATABASE PGSERVICE PGSSLMODE PGSSLROOTCERT PGPASSFILE

fail() { echo "FAIL: $*" >&2; exit 1; }

# The lines of README's fenced block marked <!-- setup:NAME -->.
block() {
    local text
    text="$(awk -v tag="<!-- setup:$1 -->" '
        $0 == tag { found = 1; next }
        found == 1 && /^```/ { if (inside) exit; inside = 1; next }
        inside { print }' "$README")"
    [ -n "$text" ] || fail "README has no block setup:$1"
    printf '%s\n' "$text"
}

tmp="$(mktemp -d)"
chmod 755 "$tmp"
# initdb refuses root: as root the cluster runs as the postgres account, as Debian's own do.
run=()
if [ "$(id -u)" -eq 0 ]; then
    run=(runuser -u postgres --)
fi
cleanup() {
    "${run[@]}" "$PGBIN/pg_ctl" -D "$tmp/data" -m immediate stop >/dev/null 2>&1 || true
    rm -rf "$tmp"
}
trap cleanup EXIT

port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
host=localhost

# The office's authority and the server's certificate for its name, made by README's lines with
# this machine's name for the server's, root's folder and the server's certificate folder in this
# test's own; the key goes to postgres only where the cluster runs as postgres (as root).
ssl="$tmp/ssl"
certificate="$ssl/server"   # README's /etc/ssl/birou/
mkdir -p "$ssl"
block certificates | sed -e "s|/root/birou-ca|$ssl|g" -e "s|/etc/ssl/birou/|$certificate/|g" \
                         -e "s|server\.birou\.local|$host|g" >"$tmp/certificates.sh"
[ ${#run[@]} -gt 0 ] || sed -i 's| -o postgres -g postgres | |' "$tmp/certificates.sh"
bash -e "$tmp/certificates.sh" >"$tmp/certificates.log" 2>&1 || { cat "$tmp/certificates.log"; fail "README's certificate lines"; }
# What they made: the server's certificate is the authority's, for the server's name and no other,
# and its key is the server's alone.
openssl verify -CAfile "$ssl/ca.crt" "$certificate/server.crt" >/dev/null || fail "the server's certificate is not the authority's"
openssl x509 -in "$certificate/server.crt" -noout -checkhost "$host" | grep -q "does match" || fail "the certificate is not for $host"
if openssl x509 -in "$certificate/server.crt" -noout -checkhost other.birou.local | grep -q "does match"; then
    fail "the certificate is for any name"
fi
[ "$(stat -c %a "$certificate/server.key")" = 600 ] || fail "the server's key is not 0600"
# Another authority nobody trusts here, for the login's refusal.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Other CA" \
    -keyout "$ssl/other.key" -out "$ssl/other.crt" 2>/dev/null
[ ${#run[@]} -eq 0 ] || chown -R postgres "$ssl"

mkdir "$tmp/data"
[ ${#run[@]} -eq 0 ] || chown postgres "$tmp/data" "$tmp"
"${run[@]}" "$PGBIN/initdb" -D "$tmp/data" -U postgres -A trust >/dev/null

# pg_hba: the superuser on this machine's socket for the test's own set-up, then README's lines
# with this machine as the office network; nothing else comes in.
{
    echo "local all postgres trust"
    block hba | sed 's|192\.168\.1\.0/24|127.0.0.1/32|'
} >"$tmp/hba"
cp "$tmp/hba" "$tmp/data/pg_hba.conf"
{
    block conf | sed -e "s|^listen_addresses = .*|listen_addresses = '127.0.0.1'|" \
                     -e "s|/etc/ssl/birou/|$certificate/|"
    echo "port = $port"
    # Every statement and its parameters in the log, as an administrator may set it: the typed
    # passwords must not be there (see passwords_stay_out_of_the_log).
    echo "log_statement = 'all'"
    echo "log_min_duration_statement = 0"
    echo "unix_socket_directories = '$tmp'"
    echo "fsync = off"
} >>"$tmp/data/postgresql.conf"
[ ${#run[@]} -eq 0 ] || chown postgres "$tmp/data/pg_hba.conf" "$tmp/data/postgresql.conf"
"${run[@]}" "$PGBIN/pg_ctl" -D "$tmp/data" -l "$tmp/log" -w start >/dev/null || { cat "$tmp/log"; fail "cluster"; }

superuser() { "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$tmp" -p "$port" -U postgres "$@"; }

# The office's connection slots, as README sets them: its statement, then the restart.
slots="$(block connections | sed -n 's/^ALTER SYSTEM SET max_connections = \([0-9]*\);$/\1/p')"
[ -n "$slots" ] || fail "README's block connections sets no max_connections"
block connections | superuser -d postgres -f - >/dev/null || fail "README's max_connections"
"${run[@]}" "$PGBIN/pg_ctl" -D "$tmp/data" -l "$tmp/log" -w restart >/dev/null || { cat "$tmp/log"; fail "restart"; }
[ "$(superuser -d postgres -At -c 'SHOW max_connections')" = "$slots" ] || fail "max_connections is not README's $slots"
# A role's password as README's password files give it.
role_password() { { block owner-pgpass; block client-pgpass; } | awk -F: -v rol="$1" '$4 == rol { print $5 }'; }
# README's block of role statements, run as its administrator would, typing each password that
# a \password line asks for twice: without a terminal (setsid) psql reads them from its input.
# Arguments: the block and its roles' passwords, NAME=PASSWORD each.
roles_block() {
    local nume="$1" file="$tmp/$1.sql" rol pereche raspunsuri=""
    block "$nume" >"$file"
    shift
    while IFS= read -r rol; do
        for pereche in "$@"; do
            [ "${pereche%%=*}" != "$rol" ] || raspunsuri+="${pereche#*=}"$'\n'"${pereche#*=}"$'\n'
        done
    done < <(sed -n 's/^\\password \([a-z_]*\)$/\1/p' "$file")
    [ -n "$raspunsuri" ] || fail "README's block $nume sets no password"
    printf '%s' "$raspunsuri" | setsid -w "$PGBIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$tmp" -p "$port" -U postgres \
        -d postgres -f "$file" >/dev/null
}
roles_block roles "velmora=$(role_password velmora)" "birou=$(role_password birou)"

# The administering computer's and the office computers' files, in a home of their own.
export HOME="$tmp/home"
mkdir -p "$HOME/.postgresql"
cp "$ssl/ca.crt" "$HOME/.postgresql/root.crt"
adresa() { sed -e "s|server\.birou\.local:5432|$host:$port|g" -e "s|server\.birou\.local|$host:$port|g"; }
{ block owner-pgpass; block client-pgpass; } | adresa >"$HOME/.pgpass"
chmod 600 "$HOME/.pgpass"

# velmora-server's commands, one line each, as printed (add-user reads the password).
export PATH="$BIN:$PATH"
while IFS= read -r comanda; do
    [ -n "$comanda" ] || continue
    echo "+ $comanda"
    echo "parola-ion" | bash -c "$comanda" || fail "$comanda"
done < <(block commands | adresa)

tessel="$(block tessel | adresa)"
client() { "$PGBIN/psql" -X -q -At -v ON_ERROR_STOP=1 "$tessel" "$@"; }
refused() {   # refused SQL EXPECTED-TEXT
    local out
    if out="$(client -c "$1" 2>&1)"; then fail "the client role may: $1"; fi
    grep -qF "$2" <<<"$out" || fail "$1: $out"
}

# The client role over TCP with TLS (verify-full); it is not the owner and holds no owner's role.
[ "$(client -c 'SELECT current_user')" = birou ] || fail "login as birou"
[ "$(client -c "SELECT ssl FROM pg_stat_ssl WHERE pid = pg_backend_pid()")" = t ] || fail "TLS"
# verify-full took README's certificate for the server's name, and takes it for no other name.
if refuz="$("$PGBIN/psql" -X "host=127.0.0.1 port=$port dbname=velmora user=birou sslmode=verify-full" -c 'SELECT 1' 2>&1)"; then
    fail "verify-full took the certificate for 127.0.0.1"
fi
grep -qF "does not match host name" <<<"$refuz" || fail "verify-full by another name: $refuz"
[ "$(client -c "SELECT pg_has_role('birou', 'velmora', 'MEMBER')")" = f ] || fail "birou is a member of velmora"
# Without TLS, or as a third role, pg_hba lets nobody in.
if "$PGBIN/psql" -X "host=127.0.0.1 port=$port dbname=velmora user=birou sslmode=disable" -c 'SELECT 1' >/dev/null 2>&1; then
    fail "a connection without TLS came in"
fi
superuser -d postgres -c "CREATE ROLE intrus LOGIN PASSWORD 'intrus'"
if PGPASSWORD=intrus "$PGBIN/psql" -X "host=$host port=$port dbname=velmora user=intrus sslmode=verify-full" -c 'SELECT 1' >/dev/null 2>&1; then
    fail "a third role came in"
fi

soc=firma_2026
owner() { "$PGBIN/psql" -X -q -At -v ON_ERROR_STOP=1 "$(sed 's|birou@|velmora@|' <<<"$tessel")" "$@"; }
receipt() {   # the INSERT of receipt $1 dated $2
    echo "INSERT INTO $soc.capincasari (document, documenttert, datadoc, ec, valoare, validat, tert, tipvaluta, cursvalutar, contat)
          VALUES ('$1', 'D$1', '$2', 1, 100, 0, 'T1', 'LEI', 1, 0)"
}
client -c "$(receipt I1 2026-01-15)" || fail "receipt before the period closed"
uri="$(block commands | adresa | awk '{print $3; exit}' | tr -d "'")"
velmora-server grant "$uri" 1 31 B --deny || fail "grant --deny"
velmora-server validate "$uri" 1 Incasari 2026-01-31 || fail "validate"

mesaj="Data documentului introdus nu poate fi mai mica decit data ultimei validari"
refused "DELETE FROM $soc.drepturi" "permission denied"
refused "UPDATE $soc.drepturi SET permis = 1" "permission denied"
refused "INSERT INTO admtessel.useri (username, password, idsocietate) VALUES ('x', 'y', 1)" "permission denied"
refused "UPDATE $soc.perioadevalidate SET incasari = NULL" "Numai administratorul serverului"
refused "UPDATE admtessel.societati SET incasari = NULL" "Numai administratorul serverului"
refused "UPDATE $soc.capincasari SET valoare = 1 WHERE document = 'I1'" "Acest document este validat"
refused "DELETE FROM $soc.capincasari WHERE document = 'I1'" "Document validat, stergere imposibila"
refused "$(receipt I0 2026-01-20)" "$mesaj"
refused "SELECT password FROM admtessel.useri" "permission denied"
refused "SELECT * FROM admtessel.useri" "permission denied"
[ "$(client -c "SELECT count(*) FROM $soc.drepturi WHERE permis = 0")" = 1 ] || fail "the denied right is gone"
[ "$(client -c "SELECT username FROM admtessel.useri")" = ion ] || fail "the user list"
# An open period: saved, changed and deleted, the triggers finding their tables whatever the
# session's search_path (a temporary table of the same name stands in for nothing).
client -c "$(receipt I2 2026-02-10)" || fail "receipt in an open period"
client -c "CREATE TEMP TABLE perioadevalidate (plati text, incasari text, jc text, jv text, od text);
           INSERT INTO perioadevalidate VALUES (NULL, '2027-01-01', NULL, NULL, NULL);
           UPDATE $soc.capincasari SET valoare = 150 WHERE document = 'I2';
           DELETE FROM $soc.capincasari WHERE document = 'I2'" || fail "the open period's receipt"
[ "$(owner -c "SELECT count(*) FROM $soc.capincasari")" = 1 ] || fail "receipts left"

# The login's refusals, each with its cause and the server's name, on this cluster.
export VELMORA_TEST_PG_HOST="$host" VELMORA_TEST_PG_PORT="$port" VELMORA_TEST_PG_CA="$ssl/ca.crt"
export VELMORA_TEST_PG_OTHER_CA="$ssl/other.crt"

# ---- Typed passwords stay out of the server's log ------------------------------------------
# The cluster logs every statement with its parameters. A user added and a password reset with
# velmora-server, then a wrong and a right login through the login screen as the client role:
# none of the typed passwords is in the log, nor any stored hash (a login's proof is keyed with
# it), and the client role still reads no hash, secret or one-time value.
passwords_stay_out_of_the_log() {
    local noua="Alta-Parola-55" resetata="Noua-Parola-77" gresita="Gresita-Parola-99" id p h
    echo "$noua" | velmora-server add-user "$uri" 1 maria >/dev/null || fail "add-user maria"
    id="$(owner -c "SELECT id FROM admtessel.useri WHERE username = 'maria'")"
    echo "$resetata" | velmora-server reset-password "$uri" "$id" || fail "reset-password"
    VELMORA_TEST_PG_USER=maria VELMORA_TEST_PG_RIGHT="$resetata" VELMORA_TEST_PG_WRONG="$gresita" \
        QT_QPA_PLATFORM=offscreen "$LOGIN_TEST" loginOfAUser || fail "maria's logins"
    # The log did take the login's answer and its parameters, so the greps below look at them.
    grep -qF 'FROM admtessel.velmora_raspuns_login($1' "$tmp/log" || fail "the log lacks the login's statements"
    grep -qF "parameters: \$1 = 'maria'" "$tmp/log" || fail "the log lacks the statements' parameters"
    for p in parola-ion "$noua" "$resetata" "$gresita"; do
        if grep -qF -- "$p" "$tmp/log"; then fail "the server's log holds the password $p"; fi
    done
    # What the server keeps is a setting and a stored key, never the full hash; the key is not in
    # the log either (beside a logged proof it would give what makes proofs).
    while IFS= read -r h; do
        [[ "$h" == *'$sk='* ]] || fail "the server keeps a full hash: $h"
        if grep -qF -- "${h##*\$sk=}" "$tmp/log"; then fail "the server's log holds a stored key"; fi
    done < <(owner -c "SELECT password FROM admtessel.useri")
    refused "SELECT password FROM admtessel.useri" "permission denied"
    refused "SELECT * FROM admtessel.velmora_secret_login" "permission denied"
    refused "SELECT * FROM admtessel.velmora_provocari_login" "permission denied"
}
passwords_stay_out_of_the_log
# ---- end of the passwords' block -------------------------------------------------------------

# ---- What a role set for itself, taken back as README says --------------------------------
# The client role gives itself a setting; the owner cannot take it back ("permission denied", as
# README says), README's block run by the administrator does, and sets birou's password again.
take_back() {
    client -c "ALTER ROLE birou SET work_mem = '1234kB'" || fail "birou's own setting"
    [ "$(client -c "SHOW work_mem")" = 1234kB ] || fail "birou's setting does not take"
    local refuz
    if refuz="$(owner -c "ALTER ROLE birou RESET ALL" 2>&1)"; then fail "the owner took birou's settings back"; fi
    grep -qF "permission denied" <<<"$refuz" || fail "the owner's ALTER ROLE: $refuz"
    grep -qF 'ALTER ROLE birou RESET ALL' <(block take-back) || fail "README's block take-back lacks the line"
    roles_block take-back "birou=$(role_password birou)"
    [ "$(client -c "SHOW work_mem")" != 1234kB ] || fail "birou's setting outlived README's take-back"
}
take_back

QT_QPA_PLATFORM=offscreen "$LOGIN_TEST" || fail "the login's refusals"

# ---- A role per person, and the restore, as README tells them ----------------------------------
# A person's own role (README's block, its pg_hba line and password file entry, grant-role for it)
# works beside birou and can neither end birou's sessions nor change birou's password. Then the
# restore: a dump, a receipt saved after it, the database dropped while a computer is still
# connected, made again and restored with its rights given again: the receipt is gone, the one
# saved before is there, and the program logs in as before.
per_person_and_restore() {
    # grant-role run as a client role is refused, in its own words alone.
    local refuz
    if refuz="$(velmora-server grant-role "$tessel" birou 2>&1)"; then fail "grant-role as birou"; fi
    grep -qF "nu este proprietarul schemelor" <<<"$refuz" || fail "grant-role as birou: $refuz"
    [ "$(grep -c . <<<"$refuz")" = 1 ] || fail "grant-role as birou said more: $refuz"
    local persoana parola_persoana=Parola-Persoanei-31
    persoana="$(block per-person | sed -n "s/^CREATE ROLE \([a-z_]*\) .*/\1/p")"
    roles_block per-person "$persoana=$parola_persoana"
    echo "$host:$port:velmora:$persoana:$parola_persoana" >>"$HOME/.pgpass"
    local ca_persoana
    ca_persoana="$(sed "s|birou@|$persoana@|" <<<"$tessel")"
    # README's line for the person is its office line with the role added; written to the
    # server's pg_hba.conf it counts only after README's reload.
    [ "$(block hba-person)" = "$(block hba | sed "s|velmora,birou |velmora,birou,$persoana |")" ] \
        || fail "README's line for $persoana is not its office line with the role added"
    { echo "local all postgres trust"; block hba-person | sed 's|192\.168\.1\.0/24|127.0.0.1/32|'; } >"$tmp/data/pg_hba.conf"
    refuz="$("$PGBIN/psql" -X "$ca_persoana" -c 'SELECT 1' 2>&1)" && fail "$persoana came in before the reload"
    grep -qF "no pg_hba.conf entry" <<<"$refuz" || fail "$persoana before the reload: $refuz"
    local reincarca
    reincarca="$(block reload | sed "s|^pg_ctlcluster 15 main reload\$|$PGBIN/pg_ctl -D $tmp/data reload|")"
    [ "$reincarca" = "$PGBIN/pg_ctl -D $tmp/data reload" ] || fail "README's reload: $(block reload)"
    echo "+ $(block reload)"
    "${run[@]}" bash -c "$reincarca" >/dev/null || fail "$(block reload)"
    # The server reads the file on the signal: the role now passes pg_hba and meets the database's
    # own refusal, until its grant-role below.
    for _ in $(seq 50); do
        refuz="$("$PGBIN/psql" -X "$ca_persoana" -c 'SELECT 1' 2>&1)" || true
        grep -qF "no pg_hba.conf entry" <<<"$refuz" || break
        sleep 0.1
    done
    grep -qF "permission denied for database" <<<"$refuz" || fail "$persoana after the reload: $refuz"
    velmora-server grant-role "$uri" "$persoana" || fail "grant-role $persoana"
    velmora-server grant-role "$uri" birou || fail "grant-role birou again"
    [ "$(client -c "SELECT count(*) FROM $soc.capincasari")" = 1 ] || fail "birou after $persoana's grant"
    persoana_sql() { "$PGBIN/psql" -X -q -At -v ON_ERROR_STOP=1 "$ca_persoana" "$@"; }
    [ "$(persoana_sql -c "SELECT current_user || ' ' || count(*) FROM $soc.capincasari")" = "$persoana 1" ] \
        || fail "$persoana reads"

    # A computer of birou stays connected (its session waits on the server) through the restore.
    client -c "SELECT pg_sleep(600)" >/dev/null 2>&1 &
    local calculator=$!
    for _ in $(seq 100); do
        [ "$(superuser -d postgres -At -c "SELECT count(*) FROM pg_stat_activity WHERE usename = 'birou' AND query LIKE '%pg_sleep(600)%'")" = 1 ] && break
        sleep 0.1
    done
    local pid_birou
    pid_birou="$(superuser -d postgres -At -c "SELECT pid FROM pg_stat_activity WHERE usename = 'birou' AND query LIKE '%pg_sleep(600)%'")"
    [ -n "$pid_birou" ] || fail "birou's session"
    # As README says: the owner sees the session, its program and its locks, but not what it runs.
    [ "$(owner -c "SELECT application_name || ' ' || query FROM pg_stat_activity WHERE pid = $pid_birou")" \
        = "psql <insufficient privilege>" ] || fail "the owner's view of birou's session"
    [ "$(owner -c "SELECT count(*) > 0 FROM pg_locks WHERE pid = $pid_birou")" = t ] || fail "the owner's pg_locks"
    if persoana_sql -c "SELECT pg_terminate_backend($pid_birou)" >/dev/null 2>&1; then
        fail "$persoana ended birou's session"
    fi
    if persoana_sql -c "ALTER ROLE birou PASSWORD 'alta'" >/dev/null 2>&1; then
        fail "$persoana changed birou's password"
    fi

    # The restore, as README prints it, in a folder of its own.
    local lucru="$tmp/restore"
    mkdir "$lucru"
    [ ${#run[@]} -eq 0 ] || chown postgres "$lucru"
    (
        cd "$lucru"
        # Under the usual umask, README's dump is still its owner's alone: it holds the stored keys.
        (umask 022; block dump | adresa | bash) || fail "pg_dump"
        [ "$(stat -c %a velmora.dump)" = 600 ] || fail "the dump's mode is $(stat -c %a velmora.dump)"
        client -c "$(receipt I9 2026-02-11)" || fail "the receipt after the dump"
        [ "$(owner -c "SELECT count(*) FROM $soc.capincasari")" = 2 ] || fail "receipts before the restore"
        block restore-db | superuser -d postgres -f - >/dev/null || fail "the database made again"
        while IFS= read -r comanda; do
            [ -n "$comanda" ] || continue
            echo "+ $comanda"
            bash -c "$comanda" || fail "$comanda"
        done < <(block restore | adresa)
    ) || exit 1
    wait "$calculator" 2>/dev/null && fail "birou's session outlived the drop"
    [ "$(owner -c "SELECT string_agg(document, ',') FROM $soc.capincasari")" = I1 ] || fail "the receipts after the restore"
    [ "$(client -c "SELECT count(*) FROM $soc.capincasari")" = 1 ] || fail "birou after the restore"
    # Not granted again yet, the person's role is kept out, as README says.
    if persoana_sql -c "SELECT 1" >/dev/null 2>&1; then
        fail "$persoana came in before its grant-role"
    fi
    velmora-server grant-role "$uri" "$persoana" || fail "grant-role $persoana after the restore"
    persoana_sql -c "SELECT 1" >/dev/null || fail "$persoana after its grant-role"
    VELMORA_TEST_PG_USER=ion VELMORA_TEST_PG_RIGHT=parola-ion QT_QPA_PLATFORM=offscreen \
        "$LOGIN_TEST" "loginOfAUser:right password" || fail "the program's login after the restore"
    # The roles' passwords were set as README shows, every block that set one logged up to its
    # first line (statement logging was on), and the log holds neither a password nor the SCRAM
    # verifier psql sent for it (the password can be guessed offline from the verifier).
    [ "$(grep -cF "SET log_statement = 'none'" "$tmp/log")" -ge 3 ] || fail "the log lacks the roles' blocks"
    if grep -qF 'SCRAM-SHA-256$' "$tmp/log"; then fail "the server's log holds a role's verifier"; fi
    for p in "$(role_password velmora)" "$(role_password birou)" "$parola_persoana"; do
        if grep -qwF -- "$p" "$tmp/log"; then fail "the server's log holds the role password $p"; fi
    done
}
per_person_and_restore

# ---- An upgrade from the previous release, as README says ----------------------------------------
# The server the previous release made (tests/setup/server_b43f61a.sql.gz, made by
# readme_pg_upgrade_fixture.sh with that release's velmora-server: its demo company, the office
# user maria, birou granted, and an invoice computer PC-VECHI left open after it took an order),
# restored as the owner in place of this one. README's upgrade lines as printed: the schemas then
# hold this build's versions, the office role logs maria in through the program's login, and the
# open invoice's order comes back when its computer's locks are cleared.
upgrade_from_the_previous_release() {
    local vechi="$ROOT/tests/setup/server_b43f61a.sql.gz" versiune_soc versiune_cat
    versiune_soc="$(sed -n 's/.*VersiuneSchemaSocietate = \([0-9]*\);.*/\1/p' "$ROOT/server/schema.h")"
    versiune_cat="$(sed -n 's/.*VersiuneSchemaCatalog = \([0-9]*\);.*/\1/p' "$ROOT/server/schema.h")"
    [ -n "$versiune_soc" ] && [ -n "$versiune_cat" ] || fail "the schema versions in server/schema.h"
    block restore-db | superuser -d postgres -f - >/dev/null || fail "the database made again for the upgrade"
    gunzip -c "$vechi" | owner -f - >/dev/null || fail "the previous release's server restored"
    # Each schema's version, the catalogue's first.
    versiuni() {
        owner -c "SELECT string_agg(nspname || '=' || coalesce(obj_description(oid, 'pg_namespace'), ''), ' '
                                    ORDER BY nspname <> 'admtessel', nspname)
                  FROM pg_namespace WHERE nspowner = (SELECT oid FROM pg_roles WHERE rolname = current_user)"
    }
    echo "previous release's schemas: $(versiuni)"
    grep -qF 'velmora-server maintain ' <(block upgrade) || fail "README's upgrade lines lack maintain"
    # Restored into a database made again, birou may not connect (README's restore); maintain
    # gives it its rights again, as README says, before any grant-role.
    if client -c 'SELECT 1' >/dev/null 2>&1; then fail "birou came in before the upgrade"; fi
    while IFS= read -r comanda; do
        [ -n "$comanda" ] || continue
        echo "+ $comanda"
        bash -c "$comanda" || fail "$comanda"
        if [[ "$comanda" == *" maintain "* ]]; then
            client -c 'SELECT 1' >/dev/null || fail "birou after maintain"
        fi
    done < <(block upgrade | adresa)
    local dupa
    dupa="$(versiuni)"
    local asteptat="admtessel=$versiune_cat"
    for s in $(owner -c "SELECT nspname FROM pg_namespace WHERE nspowner = (SELECT oid FROM pg_roles
                         WHERE rolname = current_user) AND nspname <> 'admtessel' ORDER BY nspname"); do
        asteptat+=" $s=$versiune_soc"
    done
    [ "$dupa" = "$asteptat" ] || fail "the schemas after the upgrade: $dupa (this build's: $asteptat)"
    VELMORA_TEST_PG_USER=maria VELMORA_TEST_PG_RIGHT=Parola-Veche-41 VELMORA_TEST_PG_WRONG=Parola-Noua-41 \
        QT_QPA_PLATFORM=offscreen "$LOGIN_TEST" loginOfAUser || fail "maria's login after the upgrade"
    # The invoice left open under the previous release gives its order back, lines and all.
    local soc_vechi
    soc_vechi="$(owner -c "SELECT nspname FROM pg_namespace WHERE nspname LIKE 'demo\_%'")"
    [ "$(owner -c "SELECT count(*) FROM $soc_vechi.cc WHERE document = 'COMANDA 3'")" = 0 ] || fail "the fixture's order"
    velmora-server clear-locks "$uri" PC-VECHI >/dev/null || fail "clear-locks PC-VECHI"
    [ "$(owner -c "SELECT (SELECT count(*) FROM $soc_vechi.cc WHERE document = 'COMANDA 3') || ' '
                          || (SELECT count(*) FROM $soc_vechi.cl WHERE document = 'COMANDA 3') || ' '
                          || (SELECT count(*) FROM $soc_vechi.comenzipreluate) || ' '
                          || (SELECT count(*) FROM $soc_vechi.lockup)")" = "1 2 0 0" ] \
        || fail "the order taken under the previous release is not back"
}
upgrade_from_the_previous_release
echo "README's set-up works"
