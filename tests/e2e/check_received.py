#!/usr/bin/env python3
"""Checks what the recipients of the end-to-end sends receive, with tools that
share nothing with our engine: unzip and bsdtar unpack each archive, which
must hold the samples byte for byte under their names, and the note must be
the expected page for the archive type, byte for byte.

check_received.py RECEIVED_DIR SAMPLES_DIR NOTE_TEMPLATE CASE:TYPE...

Each case folder holds attachments.txt (position, display name, file name per
line, in UTF-8) and one folder per attachment with its file. In the
note template, @TYPE@ stands for the archive type.
"""
import os
import subprocess
import sys
import tempfile

# The tools write the names as UTF-8, as the samples are named.
ENV = dict(os.environ, LC_ALL="C.UTF-8")


def run(*command):
    result = subprocess.run(command, env=ENV, capture_output=True)
    if result.returncode != 0:
        raise AssertionError(f"{' '.join(command)}: exit {result.returncode}: {result.stderr.decode(errors='replace')}")
    return result.stdout


def tree(folder):
    """Every file directly in folder by its name (bytes), with its content;
    what a sub-folder holds is not attached."""
    files = {}
    root = os.fsencode(folder)
    for name in os.listdir(root):
        path = os.path.join(root, name)
        if os.path.isfile(path):
            with open(path, "rb") as f:
                files[name] = f.read()
    return files


def check_case(received, samples, template, case, archive_type):
    folder = os.path.join(received, case)
    with open(os.path.join(folder, "attachments.txt"), encoding="utf-8") as f:
        rows = [tuple(line.split("\t")) for line in f.read().splitlines()]
    archive_name = "attachment." + archive_type
    expected_rows = [("1", "How to Extract the Attachments", "attachment.html"),
                     ("2", "Compressed Attachments", archive_name)]
    if rows != expected_rows:
        raise AssertionError(f"attachments {rows}, expected {expected_rows}")

    with open(os.path.join(folder, "1", "attachment.html"), "rb") as f:
        note = f.read()
    expected_note = template.replace(b"@TYPE@", archive_type.encode("ascii"))
    if note != expected_note:
        raise AssertionError(f"the note differs from the expected page:\n{note!r}")

    archive = os.path.join(folder, "2", archive_name)
    wanted = tree(samples)
    listing = sorted(run("bsdtar", "-tf", archive).splitlines())
    if listing != sorted(wanted):
        raise AssertionError(f"bsdtar lists {listing}, expected {sorted(wanted)}")
    unpackers = [("bsdtar", lambda into: run("bsdtar", "-xf", archive, "-C", into))]
    if archive_type == "ZIP":
        run("unzip", "-tq", archive)
        unpackers.append(("unzip", lambda into: run("unzip", "-q", archive, "-d", into)))
    else:
        run("gzip", "-t", archive)
    for tool, unpack in unpackers:
        with tempfile.TemporaryDirectory() as into:
            unpack(into)
            got = tree(into)
        if got != wanted:
            raise AssertionError(f"{tool} unpacks {sorted(got)}, which differ from the samples {sorted(wanted)}")
    print(f"{case}: {archive_name} holds the {len(wanted)} samples (bsdtar{', unzip' if archive_type == 'ZIP' else ''}),"
          " the note is as expected")


def main():
    received, samples, template_path = sys.argv[1:4]
    with open(template_path, "rb") as f:
        template = f.read()
    failed = 0
    for argument in sys.argv[4:]:
        case, archive_type = argument.split(":")
        try:
            check_case(received, samples, template, case, archive_type)
        except (AssertionError, OSError) as problem:
            print(f"{case}: {problem}")
            failed = 1
    return failed


if __name__ == "__main__":
    sys.exit(main())
