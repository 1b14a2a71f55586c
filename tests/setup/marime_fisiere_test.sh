#!/bin/bash
# The size check on a small tree: a long test file passes, a long source of the program fails.
set -u
verificare=${1:?marime_fisiere.sh}
arbore=$(mktemp -d)
trap 'rm -rf "$arbore"' EXIT
mkdir -p "$arbore/tests/stock" "$arbore/stock"
seq 1200 >"$arbore/tests/stock/tst_lung.cpp"
seq 10 >"$arbore/stock/scurt.cpp"
bash "$verificare" "$arbore" || { echo "a long test file was counted"; exit 1; }
seq 901 >"$arbore/stock/lung.h"
if bash "$verificare" "$arbore" >/dev/null; then
    echo "a source of 901 lines passed"
    exit 1
fi
echo "size check: tests free, sources capped"
