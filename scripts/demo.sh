#!/usr/bin/env bash
# The main job at this stage: merges files into one archive through the
# engine, the 32-bit OstrelAPI.dll under Wine, as the add-in does when a
# message is sent, then lists what the archive holds and says where it is.
#   scripts/demo.sh                         the sample attachments in samples/
#   scripts/demo.sh [-t ZIP|TAR|TGZ] [-o ARCHIVE] [FILE...]
# The archive is build/demo/attachment.<type> unless -o names another path.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() { sed -n '2,7s/^# \{0,1\}//p' "${BASH_SOURCE[0]}" >&2; exit 2; }

type=ZIP
out=""
while getopts "t:o:h" opt; do
  case "$opt" in
    t) type=$(echo "$OPTARG" | tr '[:lower:]' '[:upper:]') ;;
    o) out=$OPTARG ;;
    *) usage ;;
  esac
done
shift $((OPTIND - 1))
case "$type" in ZIP|TAR|TGZ) ;; *) echo "demo: the engine creates ZIP, TAR and TGZ, not '$type'" >&2; exit 2 ;; esac

files=("$@")
if ((${#files[@]} == 0)); then
  files=("$root"/samples/*)
fi
for f in "${files[@]}"; do
  if [ ! -f "$f" ]; then echo "demo: no such file: $f" >&2; exit 1; fi
done
[ -n "$out" ] || out="$root/build/demo/attachment.$type"

"$root/scripts/setup.sh" i686

# Wine reaches the Unix file system as drive Z:.
windows_path() { local p; p=$(realpath -m "$1"); p="Z:${p//\//\\}"; printf '%s' "$p"; }
mkdir -p "$(dirname "$out")"
args=()
for f in "${files[@]}"; do args+=("$(windows_path "$f")"); done

echo "demo: merging ${#files[@]} file(s) through OstrelAPI.dll"
"$root/cmake/wine-run" "$root/build/i686" "$root/build/i686/bin/ostrel-merge.exe" "$(windows_path "$out")" "${args[@]}"
echo "demo: the archive is $(realpath "$out")"
