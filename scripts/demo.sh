#!/usr/bin/env bash
# The main command: the whole product at work, as a user meets it. Sets the
# machine up and builds, including the Windows Installer package, installs
# the package into the build's private Wine prefix with msiexec (silently, as
# an administrator pushes it), starts the Outlook stand-in, which loads the
# add-in from Outlook's add-in key through COM, sends a message with the given
# files and shows what the recipient receives: the attachments with their
# display names, the archive's listing (by bsdtar, which shares nothing with
# our engine), the note's text and where the received files are. At the end
# the stand-in quits, as Outlook does, and the package is removed again.
#   scripts/demo.sh                                 the files in samples/, in an HTML
#                                                   message whose signature shows logo.png
#   scripts/demo.sh [--arch i686|x86_64] [--regsvr32] [--options] [--type TYPE] [--note yes|no]
#                   [--body HTMLFILE] [--outlook 2000|2002|2007] [--to ADDRESS]... [--as-is]
#                   [FILE|FOLDER...]
# --regsvr32 registers the build's OstrelAddIn.dll with regsvr32 instead of
# installing the package (the engine and its sampler then come from the
# build's prefix's system directory), and unregisters it at the end.
# --options opens the options dialog on the display first, for you to use the
# "Pravel" page; the message is sent once you close it. The package and
# registration write the machine's default settings (ZIP, note yes); --type
# and --note make the user's own choice before the stand-in starts, as the
# options page would (each run starts with none). --body
# sends an HTML message with that body (a picture it shows as "cid:NAME@..."
# stays on the message); --outlook chooses the Outlook the stand-in answers as;
# --to names a recipient (again for more). --as-is opens the message in a
# compose window, clicks the "Compress Attachments" button that the add-in put
# there, shows the button's caption and state before and after, and sends from
# the window, so that the recipient gets the files as they were; a window
# without the button is said so, and the message goes as the add-in sends it.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

usage() {
  echo "usage: scripts/demo.sh [--arch i686|x86_64] [--regsvr32] [--options] [--type TYPE] [--note yes|no] [--body HTMLFILE] [--outlook 2000|2002|2007] [--to ADDRESS]... [--as-is] [FILE|FOLDER...]" >&2
  exit 2
}

# Wine reaches every Unix path through its Z: drive.
windows_path() { local p; p=$(realpath -m "$1"); echo "Z:${p//\//\\}"; }

arch=i686
regsvr32=no
options=()
type=""
note=""
body=()
outlook=()
to=()
as_is=()
files=()
while (($#)); do
  case "$1" in
    --arch|--type|--note|--body|--outlook|--to)
      (($# >= 2)) || { echo "demo: $1 needs a value" >&2; exit 2; }
      case "$1" in
        --arch) arch=$2 ;;
        --type) type=$2 ;;
        --note) note=$2 ;;
        --body) [ -f "$2" ] || { echo "demo: no such file: $2" >&2; exit 2; }; body=(--body "$(windows_path "$2")") ;;
        --outlook) outlook=(--outlook "$2") ;;
        --to) to+=(--to "$2") ;;
      esac
      shift 2 ;;
    --options) options=(--options); shift ;;
    --as-is) as_is=(--as-is); shift ;;
    --regsvr32) regsvr32=yes; shift ;;
    -*) usage ;;
    *) [ -e "$1" ] || { echo "demo: no such file: $1" >&2; exit 2; }; files+=("$(windows_path "$1")"); shift ;;
  esac
