#!/usr/bin/env bash
# Builds every benchmark and runs them one at a time (they time the machine, so never two
# together), printing only their closing lines "<case> : raw sqlite = <ratio>[, <n> ms]" and,
# for a bench that fails, its name, its exit status and the end of its error output.
# Every bench runs first on server folders (SQLite), then on a PostgreSQL server beside raw
# libpq ("<case> : raw postgresql = <ratio>[, <n> ms]"): the one libpq's PG* variables reach
# when they are set, else a throwaway cluster made by Debian's pg_virtualenv (as scripts/test.sh).
# Arguments are regular expressions choosing benches by name (none: every bench).
# VELMORA_BUILD_JOBS limits the build's parallel jobs (default: every core).
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
# Every *_bench of bench/ (the load tool beside them runs for minutes and is started by hand).
mapfile -t BENCHES < <(sed -n 's/^add_executable(\([A-Za-z0-9_]*_bench\) .*/\1/p' "$ROOT/bench/CMakeLists.txt")
if [ $# -gt 0 ]; then
  chosen=()
  for b in "${BENCHES[@]}"; do
    for pattern in "$@"; do
      if [[ "$b" =~ $pattern ]]; then chosen+=("$b"); break; fi
    done
  done
  BENCHES=("${chosen[@]}")
fi
[ ${#BENCHES[@]} -gt 0 ] || { echo "no bench matches: $*" >&2; exit 2; }
cmake --build "$BUILD" -j "${VELMORA_BUILD_JOBS:-$(nproc)}" --target "${BENCHES[@]}" >/dev/null

# Runs every chosen bench on the engine VELMORA_TEST_ENGINE names; exit status 1 when one failed.
run_benches() {
  local failed=0 errors status
  errors="$(mktemp)"
  for b in "${BENCHES[@]}"; do
    set +e
    # Google Benchmark colours its console; the closing lines go out plain.
    "$BUILD/bench/$b" 2>"$errors" | sed 's/\x1b\[[0-9;]*m//g' | grep -a -E ' : raw (sqlite|postgresql) = '
    status=${PIPESTATUS[0]}
    set -e
    if [ "$status" -ne 0 ]; then
      failed=1
      echo "$b: FAILED (exit $status)"
      tail -n 5 "$errors" | sed 's/^/  /'
    fi
  done
  rm -f "$errors"
  return "$failed"
}

status=0
VELMORA_TEST_ENGINE=sqlite run_benches || status=1

if [ -n "${PGHOST:-}${PGSERVICE:-}" ] && pg_isready -q; then
  VELMORA_TEST_ENGINE=postgresql run_benches || status=1
elif command -v pg_virtualenv >/dev/null; then
  export BENCHES_CHOSEN="${BENCHES[*]}" BUILD
  env -u PGHOST -u PGPORT -u PGUSER -u PGPASSWORD -u PGDATABASE -u PGSERVICE -u PGSSLMODE \
      pg_virtualenv -t -o ssl=off -o max_connections=300 env VELMORA_TEST_ENGINE=postgresql \
      bash -c "$(declare -f run_benches); BENCHES=(\$BENCHES_CHOSEN); run_benches" || status=1
else
  echo "postgresql: no server reachable through PG* and no pg_virtualenv; its benches not run"
fi
exit "$status"
