#!/usr/bin/env bash
# Sets up Olvane and runs every test headless: offscreen Qt, a private D-Bus session.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=$(mktemp -d -t olvane-run.XXXXXX)
chmod 700 "$XDG_RUNTIME_DIR"
cd build
dbus-run-session -- ctest --output-on-failure --parallel "$(nproc)" --timeout 600
