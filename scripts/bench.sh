#!/usr/bin/env bash
# Builds every benchmark and runs them one at a time (they time the machine, so never two
# together), printing only their closing lines "<case> : raw sqlite = <ratio>[, <n> ms]" and,
# for a bench that fails, its name, its exit status and the end of its error output.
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

failed=0
errors="$(mktemp)"
trap 'rm -f "$errors"' EXIT
for b in "${BENCHES[@]}"; do
  set +e
  # Google Benchmark colours its console; the closing lines go out plain.
  "$BUILD/bench/$b" 2>"$errors" | sed 's/\x1b\[[0-9;]*m//g' | grep -a ' : raw sqlite = '
  status=${PIPESTATUS[0]}
  set -e
  if [ "$status" -ne 0 ]; then
    failed=1
    echo "$b: FAILED (exit $status)"
    tail -n 5 "$errors" | sed 's/^/  /'
  fi
done
exit "$failed"
