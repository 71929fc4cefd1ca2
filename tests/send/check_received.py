#!/usr/bin/env python3
"""Checks what the recipients of the send test's items receive, with tools
that share nothing with our engine: python's zipfile and tarfile, bsdtar and
unzip. Entry names are compared byte for byte, as UTF-8.

check_received.py RECEIVED_DIR CASE...

Each case folder holds attachments.txt (position, display name, file name per
line), one folder per attachment with its content, and expected.txt (archive
entry name and hex content per line; empty when no archive is expected), all
in UTF-8.
"""
import os
import subprocess
import sys
import tarfile
import zipfile

ARCHIVE_SHOWN = "Compressed Attachments"
NOTE_SHOWN = "How to Extract the Attachments"


def fail(case, message):
    print(f"{case}: {message}")
    return 1


def read_rows(folder):
    rows = []
    with open(os.path.join(folder, "attachments.txt"), encoding="utf-8") as f:
        for line in f.read().splitlines():
            position, shown, name = line.split("\t")
            rows.append((position, shown, name))
    return rows


def read_expected(folder):
    expected = {}
    with open(os.path.join(folder, "expected.txt"), "rb") as f:
        for line in f.read().split(b"\n"):
            if not line:
                continue
            name, content = line.split(b"\t")
            expected[name] = bytes.fromhex(content.decode("ascii"))
    return expected


# The tools write the names as UTF-8.
ENV = dict(os.environ, LC_ALL="C.UTF-8")


def zip_name(info):
    """The name's bytes: UTF-8 when bit 11 says so, else code page 437."""
    return info.filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")


def archive_entries(path):
    """Entry names (bytes) in archive order and their contents, read by python."""
    lower = path.lower()
    if lower.endswith(".zip"):
        with zipfile.ZipFile(path) as z:
            if z.testzip() is not None:
                raise ValueError("a CRC does not match")
            return [(zip_name(i), z.read(i)) for i in z.infolist()]
    mode = "r:gz" if lower.endswith(".tgz") else "r:"
    with tarfile.open(path, mode, encoding="utf-8") as t:
        return [(m.name.encode("utf-8", "surrogateescape"), t.extractfile(m).read())
                for m in t.getmembers() if m.isfile()]


def tool_names(command):
    out = subprocess.run(command, check=True, capture_output=True, env=ENV).stdout
    return [n for n in out.split(b"\n") if n and not n.endswith(b"/")]


def check_note(case, path):
    data = open(path, "rb").read()
    errors = 0
    if data.startswith(b"\xef\xbb\xbf"):
        errors += fail(case, "the note starts with a byte-order mark")
    lines = data.split(b"\r\n")
    if lines[-1] != b"" or len(lines) != 21:
        errors += fail(case, f"the note is not 20 lines each ending in CR LF: {lines!r}")
    if any(b"\n" in l or b"\r" in l for l in lines):
        errors += fail(case, "the note has a line end other than CR LF")
    if lines[0] != b"<html>" or lines[19] != b"</html>":
        errors += fail(case, "the note is not one html page")
    return errors


def check_case(root, case):
    folder = os.path.join(root, case)
    if not os.path.isdir(folder):
        return fail(case, "not written by the send test")
    rows = read_rows(folder)
    expected = read_expected(folder)
    errors = 0
    archives = [r for r in rows if r[1] == ARCHIVE_SHOWN]
    if len(archives) != (1 if expected else 0):
        return fail(case, f"{len(archives)} archives received: {rows}")
    for position, shown, name in rows:
        if shown == NOTE_SHOWN:
            errors += check_note(case, os.path.join(folder, position, name))
    if not expected:
        return errors
    position, _, name = archives[0]
    path = os.path.join(folder, position, name)
    entries = archive_entries(path)
    names = [n for n, _ in entries]
    if sorted(names) != sorted(expected):
        errors += fail(case, f"entries {names}, expected {sorted(expected)}")
    for n, content in entries:
        if n in expected and content != expected[n]:
            errors += fail(case, f"{n} holds {content!r}, expected {expected[n]!r}")
    listed = tool_names(["bsdtar", "-tf", path])
    if listed != names:
        errors += fail(case, f"bsdtar lists {listed}, python {names}")
    if path.lower().endswith(".zip"):
        listed = tool_names(["unzip", "-Z1", path])
        if listed != names:
            errors += fail(case, f"unzip lists {listed}, python {names}")
    return errors


def main():
    root, cases = sys.argv[1], sys.argv[2:]
    errors = sum(check_case(root, c) for c in cases)
    if errors:
        return 1
    print(f"{len(cases)} received items checked")
    return 0


if __name__ == "__main__":
    sys.exit(main())
