#!/usr/bin/env python3
"""Checks archives of the engine with independent tools.

  verify_archive.py merge TOOL SOURCE_DIR OUT_DIR SET [--names FILE] [--skip-missing]
      merges the files of SOURCE_DIR with TOOL (the native ostrel-merge) into
      OUT_DIR/SET.zip, .tar and .tgz, then checks them;
  verify_archive.py check SOURCE_DIR OUT_DIR SET [--names FILE] [--skip-missing]
      checks OUT_DIR/SET.zip, .tar and .tgz, written from SOURCE_DIR by the
      Windows tests through OstrelAPI.dll.

The entries must be the files of SOURCE_DIR with the same names and bytes: in
the order of the names file (UTF-8, one per line) when one is given, else in
any order. unzip -t, bsdtar, 7z, gzip and python's zipfile and tarfile each
read the archives; zipfile and tarfile also check the header fields (UTF-8
flag, times, stored or deflated, ZIP64 and pax records only where needed).
With --skip-missing, a SOURCE_DIR that does not exist skips the check (77).
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys
import tarfile
import tempfile
import time
import zipfile

SKIP = 77
MAX32 = 0xFFFFFFFF
TOOL_ENV = dict(os.environ, LC_ALL="C.UTF-8", LANG="C.UTF-8")
failures = []


def fail(archive, what):
    failures.append(f"{os.path.basename(archive)}: {what}")


def run(args, cwd=None):
    return subprocess.run(args, cwd=cwd, env=TOOL_ENV, capture_output=True)


def read(path):
    with open(path, "rb") as f:
        return f.read()


def expected_dos_time(mtime):
    t = time.localtime(mtime)
    if t.tm_year < 1980:
        return (1980, 1, 1, 0, 0, 0)
    return (t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec // 2 * 2)


def extra_fields(extra):
    fields, p = {}, 0
    while p + 4 <= len(extra):
        tag, size = struct.unpack_from("<HH", extra, p)
        fields[tag] = extra[p + 4 : p + 4 + size]
        p += 4 + size
    return fields


def one_per_windows_name(names):
    """The names in order, each one equal to an earlier one in ASCII letter
    case left out: the engine refuses two such files (a Unix folder may hold
    "label.html" and "Label.html"), since one would replace the other when
    the archive is extracted on Windows."""
    seen, kept = set(), []
    for n in names:
        if n.encode().upper() not in seen:
            seen.add(n.encode().upper())
            kept.append(n)
    return kept


def compare_names(archive, tool, got, names, ordered):
    if ordered and got != names:
        fail(archive, f"{tool} names {got} != {names}")
    elif not ordered and sorted(got) != sorted(names):
        fail(archive, f"{tool} names {sorted(got)} != {sorted(names)}")


def compare_tree(archive, tool, folder, source, names):
    present = sorted(os.listdir(folder))
    if present != sorted(names):
        fail(archive, f"{tool} extracted {present}, expected {sorted(names)}")
        return
    for name in names:
        if read(os.path.join(folder, name)) != read(os.path.join(source, name)):
            fail(archive, f"{tool}: bytes of {name!r} differ")


def extract_and_compare(archive, tool, command, source, names):
    with tempfile.TemporaryDirectory() as folder:
        r = run([c.replace("{out}", folder) for c in command])
        if r.returncode != 0:
            fail(archive, f"{tool} failed: {r.stderr.decode(errors='replace')[-400:]}")
            return
        compare_tree(archive, tool, folder, source, names)


def check_zip_structure(archive, source, names, ordered):
    with zipfile.ZipFile(archive) as z:
        infos = z.infolist()
        compare_names(archive, "zipfile", [i.filename for i in infos], names, ordered)
        if z.testzip() is not None:
            fail(archive, "zipfile: bad CRC")
        raw = read(archive)
        for i in infos:
            path = os.path.join(source, i.filename)
            if not os.path.exists(path):
                continue
            data = read(path)
            if z.read(i) != data:
                fail(archive, f"zipfile: bytes of {i.filename!r} differ")
            st = os.stat(path)
            ascii_name = all(ord(c) < 128 for c in i.filename)
            if bool(i.flag_bits & 0x800) == ascii_name:
                fail(archive, f"{i.filename!r}: UTF-8 flag {bool(i.flag_bits & 0x800)}")
            if i.compress_type == zipfile.ZIP_DEFLATED:
                if i.compress_size >= i.file_size:
                    fail(archive, f"{i.filename!r}: deflated but not smaller")
            elif i.compress_type == zipfile.ZIP_STORED:
                if i.compress_size != i.file_size:
                    fail(archive, f"{i.filename!r}: stored with another size")
            else:
                fail(archive, f"{i.filename!r}: method {i.compress_type}")
            fields = extra_fields(i.extra)
            ut = fields.get(0x5455)
            # Only from 1970 to 2038: readers take the field unsigned.
            unix_time = 0 <= int(st.st_mtime) <= 0x7FFFFFFF
            if unix_time and (ut is None or ut[0] & 1 == 0 or struct.unpack("<i", ut[1:5])[0] != int(st.st_mtime)):
                fail(archive, f"{i.filename!r}: extended timestamp {ut!r}, mtime {int(st.st_mtime)}")
            if not unix_time and ut is not None:
                fail(archive, f"{i.filename!r}: extended timestamp {ut!r} for mtime {int(st.st_mtime)}")
            if i.date_time != expected_dos_time(int(st.st_mtime)):
                fail(archive, f"{i.filename!r}: DOS time {i.date_time}")
            needs64 = i.file_size >= MAX32 or i.compress_size >= MAX32 or i.header_offset >= MAX32
            if (0x0001 in fields) != needs64:
                fail(archive, f"{i.filename!r}: ZIP64 extra {0x0001 in fields}, needed {needs64}")
            # The local header repeats the name and carries its own extra fields.
            sig, _, flags, method, _, _, crc, _, _, nlen, xlen = struct.unpack_from("<IHHHHHIIIHH", raw, i.header_offset)
            start = i.header_offset + 30
            local_name = raw[start : start + nlen]
            local_extra = extra_fields(raw[start + nlen : start + nlen + xlen])
            if sig != 0x04034B50 or local_name != i.orig_filename.encode("utf-8" if flags & 0x800 else "cp437"):
                fail(archive, f"{i.filename!r}: local header name {local_name!r}")
            if method != i.compress_type or crc != i.CRC or flags != i.flag_bits:
                fail(archive, f"{i.filename!r}: local header differs from the central one")
            if (0x5455 in local_extra) != unix_time or (0x0001 in local_extra) != (i.file_size >= MAX32):
                fail(archive, f"{i.filename!r}: local extra fields {sorted(local_extra)}")
        end = raw.rfind(b"PK\x05\x06")
        has64 = end >= 20 and raw[end - 20 : end - 16] == b"PK\x06\x07"
        cd_size = (end - 20 - 56 if has64 else end) - z.start_dir
        needs64 = len(infos) >= 0xFFFF or cd_size >= MAX32 or z.start_dir >= MAX32
        if has64 != needs64:
            fail(archive, f"ZIP64 end records {has64}, needed {needs64}")


def guarded(archive, tool, check, *args):
    try:
        check(archive, *args)
    except Exception as e:  # a reader's complaint is a finding, not a crash of the check
        fail(archive, f"{tool}: {type(e).__name__}: {e}")


def check_zip(archive, source, names, ordered):
    guarded(archive, "zipfile", check_zip_structure, source, names, ordered)
    r = run(["unzip", "-t", archive])
    if r.returncode != 0:
        fail(archive, f"unzip -t: {r.stdout.decode(errors='replace')[-400:]}")
    r = run(["unzip", "-Z1", archive])
    compare_names(archive, "unzip -Z1", r.stdout.decode().splitlines(), names, ordered)
    extract_and_compare(archive, "unzip", ["unzip", "-qq", "-o", archive, "-d", "{out}"], source, names)
    r = run(["7z", "t", archive])
    if r.returncode != 0:
        fail(archive, f"7z t: {r.stdout.decode(errors='replace')[-400:]}")
    extract_and_compare(archive, "7z", ["7z", "x", "-y", "-o{out}", archive], source, names)
    check_bsdtar(archive, source, names, ordered)


def check_bsdtar(archive, source, names, ordered):
    r = run(["bsdtar", "-tf", archive])
    if r.returncode != 0 or r.stderr:
        fail(archive, f"bsdtar -tf: {r.stderr.decode(errors='replace')[-400:]}")
    compare_names(archive, "bsdtar -tf", r.stdout.decode().splitlines(), names, ordered)
    extract_and_compare(archive, "bsdtar", ["bsdtar", "-xf", archive, "-C", "{out}"], source, names)


def check_tar(archive, source, names, ordered, gzipped):
    guarded(archive, "tarfile", check_tar_structure, source, names, ordered, gzipped)
    if gzipped:
        r = run(["gzip", "-t", archive])
        if r.returncode != 0:
            fail(archive, f"gzip -t: {r.stderr.decode(errors='replace')}")
    else:
        raw = read(archive)
        if len(raw) % 10240:
            fail(archive, f"size {len(raw)} is not a whole number of records")
        if raw[257:263] != b"ustar\0":
            fail(archive, "no ustar magic")
        extract_and_compare(archive, "7z", ["7z", "x", "-y", "-o{out}", archive], source, names)
    r = run(["7z", "t", archive])
    if r.returncode != 0:
        fail(archive, f"7z t: {r.stdout.decode(errors='replace')[-400:]}")
    check_bsdtar(archive, source, names, ordered)


def check_tar_structure(archive, source, names, ordered, gzipped):
    with tarfile.open(archive, "r:gz" if gzipped else "r:") as t:
        members = t.getmembers()
        compare_names(archive, "tarfile", [m.name for m in members], names, ordered)
        for m in members:
            path = os.path.join(source, m.name)
            if not os.path.exists(path):
                continue
            st = os.stat(path)
            if not m.isreg() or m.mode != 0o644 or m.mtime != int(st.st_mtime):
                fail(archive, f"{m.name!r}: type {m.type!r}, mode {m.mode:o}, mtime {m.mtime}")
            if t.extractfile(m).read() != read(path):
                fail(archive, f"tarfile: bytes of {m.name!r} differ")
            needs_pax = len(m.name.encode()) > 100 or not all(32 <= ord(c) < 127 for c in m.name)
            if bool(m.pax_headers) != needs_pax:
                fail(archive, f"{m.name!r}: pax headers {m.pax_headers}, needed {needs_pax}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("mode", choices=["merge", "check"])
    parser.add_argument("rest", nargs="+")
    parser.add_argument("--names")
    parser.add_argument("--skip-missing", action="store_true")
    args = parser.parse_args()
    if args.mode == "merge":
        tool, source, out, name = args.rest
    else:
        tool = None
        source, out, name = args.rest
    if not os.path.isdir(source):
        if args.skip_missing:
            print(f"no {source}: skipped")
            return SKIP
        print(f"no {source}")
        return 1
    if args.names:
        with open(args.names, encoding="utf-8") as f:
            names = [line.rstrip("\n") for line in f if line.strip()]
    else:
        names = one_per_windows_name(sorted(n for n in os.listdir(source) if os.path.isfile(os.path.join(source, n))))
    ordered = bool(args.names)
    os.makedirs(out, exist_ok=True)
    archives = [os.path.join(out, f"{name}.{ext}") for ext in ("zip", "tar", "tgz")]
    if tool:
        for archive in archives:
            if os.path.exists(archive):
                os.remove(archive)
            r = run([tool, "-q", archive] + [os.path.join(source, n) for n in names])
            if r.returncode != 0:
                fail(archive, f"{tool} failed: {r.stderr.decode(errors='replace')}")
    for archive in archives:
        if not os.path.exists(archive):
            fail(archive, "missing")
        elif archive.endswith(".zip"):
            check_zip(archive, source, names, ordered)
        else:
            check_tar(archive, source, names, ordered, archive.endswith(".tgz"))
    for f in failures:
        print("FAIL", f)
    if not failures:
        print(f"{name}: {len(names)} files in ZIP, TAR and TGZ read back by every tool")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
