#!/usr/bin/env bash
# Builds what a release needs and writes the packages into dist/ (or the
# folder given with --out):
#   TAMRIK.ZIP                           the FreeDOS package of TAMRIK.EXE
#   tamrik-VERSION-windows-x86_64.zip    tamrik.exe for Windows
# Both carry the manual page as text (TAMRIK.TXT, tamrik.txt).
#   tamrik-VERSION.tar.gz                the sources of the commit checked out
#   SHA256SUMS                           the checksums of all of them
# VERSION comes from the CMake project (the same text as the help banner).
# Needs cmake, g++ with g++-multilib, mingw-w64 (g++-mingw-w64-x86-64-posix),
# git, zip, iconv, groff and col (bsdextrautils).
#   tools/release.sh [--out DIR]
# The same commit gives the same bytes wherever it is made: dates are UTC,
# every file in an archive gets a fixed mode, and only a clean work tree is
# released, so that the binaries and the source archives hold the same code.
set -euo pipefail
export TZ=UTC
umask 022
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

out=$top/dist
while [ $# -gt 0 ]; do
  case $1 in
    --out)
      [ $# -ge 2 ] || { echo "release.sh: --out needs a folder" >&2; exit 2; }
      out=$2
      shift 2
      ;;
    *)
      echo "usage: tools/release.sh [--out DIR]" >&2
      exit 2
      ;;
  esac
done

# The builds stay quiet when they work; when one fails, its output is shown
# and the script stops there.
quietly=$top/tools/quietly.sh

if ! git rev-parse --verify -q HEAD >/dev/null; then
  echo "release.sh: runs in a git checkout: the source archive is made from the commit" >&2
  exit 1
fi
# The binaries are built from the work tree and the source archives from the
# commit: a change that is not committed would be in one and not the other.
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
  echo "release.sh: the work tree has uncommitted changes (git status lists them);" \
    "commit or stash them first: a release's binaries must build from its sources" >&2
  exit 1
fi
# Every file in the packages carries the commit's time, so that the same
# commit and the same programs give the same archives.
stamp=$(git log -1 --format=%ct HEAD)

# A build folder of its own, without the test suites, so that a release
# neither needs the test tools nor disturbs the presets' folders.
build=$top/build/package
"$quietly" cmake --preset release -B "$build" -DTAMRIK_BUILD_TESTS=OFF -DTAMRIK_BUILD_DOS=ON
"$quietly" cmake --build "$build" -j "$(nproc)" --target tamrik_exe
version=$(cat "$build/tamrik-version.txt")

mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -f "$out/TAMRIK.ZIP" "$out"/tamrik-*.tar.gz "$out"/tamrik-*-windows-x86_64.zip "$out/SHA256SUMS"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# A text for DOS: the version filled in, code page 437, CR LF line ends.
# iconv stops on a character that code page 437 lacks.
dos_text() {
  sed "s/@VERSION@/$version/g" "$1" | iconv -f UTF-8 -t CP437 | sed 's/$/\r/' >"$2"
}

