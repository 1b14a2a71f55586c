#!/bin/bash
# Fails when a C++ source or header of the program passes 900 lines: a file that large mixes
# concerns and is split by them. The tests are not the program's sources and have no such cap.
# Usage: marime_fisiere.sh <source tree>
set -u
radacina=${1:?source tree}
limita=900
prea_mari=0
while IFS= read -r -d '' fisier; do
    relativ=${fisier#"$radacina"/}
    linii=$(wc -l <"$fisier")
    ((linii > limita)) || continue
    echo "$relativ: $linii lines (at most $limita)"
    prea_mari=1
done < <(find "$radacina" \( -path "$radacina/build*" -o -path "$radacina/.git" -o -path "$radacina/tests" \) -prune -o \
              -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
exit $prea_mari
