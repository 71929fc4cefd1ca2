#!/usr/bin/env bash
# Builds the Windows Installer packages: Pravel-<version>-x86.msi from the
# i686 build and Pravel-<version>-x64.msi from the x86_64 build, in
# build/<arch>/packages/. It sets the machine up and builds (scripts/setup.sh);
# the build's package target makes each package with wixl from the release
# binaries and the rows OstrelAddIn.dll's registration writes. It prints the
# packages' paths.
#   scripts/package.sh              both packages, unsigned
#   scripts/package.sh i686         one
#   scripts/package.sh --sign CERT.pfx [--timestamp URL]
#                                   also signed ones, in build/<arch>/packages/signed/:
#                                   the three binaries signed before they are
#                                   packaged, then the package (SHA-256, with
#                                   osslsigncode), time-stamped by the RFC 3161
#                                   server URL when one is given; the
#                                   certificate's password is read from the
#                                   environment variable PRAVEL_SIGN_PASSWORD
#   scripts/package.sh --release [--sign ...]
#                                   a release: both packages, only when the
#                                   project's version is above the last release
#                                   in installer/releases.txt, where it is then
#                                   added (commit that with the release)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

fail() { echo "package: $*" >&2; exit 2; }

builds=()
sign=""
timestamp=""
release=0
while (($#)); do
  case "$1" in
    --sign) (($# >= 2)) || fail "--sign needs the certificate (a .pfx file)"; sign=$2; shift 2 ;;
    --timestamp) (($# >= 2)) || fail "--timestamp needs the server's URL"; timestamp=$2; shift 2 ;;
    --release) release=1; shift ;;
    i686|x86_64) builds+=("$1"); shift ;;
    *) fail "unknown argument '$1' (the builds are i686 and x86_64)" ;;
  esac
done
((${#builds[@]})) || builds=(i686 x86_64)
if [ -n "$timestamp" ] && [ -z "$sign" ]; then fail "--timestamp goes with --sign"; fi
if [ -n "$sign" ]; then
  [ -f "$sign" ] || fail "no certificate $sign"
  [ -n "${PRAVEL_SIGN_PASSWORD+set}" ] || fail "--sign reads the certificate's password from PRAVEL_SIGN_PASSWORD"
fi

version=$(sed -n 's/^project(Pravel VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
if ((release)); then
  ((${#builds[@]} == 2)) || fail "a release has both packages"
  python3 "$root/installer/releases.py" check "$version" || exit 1
fi

"$root/scripts/setup.sh" "${builds[@]}" >&2
for b in "${builds[@]}"; do
  cmake --build "$root/build/$b" --target package >/dev/null
  package=$(ls -t "$root/build/$b"/packages/Pravel-"$version"-*.msi | head -n 1)
  if [ -z "$sign" ]; then
    echo "$package"
    continue
  fi
  signed="$root/build/$b/packages/signed/$(basename "$package")"
  signing=(--sign "$sign")
  [ -z "$timestamp" ] || signing+=(--timestamp "$timestamp")
  python3 "$root/installer/make_package.py" "@$root/build/$b/installer/make_package.args" "${signing[@]}" \
    --out "$signed"
  echo "$signed"
done

if ((release)); then
  python3 "$root/installer/releases.py" record "$version"
  echo "package: $version recorded as the last release in installer/releases.txt; commit it with the release" >&2
fi