# The manual page as plain text, the full reference that both packages
# carry: rendered by groff, with col taking out its overstrikes, and the
# typographic dashes and quotes that code page 437 lacks turned into plain
# ones. What is left (the light shade of the CRASH record, an accented
# letter) is in code page 437. The result is UTF-8, without line ends of DOS.
# Its SEE ALSO names the README ($1) where the package puts it ($2), both
# written as roff text (\e for a backslash).
manual_text() {
  local readme=${1//\\/\\\\} place=${2//\\/\\\\}
  sed -e "s|^\.ds Dr .*|.ds Dr $readme|" -e "s|^\.ds Dp .*|.ds Dp $place|" "$build/docs/tamrik.1" |
    groff -man -Tutf8 -P-c | col -bx |
    iconv -f UTF-8 -t CP437//TRANSLIT | iconv -f CP437 -t UTF-8
}

# A text for Windows: CR LF line ends, and an encoding that Notepad reads
# right without guessing. ASCII needs no mark and reads alike in every code
# page; anything else is UTF-8 with a byte-order mark, which Notepad takes as
# UTF-8 without guessing.
windows_text() {
  if LC_ALL=C grep -q $'[^\t -~]' "$1"; then printf '\xEF\xBB\xBF' >"$2"; else : >"$2"; fi
  sed 's/$/\r/' "$1" >>"$2"
}

# What a file in an archive carries besides its bytes, the same for every
# run: the commit's time, and 755 for folders and programs, 644 for the rest
# (the umask and the build's own modes do not reach the archives).
fixed_modes() {
  find "$1" -type d -exec chmod 755 {} +
  find "$1" -type f -exec chmod 644 {} +
  find "$1" -type f \( -name '*.exe' -o -name '*.EXE' \) -exec chmod 755 {} +
  find "$1" -exec touch -h -d "@$stamp" {} +
}

# The FreeDOS package: the LSM record in APPINFO, the program in BIN, the
# texts in DOC\TAMRIK and the sources in SOURCE\TAMRIK. Every name in the zip
# is 8.3 and upper case, so the source tree, whose names are not, goes in as
# one archive, SOURCES.ZIP.
freedos_package() {
  local root=$stage/freedos
  mkdir -p "$root/APPINFO" "$root/BIN" "$root/DOC/TAMRIK" "$root/SOURCE/TAMRIK"
  cp "$build/dos/TAMRIK.EXE" "$root/BIN/TAMRIK.EXE"
  cat >"$stage/TAMRIK.LSM" <<EOF
Begin3
Title:          TAMRIK
Version:        @VERSION@
Entered-date:   $(git log -1 --date=format-local:%Y-%m-%d --format=%cd HEAD)
Summary:        Sets an environment variable from a batch file
Description:    Writes SETVAR.BAT, which sets a variable to a reshaped value
Keywords:       batch, environment, variable, set, setvar
Author:         the TAMRIK contributors
Maintained-by:  the TAMRIK contributors
Primary-site:   the TAMRIK project's source repository
Platforms:      DOS 3.0 or later on a 386 or later
Copying-policy: MIT
End
EOF
  dos_text "$stage/TAMRIK.LSM" "$root/APPINFO/TAMRIK.LSM"
  dos_text packaging/freedos/README.TXT "$root/DOC/TAMRIK/README.TXT"
  manual_text README.TXT '%DOSDIR%\eDOC\eTAMRIK (DOC\eTAMRIK in the package)' >"$stage/TAMRIK.TXT"
  dos_text "$stage/TAMRIK.TXT" "$root/DOC/TAMRIK/TAMRIK.TXT"
  dos_text LICENSE "$root/DOC/TAMRIK/LICENSE.TXT"
  git archive --format=zip -9 --prefix="tamrik-$version/" -o "$root/SOURCE/TAMRIK/SOURCES.ZIP" HEAD
  fixed_modes "$root"
  # -k stores the names and attributes as DOS knows them.
  (cd "$root" && zip -q -X -9 -r -k "$out/TAMRIK.ZIP" APPINFO BIN DOC SOURCE)
}

# The Windows zip: tamrik.exe, cross-built with mingw-w64 (the windows preset,
# without its suites), with README.txt and LICENSE.txt in CR LF.
windows_package() {
  local windows_build=$top/build/package-windows
  "$quietly" cmake --preset windows -B "$windows_build" -DTAMRIK_BUILD_TESTS=OFF
  "$quietly" cmake --build "$windows_build" -j "$(nproc)" --target tamrik
  local exe
  exe=$(find "$windows_build" -name tamrik.exe -not -path '*/CMakeFiles/*' | head -n 1)
  if [ -z "$exe" ]; then
    echo "release.sh: the windows build made no tamrik.exe in $windows_build" >&2
    exit 1
  fi
  local root=$stage/windows
  mkdir -p "$root"
  cp "$exe" "$root/tamrik.exe"
  sed "s/@VERSION@/$version/g" packaging/windows/README.txt >"$stage/README.txt"
  windows_text "$stage/README.txt" "$root/README.txt"
  windows_text LICENSE "$root/LICENSE.txt"
  manual_text README.txt 'the folder of this text, beside tamrik.exe' >"$stage/tamrik.txt"
  windows_text "$stage/tamrik.txt" "$root/tamrik.txt"
  fixed_modes "$root"
  (cd "$root" && zip -q -X -9 "$out/tamrik-$version-windows-x86_64.zip" tamrik.exe tamrik.txt README.txt LICENSE.txt)
}

freedos_package
windows_package
git archive --format=tar.gz --prefix="tamrik-$version/" -o "$out/tamrik-$version.tar.gz" HEAD

artefacts=(TAMRIK.ZIP "tamrik-$version-windows-x86_64.zip" "tamrik-$version.tar.gz")
(cd "$out" && sha256sum "${artefacts[@]}" >SHA256SUMS)
echo "release.sh: TAMRIK $version in $out:"
for file in "${artefacts[@]}" SHA256SUMS; do
  printf '  %-36s %8d bytes\n' "$file" "$(stat -c %s "$out/$file")"
done
