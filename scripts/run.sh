#!/usr/bin/env bash
# Sets up Olvane and starts it on hamlib's Dummy rig with a fresh data folder (no radio
# needed). Extra arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

data=$(mktemp -d -t olvane-data.XXXXXX)
# The Dummy rig (hamlib model 1) needs no port; the language is chosen at the first start.
printf '[Setup]\r\nRTX=1\r\nPorta=1\r\nNominativo=N0CALL\r\nNome=Operator\r\n' >"$data/Olvane.ini"
echo "Data folder: $data"
exec ./build/src/olvane --data-dir "$data" "$@"
