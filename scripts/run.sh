#!/usr/bin/env bash
# Installs what is missing, builds, makes a demo server folder on first run and starts velmora.
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
install_packages
build
DATA="${XDG_DATA_HOME:-$HOME/.local/share}/velmora/servers"
DEMO="$DATA/demo"
if [ ! -f "$DEMO/AdmTessel.sqlite" ]; then
  mkdir -p "$DATA"
  "$BUILD/app/velmora-server" demo "$DEMO"
else
  # A folder made by an older build gains the tables this build writes.
  "$BUILD/app/velmora-server" maintain "$DEMO"
fi
# tessel.ini lives beside the program and names the server folder.
[ -f "$BUILD/app/tessel.ini" ] || printf '%s\r\n' "$DEMO" > "$BUILD/app/tessel.ini"
exec "$BUILD/app/velmora" "$@"
