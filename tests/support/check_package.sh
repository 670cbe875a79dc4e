#!/bin/sh
# The Debian package as `cpack -G DEB` makes it from the build tree: lintian finds no error in
# it; dpkg installs it into an empty root; its dependencies name the package of every library
# its programs link; and the installed program answers --version and --help there with no
# display and without touching a data folder, documented by its manual page.
#   check_package.sh BUILD_DIR VERSION
set -eu
export PATH="$PATH:/usr/sbin:/sbin"
build_dir=$1
version=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }

cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(echo "$work"/out/olvane_"$version"_*.deb)
[ -f "$deb" ] || fail "no package: $deb"

lintian --fail-on error "$deb" || fail "lintian reports errors"

# An empty root with an empty package database; nothing else is installed there, so the
# dependencies are not checked by dpkg (the next step checks them).
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
force=--force-depends
[ "$(id -u)" -eq 0 ] || force="$force,not-root"
dpkg --root="$root" "$force" -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }
dpkg --root="$root" -s olvane | grep -qx 'Status: install ok installed' || fail "not installed"
for file in usr/bin/olvane usr/bin/OlvaneStart usr/bin/olvane-pttguard \
            usr/share/olvane/lang/English.lng usr/share/olvane/lang/Italiano.lng \
            usr/share/applications/olvane.desktop usr/share/metainfo/org.olvane.Olvane.metainfo.xml \
            usr/share/icons/hicolor/scalable/apps/olvane.svg \
            usr/share/icons/hicolor/48x48/apps/olvane.png usr/share/man/man1/olvane.1.gz \
            usr/share/doc/olvane/copyright usr/lib/olvane/modules/olvane-print.so \
            usr/lib/olvane/modules/olvane-serial.so; do
  [ -e "$root/$file" ] || fail "missing from the package: $file"
done

# Every library a program links comes from a package the package depends on.
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends" | tr ',|' '\n\n' | sed 's/(.*//; s/ //g' >"$work/depends"
for program in bin/olvane bin/OlvaneStart bin/olvane-pttguard lib/olvane/modules/olvane-print.so \
               lib/olvane/modules/olvane-serial.so; do
  for library in $(objdump -p "$root/usr/$program" | awk '$1 == "NEEDED" { print $2 }'); do
    owners=$(dpkg -S "*/$library" 2>/dev/null | cut -d: -f1 | tr ',' '\n' | sed 's/ //g' | sort -u)
    [ -n "$owners" ] || fail "no installed package holds $library"
    found=no
    for owner in $owners; do
      grep -qxF "$owner" "$work/depends" && found=yes
    done
    [ "$found" = yes ] || fail "$program links $library ($(echo $owners)), not among: $depends"
  done
done

# So does every library the program loads on first use rather than at start.
for library in libportaudio.so.2 libminizip.so.1; do
  owners=$(dpkg -S "*/$library" 2>/dev/null | cut -d: -f1 | sort -u)
  [ -n "$owners" ] || fail "no installed package holds $library"
  for owner in $owners; do
    grep -qxF "$owner" "$work/depends" || fail "loads $library ($owner), not among: $depends"
  done
done

# The installed program, with no display and an empty home.
home=$work/home
mkdir "$home"
run() { env -i HOME="$home" PATH=/usr/bin:/bin "$root/usr/bin/olvane" "$@"; }
run --version >"$work/version" 2>"$work/error" || fail "--version failed"
[ "$(head -n 1 "$work/version")" = "olvane $version" ] || fail "--version: $(cat "$work/version")"
run --help >"$work/help" 2>>"$work/error" || fail "--help failed"
grep -q -- '--data-dir DIR' "$work/help" || fail "--help: $(cat "$work/help")"
[ ! -s "$work/error" ] || fail "standard error: $(cat "$work/error")"
[ -z "$(ls -A "$home")" ] || fail "the home folder was touched: $(ls -A "$home")"

# The manual page renders without warnings and names every option --help names.
page=$root/usr/share/man/man1/olvane.1.gz
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "manual page: $warnings"
zcat "$page" | sed 's/\\-/-/g' >"$work/manual"
for option in $(grep -oE -- '(^|[[ ])--?[a-z][a-z-]*' "$work/help" | tr -d '[ ' | sort -u); do
  grep -q -F -- "$option" "$work/manual" || fail "the manual page does not name $option"
done
echo "package $(basename "$deb") installs and runs; lintian found no error"