done
[[ "$arch" =~ ^(i686|x86_64)$ ]] || { echo "demo: --arch is i686 or x86_64" >&2; exit 2; }
[[ -z "$note" || "$note" =~ ^(yes|no)$ ]] || { echo "demo: --note is yes or no" >&2; exit 2; }
if ((${#options[@]})) && [ -z "${DISPLAY:-}" ]; then
  echo "demo: --options shows the dialog on a display, and DISPLAY is not set" >&2
  exit 2
fi
if ((${#files[@]} == 0)); then
  [ -d "$root/samples" ] || { echo "demo: no samples/ folder here; name the files to send" >&2; exit 2; }
  files=("$(windows_path "$root/samples")")
  ((${#body[@]})) || body=(--body "$(windows_path "$root/samples/message/message.html")")
fi

"$root/scripts/setup.sh" "$arch" >&2
build="$root/build/$arch"
wine_run() { "$root/cmake/wine-run" "$build" "$@"; }
# The stand-in writes UTF-8, with CR LF on its console; the note is
# single-byte text with CR LF.
from_windows() { tr -d '\r'; }
# Line by line, so that what the stand-in prints shows as it goes.
from_windows_lines() {
  local line
  while IFS= read -r line || [ -n "$line" ]; do printf '%s\n' "${line%$'\r'}"; done
}

# The user's own settings, which the options pages write (the same key in
# both registry views).
settings='HKCU\SOFTWARE\Tolvane\Pravel\2.0\Gizmoras\Outlook Add-In'
received="$build/demo/received"
rm -rf "$received"
mkdir -p "$build/demo"

# Wine's msiexec hands back Windows Installer's result cut to 8 bits.
msi_failure() {
  case "$1" in
    66) echo "1602, the installation was cancelled" ;;
    67) echo "1603, a fatal error during installation" ;;
    69) echo "1605, the product is not installed" ;;
    82) echo "1618, another installation is already in progress" ;;
    83) echo "1619, the package could not be opened" ;;
    97) echo "1633, the package is not for this platform" ;;
    102) echo "1638, another version of the product is already installed" ;;
    *) echo "exit code $1" ;;
  esac
}
# msiexec ACTION LOG: runs it silently on the package with a verbose log.
msiexec_package() {
  local code=0
  wine_run msiexec "$1" "$(windows_path "$package")" /qn /l*v "$(windows_path "$2")" || code=$?
  if ((code)); then
    echo "demo: msiexec $1 failed: $(msi_failure "$code"); its log is $2" >&2
    return 1
  fi
}

if [ "$regsvr32" = yes ]; then
  addin=$(windows_path "$build/bin/OstrelAddIn.dll")
  echo "regsvr32 $addin"
  wine_run regsvr32 /s "$addin" || { echo "demo: regsvr32 could not register the add-in" >&2; exit 1; }
  remove() {
    echo "regsvr32 /u $addin"
    wine_run regsvr32 /u /s "$addin" || { echo "demo: regsvr32 /u could not unregister the add-in" >&2; return 1; }
  }
else
  # The newest package of the build: the one of its version.
  package=$(ls -t "$build"/packages/Pravel-*.msi | head -n 1)
  echo "msiexec /i ${package#"$root"/} /qn"
  msiexec_package /i "$build/demo/install.log" || exit 1
  echo "  installed: OstrelAddIn.dll in Program Files\Pravel, OstrelAPI.dll and OstrelDLLStub.exe in the system directory"
  remove() {
    echo "msiexec /x ${package#"$root"/} /qn"
    msiexec_package /x "$build/demo/remove.log"
  }
fi
# A user with no choice of their own, unless --type or --note make one; it is
# forgotten at the end, so that each run starts afresh.
forget() { wine_run reg delete "$settings" /f >/dev/null 2>&1 || true; }
trap 'forget; remove >/dev/null 2>&1 || true' EXIT
forget
[ -z "$type" ] || wine_run reg add "$settings" /ve /d "$type" /f >/dev/null
[ -z "$note" ] || wine_run reg add "$settings" /v note /d "$note" /f >/dev/null
echo

status=0
wine_run "$build/bin/OutlookStandIn.exe" "${options[@]}" "${body[@]}" "${outlook[@]}" "${to[@]}" "${as_is[@]}" \
  --received "$(windows_path "$received")" "${files[@]}" \
  | from_windows_lines || status=$?

# The received attachment shown as $1, or nothing.
received_file() {
  local position shown name
  while IFS=$'\t' read -r position shown name; do
    if [ "$shown" = "$1" ]; then echo "$position/$name"; return; fi
  done < <(from_windows <"$received/attachments.txt")
}

if [ -f "$received/attachments.txt" ]; then
  stayed=()
  while IFS=$'\t' read -r position shown name; do
    [ "$shown" = "Compressed Attachments" ] || [ "$shown" = "How to Extract the Attachments" ] || stayed+=("$name")
  done < <(from_windows <"$received/attachments.txt")
  if ((${#stayed[@]})); then
    echo
    echo "Stayed on the message as they came (pictures its body shows, hidden or OLE attachments, archives of the type):"
    printf '  %s\n' "${stayed[@]}"
  fi
  archive=$(received_file "Compressed Attachments")
  if [ -n "$archive" ]; then
    echo
    echo "The archive \"${archive#*/}\" holds (bsdtar -tvf):"
    LC_ALL=C.UTF-8 bsdtar -tvf "$received/$archive" | sed 's/^/  /'
  fi
  note=$(received_file "How to Extract the Attachments")
  if [ -n "$note" ]; then
    echo
    echo "The note \"${note#*/}\" reads:"
    # Its text without the markup, a paragraph at a time.
    from_windows <"$received/$note" | sed -e '/<head>/,/<\/head>/d' -e 's#</p>#\n#g' -e 's/<[^>]*>//g' \
      | fmt -w 76 | cat -s | sed -e '/./,$!d' | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}' | sed 's/^/  /'
  fi
  echo
  echo "What the recipient receives is in $received/:"
  echo "  attachments.txt lists it (position, display name, file name); each file is in its position's folder."
fi

echo
trap - EXIT
forget
remove || exit 1
exit $status
