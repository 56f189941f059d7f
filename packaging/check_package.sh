#!/usr/bin/env bash
# Checks the Debian package that `./setup.sh package` builds:
#   - its control fields, and a Depends line that names the package of every
#     library its programs link;
#   - `dpkg-deb --contents` lists exactly the files of installed_files.txt
#     under /usr, owned by root;
#   - apt-get resolves its dependencies (a simulated install);
#   - lintian finds no error or warning but the missing copyright file;
#   - unpacked into a scratch root (`dpkg-deb -x`), it passes
#     check_installed.sh --launch: dalk-batch runs the sample data, dalk
#     starts as from a desktop menu.
# Then prints the package's size and its Depends line.
#
#   packaging/check_package.sh [DEB]    (default: the newest build/dalk_*.deb)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

deb=${1:-}
[ -n "$deb" ] || deb=$(ls -t "$here"/../build/dalk_*.deb 2>/dev/null | head -1 || true)
[ -f "$deb" ] || {
  echo "FAIL: no package; ./setup.sh package builds it" >&2
  exit 1
}
deb=$(realpath "$deb")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The control fields.
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = dalk ] || fail "the package is called $(field Package)"
version=$(field Version)
[ "$(basename "$deb")" = "dalk_${version}_$(field Architecture).deb" ] ||
  fail "$(basename "$deb") is not named after its version and architecture"
depends=$(field Depends)
zcat_changelog() { dpkg-deb --fsys-tarfile "$deb" | tar -xOf - ./usr/share/doc/dalk/changelog.gz | zcat; }
zcat_changelog | head -1 | grep -qF "dalk ($version)" ||
  fail "the changelog's last entry is not for version $version"

# The contents: regular files only, each owned by root.
dpkg-deb --contents "$deb" >"$work/contents"
awk '$1 !~ /^d/ { print $6 }' "$work/contents" | sed 's|^\./usr/||' | LC_ALL=C sort >"$work/listed"
grep -v '^#' "$here/installed_files.txt" | LC_ALL=C sort >"$work/expected"
if ! diff -u "$work/expected" "$work/listed" >"$work/files.diff"; then
  cat "$work/files.diff" >&2
  fail "dpkg-deb --contents differs from installed_files.txt under /usr (- missing, + extra)"
fi
awk '$2 != "root/root" { exit 1 }' "$work/contents" || fail "files not owned by root/root"
echo "dpkg-deb --contents lists the $(wc -l <"$work/listed") files of installed_files.txt"

# Every library a program links comes from a package that Depends names.
root=$work/root
dpkg-deb -x "$deb" "$root"
owner() {  # the package that ships library path $1, with or without usrmerge
  { dpkg -S "$1" || dpkg -S "/usr$1" || dpkg -S "${1#/usr}"; } 2>/dev/null | head -1 | cut -d: -f1
}
for program in "$root"/usr/bin/*; do
  for soname in $(readelf -d "$program" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    path=$(ldd "$program" | awk -v lib="$soname" '$1 == lib { print $3 }')
    package=$(owner "$path")
    [ -n "$package" ] || fail "$(basename "$program") links $soname ($path), which no package ships"
    echo "$depends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -qx "$package" ||
      fail "$(basename "$program") links $soname from $package, which Depends does not name"
  done
done

# apt-get can install it: its dependencies resolve.
apt-get install --simulate --no-install-recommends "$deb" >"$work/apt.log" 2>&1 || {
  cat "$work/apt.log" >&2
  fail "apt-get cannot install the package"
}

# Debian's own checks. The project states no licence yet, so the package
# has no copyright file.
if ! lintian --fail-on error,warning --suppress-tags no-copyright-file "$deb" >"$work/lintian.log" 2>&1; then
  cat "$work/lintian.log" >&2
  fail "lintian found errors or warnings"
fi

# The unpacked package as an installation.
"$here/check_installed.sh" --launch "$root/usr" "$version"

echo "OK: $(basename "$deb"), $(stat -c %s "$deb") bytes ($(field Installed-Size) KiB installed)"
echo "Depends: $depends"
