#!/usr/bin/env bash
# Makes the server readme_pg.sh upgrades as README says: a PostgreSQL server made by a release's
# velmora-server, kept as a plain SQL dump (gzipped, without owners, with the client role's
# rights), so the test needs no build of that release. The server: init, demo, an office user
# (maria, password Parola-Veche-41) and the client role birou granted, as README's set-up leaves
# it; and one computer (PC-VECHI) that left a new invoice open after it took the demo's order
# COMANDA 3, written as that release's editor writes it (the header numbered on the series FC,
# its lock and heartbeat, the order moved from CC and CL to ComenziPreluate and its lines).
# Usage: readme_pg_upgrade_fixture.sh OLD_SERVER_BIN_DIR OUTPUT.sql.gz
# (run once, with the previous release's build; needs pg_virtualenv, as scripts/test.sh does)
set -euo pipefail
if [ -z "${VELMORA_FIXTURE_INSIDE:-}" ]; then
    [ $# -eq 2 ] || { echo "Usage: $0 OLD_SERVER_BIN_DIR OUTPUT.sql.gz" >&2; exit 2; }
    bin="$(cd "$1" && pwd)"
    out="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
    exec env -u PGHOST -u PGPORT -u PGUSER -u PGPASSWORD -u PGDATABASE VELMORA_FIXTURE_INSIDE=1 \
        pg_virtualenv -t -o ssl=off bash "${BASH_SOURCE[0]}" "$bin" "$out"
fi
bin="$1"
out="$2"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

psql -X -q -v ON_ERROR_STOP=1 -d postgres <<'SQL'
CREATE ROLE velmora LOGIN PASSWORD 'velmora-fixture';
CREATE DATABASE velmora OWNER velmora;
REVOKE ALL ON DATABASE velmora FROM PUBLIC;
CREATE ROLE birou LOGIN;
SQL
echo "*:*:velmora:velmora:velmora-fixture" >"$tmp/pgpass"
chmod 600 "$tmp/pgpass"
export PGPASSFILE="$tmp/pgpass"
unset PGPASSWORD   # the superuser's, which libpq would take before the file
uri="postgresql://velmora@$PGHOST:$PGPORT/velmora"
"$bin/velmora-server" init "$uri" >/dev/null
"$bin/velmora-server" demo "$uri" >/dev/null
societate="$("$bin/velmora-server" list-companies "$uri" | awk -F'\t' '{print $1; exit}')"
echo "Parola-Veche-41" | "$bin/velmora-server" add-user "$uri" "$societate" maria >/dev/null
"$bin/velmora-server" grant-role "$uri" birou

schema="$("$bin/velmora-server" list-companies "$uri" | awk -F'\t' '{print tolower($2) "_" $3; exit}')"
psql -X -q -v ON_ERROR_STOP=1 "$uri" <<SQL
SET search_path = $schema;
BEGIN;
-- The series' next number, the header the editor's start writes, its lock and the heartbeat.
CREATE TEMP TABLE nou AS
    SELECT s.idserie, 'FC ' || (coalesce(s.currentdoc, s.firstdoc - 1) + 1) AS document,
           coalesce(s.currentdoc, s.firstdoc - 1) + 1 AS numar,
           (SELECT c.ec FROM cap_iesiri c WHERE c.idserie = s.idserie LIMIT 1) AS ec
    FROM seriidocumente s WHERE s.serie = 'FC';
INSERT INTO cap_iesiri (document, ec, depozit, "data documentului", "data platii", agent, "denumire agent", client,
                        "denumire client", "debit maxim", depcust, idserie)
    SELECT n.document, n.ec, 1, c.data, c.data, c.agent, c.denumirea, c.tert, c.denumire, 10000, 0, n.idserie
    FROM nou n, cc c WHERE c.document = 'COMANDA 3';
UPDATE seriidocumente SET currentdoc = (SELECT numar FROM nou) WHERE idserie = (SELECT idserie FROM nou);
INSERT INTO lockup (document, depozit, computername) SELECT document, 1, 'PC-VECHI' FROM nou;
INSERT INTO crashed (computername, data) VALUES ('PC-VECHI', to_char(now() AT TIME ZONE 'UTC', 'YYYY-MM-DD HH24:MI:SS'));
-- The order the invoice took, kept until its save.
INSERT INTO comenzipreluate (document, documentnou, depozit, data, tert, denumire, ec, valoare, agent, denumirea, sold,
                             lp, data2, valuta)
    SELECT c.document, n.document, c.depozit, c.data, c.tert, c.denumire, c.ec, c.valoare, c.agent, c.denumirea, c.sold,
           c.lp, c.data2, c.valuta FROM cc c, nou n WHERE c.document = 'COMANDA 3';
INSERT INTO liniicomenzipreluate (document, crt, cod, denumire, pret, cantitate, c)
    SELECT document, crt, cod, denumire, pret, cantitate, c FROM cl WHERE document = 'COMANDA 3';
DELETE FROM cl WHERE document = 'COMANDA 3';
DELETE FROM cc WHERE document = 'COMANDA 3';
COMMIT;
SQL

pg_dump --no-owner "$uri" | gzip -9 >"$out"
echo "$out: $(stat -c %s "$out") bytes"
