#!/usr/bin/env bash
# The main command: builds a mail item in the Outlook stand-in from files,
# sends it through the add-in's send handler with the real engine (32-bit,
# under Wine, in the build's private prefix), and shows what the recipient
# receives: the attachments with their display names, the archive's listing
# (by bsdtar, which shares nothing with our engine) and where the received
# files are.
#   scripts/demo.sh                              the files in samples/
#   scripts/demo.sh [--type TGZ] [--note no] FILE|FOLDER...
# The settings start as registration writes them (ZIP, note yes); --type and
# --note change them for this and later sends, as the options page would.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build/i686"

# Wine reaches every Unix path through its Z: drive.
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

args=(--type ZIP --note yes)
files=()
while (($#)); do
  case "$1" in
    --type|--note) (($# >= 2)) || { echo "demo: $1 needs a value" >&2; exit 2; }; args+=("$1" "$2"); shift 2 ;;
    -*) echo "usage: scripts/demo.sh [--type TYPE] [--note yes|no] [FILE|FOLDER...]" >&2; exit 2 ;;
    *) [ -e "$1" ] || { echo "demo: no such file: $1" >&2; exit 2; }; files+=("$(windows_path "$1")"); shift ;;
  esac
done
if ((${#files[@]} == 0)); then
  [ -d "$root/samples" ] || { echo "demo: no samples/ folder here; name the files to send" >&2; exit 2; }
  files=("$(windows_path "$root/samples")")
fi

"$root/scripts/setup.sh" i686 >&2
received="$build/demo/received"
rm -rf "$received"
mkdir -p "$build/demo"

"$root/cmake/wine-run" "$build" "$build/bin/send_demo.exe" --received "$(windows_path "$received")" \
  "${args[@]}" "${files[@]}" | tr -d '\r'

[ -f "$received/attachments.txt" ] || exit 1
while IFS=$'\t' read -r position shown name; do
  if [ "$shown" = "Compressed Attachments" ]; then
    echo
    echo "The archive \"$name\" holds (bsdtar -tvf):"
    bsdtar -tvf "$received/$position/$name" | sed 's/^/  /'
  fi
done <"$received/attachments.txt"
echo
echo "What the recipient receives is in $received:"
echo "  attachments.txt lists them (position, display name, file name); each one's file is in its position's folder."
