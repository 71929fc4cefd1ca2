#!/usr/bin/env python3
"""releases.py, the release check of scripts/package.sh --release: a version
is released only above the last release in its first three fields, the only
ones Windows Installer compares; a recorded one is the last release after.

check_releases.py RELEASES_PY WORK_DIR
"""
import os
import subprocess
import sys

# (the releases file's lines, the version to release, whether it may be)
CASES = [
    ([], "2.0.0.1", True),
    (["# none yet"], "2.0.0.1", True),
    (["2.0.0.1"], "2.0.0.1", False),
    (["2.0.0.1"], "2.0.0.2", False),
    (["2.0.0.1"], "2.0.1.0", True),
    (["2.0.0.1"], "2.1.0.0", True),
    (["2.0.0.1"], "1.9.9.9", False),
    (["2.0.1.0", "2.0.0.5  # a fix of the older line, released later"], "2.0.0.9", False),
    (["2.0.1.0", "2.0.0.5"], "2.0.2", True),
]


def run(releases_py, *args):
    return subprocess.run([sys.executable, releases_py, *args], capture_output=True, text=True)


def main():
    releases_py, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    path = os.path.join(work, "releases.txt")
    problems = []
    for lines, version, allowed in CASES:
        with open(path, "w", encoding="utf-8") as f:
            f.write("".join(line + "\n" for line in lines))
        result = run(releases_py, "check", version, path)
        if (result.returncode == 0) != allowed or (not allowed and version not in result.stderr):
            problems.append(f"after {lines}, {version}: exit {result.returncode} {result.stderr.strip()!r}")
        recorded = run(releases_py, "record", version, path)
        again = run(releases_py, "check", version, path)
        if allowed and (recorded.returncode != 0 or again.returncode == 0):
            problems.append(f"after {lines}, {version} recorded (exit {recorded.returncode}) may be released again")
        if not allowed and recorded.returncode == 0:
            problems.append(f"after {lines}, {version} was recorded")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{len(CASES)} versions allowed or refused as a release; a recorded one is not allowed again")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
