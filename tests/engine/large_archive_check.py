#!/usr/bin/env python3
"""Reads back what large_archive_test wrote, with unzip, bsdtar and python:
  large_archive_check.py FOLDER
FOLDER/zip64.zip: 65,600 small entries, big.bin (4 GiB + 1 MiB, zeros with
marks, stored), three entries beyond 4 GiB into the archive.
FOLDER/huge.tar: huge.bin (8 GiB + 1 zeros) between two small entries.
Both are removed when they pass.
"""
import os
import struct
import subprocess
import sys
import tarfile
import zipfile

from verify_archive import extra_fields

GiB = 1 << 30
MAX32 = 0xFFFFFFFF
ENV = dict(os.environ, LC_ALL="C.UTF-8")
failures = []


def check(ok, what):
    if not ok:
        failures.append(what)


def small_entries():
    names = [f"f{i:05d}.txt" for i in range(65600)]
    data = {n: f"file {i}\n".encode() for i, n in enumerate(names)}
    for i in range(3):
        names.append(f"after-{i}.txt")
        data[names[-1]] = f"after {i}\n".encode()
    return names, data


def check_zip(path):
    names, data = small_entries()
    expected = names[:65600] + ["big.bin"] + names[65600:]
    big_size = 4 * GiB + (1 << 20)
    with zipfile.ZipFile(path) as z:
        infos = z.infolist()
        check([i.filename for i in infos] == expected, "zipfile: names or order")
        for i in infos:
            # ZIP64 fields exactly for the values that do not fit, in their order.
            want = [v for v in (i.file_size, i.compress_size, i.header_offset) if v >= MAX32]
            got = extra_fields(i.extra).get(0x0001)
            check((got is None) == (not want), f"{i.filename}: ZIP64 extra {got!r}")
            if got is not None:
                check(list(struct.unpack(f"<{len(want)}Q", got)) == want, f"{i.filename}: ZIP64 values")
            if i.filename != "big.bin":
                check(z.read(i) == data[i.filename], f"{i.filename}: bytes")
        big = z.getinfo("big.bin")
        check(big.file_size == big_size, f"big.bin size {big.file_size}")
        check(all(z.getinfo(n).header_offset > 4 * GiB for n in names[65600:]), "entries beyond 4 GiB")
        marks = {0: b"start", 4 * GiB - 3: b"across", big_size - 3: b"end"}
        at = 0
        with z.open(big) as f:  # zipfile checks the CRC at the end
            while True:
                chunk = f.read(64 << 20)
                if not chunk:
                    break
                for offset, mark in marks.items():
                    if at <= offset < at + len(chunk):
                        piece = chunk[offset - at : offset - at + len(mark)]
                        if len(piece) < len(mark):
                            piece += f.peek(len(mark))[: len(mark) - len(piece)]
                        check(piece == mark, f"big.bin: mark {mark!r} at {offset}")
                at += len(chunk)
        check(at == big_size, f"big.bin: read {at} bytes")
    raw_end = open(path, "rb")
    raw_end.seek(-22 - 20, os.SEEK_END)
    tail = raw_end.read()
    check(tail[:4] == b"PK\x06\x07" and tail[20:24] == b"PK\x05\x06", "ZIP64 end locator before the end record")
    count16, = struct.unpack_from("<H", tail, 20 + 10)
    check(count16 == 0xFFFF, f"end record count {count16}")

    r = subprocess.run(["unzip", "-l", path], capture_output=True, env=ENV)
    last = r.stdout.decode().strip().splitlines()[-1].split()
    total = sum(len(v) for v in data.values()) + big_size
    check(r.returncode == 0 and last == [str(total), f"{len(expected)}", "files"], f"unzip -l: {last}")
    r = subprocess.run(["unzip", "-tq", path, "-x", "big.bin"], capture_output=True, env=ENV)
    check(r.returncode == 0 and b"No errors detected" in r.stdout, f"unzip -tq: {r.stdout[-300:]!r}")
    r = subprocess.run(["unzip", "-p", path, "after-2.txt"], capture_output=True, env=ENV)
    check(r.returncode == 0 and r.stdout == b"after 2\n", f"unzip -p beyond 4 GiB: {r.stdout!r}")


def check_tar(path):
    huge = 8 * GiB + 1
    with tarfile.open(path) as t:
        members = t.getmembers()
        check([m.name for m in members] == ["before.txt", "huge.bin", "after.txt"], "tarfile: names")
        check(members[1].size == huge and members[1].pax_headers.get("size") == str(huge), "tarfile: pax size")
        check(t.extractfile(members[2]).read() == b"after\n", "tarfile: entry after the huge one")
    r = subprocess.run(["bsdtar", "-tvf", path], capture_output=True, env=ENV)
    sizes = [line.split()[4] for line in r.stdout.decode().splitlines()]
    check(r.returncode == 0 and sizes == ["7", str(huge), "6"], f"bsdtar -tvf sizes {sizes}")
    r = subprocess.run(["bsdtar", "-xOf", path, "after.txt"], capture_output=True, env=ENV)
    check(r.returncode == 0 and r.stdout == b"after\n", f"bsdtar -xO: {r.stdout!r}")


def main():
    folder = sys.argv[1]
    archives = [os.path.join(folder, "zip64.zip"), os.path.join(folder, "huge.tar")]
    check_zip(archives[0])
    check_tar(archives[1])
    for f in failures:
        print("FAIL", f)
    if failures:
        return 1
    print("ZIP64 and the huge tar entry read back by unzip, bsdtar and python")
    # Sparse gigabytes would fill a disk wherever the build folder is copied
    # plainly; they stay only when something is to be looked into.
    for archive in archives:
        os.remove(archive)
    return 0


if __name__ == "__main__":
    sys.exit(main())
