# Shared by run.sh and test.sh: install what the build needs from Debian's packages, then build.
# postgresql brings the server the tests' second pass runs on (pg_virtualenv) and its tools.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${VELMORA_BUILD_DIR:-$ROOT/build}"

PACKAGES=(build-essential cmake ninja-build pkg-config qt6-base-dev qt6-qpa-plugins
          libqt6sql6-sqlite libsqlite3-dev libsodium-dev libcrypt-dev libbenchmark-dev poppler-utils
          fonts-liberation libpq-dev libqt6sql6-psql postgresql)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# VELMORA_WERROR=ON (test.sh) turns compiler warnings into errors; given on every configure so a
# build folder shared by run.sh and test.sh follows the script that builds it.
build() {
  cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DVELMORA_WERROR="${VELMORA_WERROR:-OFF}" >/dev/null
  cmake --build "$BUILD" -j "$(nproc)"
}
