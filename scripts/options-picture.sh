#!/usr/bin/env bash
# Takes the pictures in docs/options-page.md of the "Pravel" options page and
# of the "Pravel Rules" page: shows it in the stand-in's options dialog on a
# private X display (Xvfb) in the i686 build's Wine prefix, and crops a
# screenshot of the display to the dialog.
# With "policy", an administrator's policy fixes the archive type and the
# minimum saving, which the pages show disabled.
#   scripts/options-picture.sh [OUTPUT.png]               (default docs/options-page.png)
#   scripts/options-picture.sh rules [OUTPUT.png]         (default docs/rules-page.png)
#   scripts/options-picture.sh [rules] policy [OUTPUT.png] (default docs/options-page-policy.png,
#                                                           docs/rules-page-policy.png)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
page=""
policy=""
if [ "${1:-}" = rules ]; then page=rules; shift; fi
if [ "${1:-}" = policy ]; then policy=policy; shift; fi
out=${1:-$root/docs/${page:-options}-page${policy:+-policy}.png}
build=$root/build/i686
"$root/scripts/setup.sh" i686 >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cat >"$work/take.sh" <<SCRIPT
set -euo pipefail
"$root/cmake/wine-run" "$build" "$build/bin/options_page_picture.exe" 'Z:${work//\//\\}\rect' 8 $page $policy &
for i in \$(seq 100); do [ -s "$work/rect" ] && break; sleep 0.1; done
sleep 2
read -r x y w h <"$work/rect"
import -window root -crop "\${w}x\${h}+\${x}+\${y}" +repage "$out"
wait
SCRIPT
WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" bash "$work/take.sh"
WINEPREFIX="$build/wineprefix" wineserver -k 2>/dev/null || true
echo "options-picture: wrote $out"
