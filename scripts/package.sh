#!/usr/bin/env bash
# Builds the Windows Installer packages: Pravel-<version>-x86.msi from the
# i686 build and Pravel-<version>-x64.msi from the x86_64 build, in
# build/<arch>/packages/. It sets the machine up and builds (scripts/setup.sh);
# the build's package target makes each package with wixl from the release
# binaries and the rows OstrelAddIn.dll's registration writes.
#   scripts/package.sh              both packages
#   scripts/package.sh i686         one
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

builds=("$@")
((${#builds[@]})) || builds=(i686 x86_64)
for b in "${builds[@]}"; do
  [[ "$b" =~ ^(i686|x86_64)$ ]] || { echo "package: the builds are i686 and x86_64" >&2; exit 2; }
done
"$root/scripts/setup.sh" "${builds[@]}" >&2
for b in "${builds[@]}"; do
  cmake --build "$root/build/$b" --target package >/dev/null
  ls -t "$root/build/$b"/packages/Pravel-*.msi | head -n 1
done
