#!/usr/bin/env bash
# Installs what is missing, builds, and runs the tests headless on both server engines: every
# test on server folders (SQLite), then the tests labelled "postgresql" on a throwaway PostgreSQL
# cluster made by Debian's pg_virtualenv, which sets PGHOST, PGPORT, PGUSER, PGPASSWORD and
# PGDATABASE for the tests and removes the cluster when they end. Extra arguments go to both
# ctest runs (e.g. -R tst_login). Ends with one "engine: N passed, N failed" line per engine.
# The throwaway cluster does not sync to disk: each test makes and drops its own database, and
# the checkpoints those force would otherwise cost seconds apiece on a busy machine.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
# A warning fails the build here: the code is kept free of them.
VELMORA_WERROR=ON build
export QT_QPA_PLATFORM=offscreen
jobs="$(nproc)"
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT
status=0

echo "== Tests on server folders (SQLite)"
ctest --test-dir "$BUILD" --output-on-failure -j "$jobs" "$@" 2>&1 | tee "$logs/sqlite" || status=1

echo "== Tests on a PostgreSQL server (throwaway cluster)"
# -t keeps the cluster in a temporary folder when run as root too; as another user it is
# always there. The cluster takes the first free port from 5432 (a PGPORT of the caller's would
# be taken as its port, so the caller's PG* settings are left out). It serves no TLS, so the
# login's test of a server name that requires TLS sees the refusal.
env -u PGHOST -u PGPORT -u PGUSER -u PGPASSWORD -u PGDATABASE -u PGSERVICE -u PGSSLMODE \
    pg_virtualenv -t -o ssl=off -o max_connections=300 -o fsync=off -o full_page_writes=off -o synchronous_commit=off env VELMORA_TEST_ENGINE=postgresql \
    ctest --test-dir "$BUILD" --output-on-failure -j "$jobs" -L postgresql "$@" 2>&1 | tee "$logs/postgresql" ||
    status=1

# ctest's "NN% tests passed, F tests failed out of N", once more for each engine.
for engine in sqlite postgresql; do
    line="$(grep -E '^[0-9]+% tests passed, [0-9]+ tests? failed out of [0-9]+' "$logs/$engine" | tail -n 1 || true)"
    if [ -z "$line" ]; then
        echo "$engine: 0 passed, 0 failed"   # no test matched; ctest's own status stands
        continue
    fi
    failed="$(sed -E 's/.* ([0-9]+) tests? failed out of ([0-9]+).*/\1/' <<<"$line")"
    total="$(sed -E 's/.* failed out of ([0-9]+).*/\1/' <<<"$line")"
    echo "$engine: $((total - failed)) passed, $failed failed"
done
exit "$status"
