#!/usr/bin/env bash
# Runs every test: sets the machine up and builds (scripts/setup.sh), then runs
# the native tests (under AddressSanitizer and UBSan, and the threads under
# ThreadSanitizer), each fuzz target briefly over its seeds and regression
# inputs, and both Windows builds' tests under Wine, on a private X display of
# their own (Xvfb), so nothing appears on the user's screen.
#   scripts/test.sh                 everything
#   scripts/test.sh i686 [-R regex] one build, ctest arguments after it
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

builds=(native tsan fuzz i686 x86_64)
if [ $# -gt 0 ] && [[ "$1" =~ ^(native|tsan|fuzz|i686|x86_64)$ ]]; then builds=("$1"); shift; fi
"$root/scripts/setup.sh" "${builds[@]}"

ctest_args=(-j "$(nproc)" --output-on-failure --timeout 600)

status=0
for b in "${builds[@]}"; do
  if [ "$b" = native ] || [ "$b" = tsan ] || [ "$b" = fuzz ]; then
    echo "test: $b"
    ctest --test-dir "$root/build/$b" "${ctest_args[@]}" "$@" || status=1
  else
    # A wineserver left from an earlier run would still hold its old display.
    WINEPREFIX="$root/build/$b/wineprefix" wineserver -k 2>/dev/null || true
    echo "test: $b"
    xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
      ctest --test-dir "$root/build/$b" "${ctest_args[@]}" "$@" || status=1
    WINEPREFIX="$root/build/$b/wineprefix" wineserver -k 2>/dev/null || true
  fi
done
exit $status
