#!/bin/sh
# The desktop files pass their validators, and an install tree holds the programs, the
# language files, the desktop's entry, description and icon, and the manual page in their
# standard places.
#   check_desktop.sh SOURCE_DIR BUILD_DIR
set -eu
source_dir=$1
build_dir=$2
desktop="$source_dir/src/resources/desktop"
desktop-file-validate "$desktop/olvane.desktop"
appstreamcli validate --no-net "$desktop/org.olvane.Olvane.metainfo.xml"
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build_dir" --prefix "$prefix" >/dev/null
for file in bin/olvane bin/OlvaneStart bin/olvane-pttguard \
            share/olvane/lang/English.lng share/olvane/lang/Italiano.lng \
            share/applications/olvane.desktop share/metainfo/org.olvane.Olvane.metainfo.xml \
            share/icons/hicolor/scalable/apps/olvane.svg share/man/man1/olvane.1.gz; do
  if [ ! -e "$prefix/$file" ]; then
    echo "missing from the install tree: $file" >&2
    exit 1
  fi
done
[ -x "$prefix/bin/OlvaneStart" ] || { echo "OlvaneStart is not executable" >&2; exit 1; }
echo "desktop files valid, install tree complete"
