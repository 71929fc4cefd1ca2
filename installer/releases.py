#!/usr/bin/env python3
"""The released versions, one a line in installer/releases.txt (lines from
"#" on are comments), and the check that keeps a release from coming under
or beside an earlier one: Windows Installer compares the first three fields
of a version only, so a release must be above the last one in those.

releases.py check VERSION [FILE]    exit 1, with the reason, when VERSION may not be released
releases.py record VERSION [FILE]   adds VERSION as the last release
"""
import os
import sys

RELEASES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "releases.txt")


def fields(version):
    parts = version.split(".")
    if not 3 <= len(parts) <= 4 or not all(p.isdigit() for p in parts):
        raise SystemExit(f"releases: {version!r} is no version a.b.c or a.b.c.d")
    return tuple(int(p) for p in parts)


def released(path):
    with open(path, encoding="utf-8") as f:
        return [line.split("#", 1)[0].strip() for line in f if line.split("#", 1)[0].strip()]


def refusal(version, path):
    """Why `version` may not be released after those in `path`, or None."""
    known = released(path)
    if not known:
        return None
    last = max(known, key=lambda v: fields(v)[:3])
    if fields(version)[:3] > fields(last)[:3]:
        return None
    return (f"{version} is not above the last release, {last}, in its first three fields (Windows Installer "
            f"compares only those): raise the version in CMakeLists.txt")


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[1] not in ("check", "record"):
        raise SystemExit(__doc__.strip())
    command, version = sys.argv[1:3]
    path = sys.argv[3] if len(sys.argv) == 4 else RELEASES
    reason = refusal(version, path)
    if reason:
        print(f"releases: {reason}", file=sys.stderr)
        return 1
    if command == "record":
        with open(path, "a", encoding="utf-8") as f:
            f.write(version + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
