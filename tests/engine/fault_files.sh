#!/bin/sh
# What the engine's DLL fault tests need from the Unix side, which a Windows
# program cannot make: a FIFO, a dangling link, a small full volume (a
# tmpfs, when this user may mount one), and two files whose names differ
# only in letter case, in DIR.
#   fault_files.sh setup DIR | cleanup DIR
set -u
dir=$2
case "$1" in
  setup)
    "$0" cleanup "$dir"
    mkdir -p "$dir/small volume"
    mkfifo "$dir/fifo"
    ln -s "$dir/nowhere" "$dir/dangling"
    mkdir -p "$dir/case"
    echo lower >"$dir/case/label.html"
    echo upper >"$dir/case/Label.html"
    mount -t tmpfs -o size=256k pravel-test "$dir/small volume" 2>/dev/null || true
    ;;
  cleanup)
    mountpoint -q "$dir/small volume" 2>/dev/null && umount "$dir/small volume"
    rm -rf "$dir"
    ;;
esac
exit 0
