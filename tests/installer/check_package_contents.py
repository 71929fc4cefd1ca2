#!/usr/bin/env python3
"""Reads a package back with msitools, as an administrator would inspect it:
it ships exactly the three binaries, each the build's, optimized and without
debug information (which stays beside the build's binary in <file>.debug);
the package's version is the binaries' version resource and the project's.

check_package_contents.py MSI BIN_DIR VERSION OBJDUMP
"""
import os
import struct
import subprocess
import sys
import tempfile

BINARIES = ("OstrelAddIn.dll", "OstrelAPI.dll", "OstrelDLLStub.exe")


def file_version(data):
    """The file version of a binary's version resource, as "a.b.c.d"."""
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    if fixed < 0:
        raise AssertionError("no version resource")
    ms, ls = struct.unpack_from("<II", data, fixed + 8)
    return f"{ms >> 16}.{ms & 0xFFFF}.{ls >> 16}.{ls & 0xFFFF}"


def sections(objdump, path):
    out = subprocess.run([objdump, "-h", path], check=True, capture_output=True, text=True).stdout
    return {line.split()[1] for line in out.splitlines() if line.strip()[:1].isdigit()}


def main():
    package, bin_dir, version, objdump = sys.argv[1:5]
    problems = []
    properties = subprocess.run(["msiinfo", "export", package, "Property"], check=True, capture_output=True,
                                text=True).stdout
    product_version = dict(line.rstrip("\r").split("\t", 1) for line in properties.splitlines()
                           if "\t" in line).get("ProductVersion")
    if product_version != version:
        problems.append(f"ProductVersion is {product_version}, the project's version {version}")

    with tempfile.TemporaryDirectory() as into:
        subprocess.run(["msiextract", "-C", into, package], check=True, capture_output=True)
        shipped = {}
        for here, _, names in os.walk(into):
            for name in names:
                shipped[name] = os.path.join(here, name)
        if sorted(shipped) != sorted(BINARIES):
            problems.append(f"the package holds {sorted(shipped)}, not the three binaries")
        for name in BINARIES:
            if name not in shipped:
                continue
            with open(shipped[name], "rb") as f:
                data = f.read()
            with open(os.path.join(bin_dir, name), "rb") as f:
                if f.read() != data:
                    problems.append(f"{name} is not the build's")
            if file_version(data) != version:
                problems.append(f"{name} carries the version {file_version(data)}")
            found = sections(objdump, shipped[name])
            if any(s.startswith(".debug") for s in found) or ".gnu_debuglink" not in found:
                problems.append(f"{name} has the sections {sorted(found)}")
            debug = os.path.join(bin_dir, name + ".debug")
            if not os.path.isfile(debug) or ".debug_info" not in sections(objdump, debug):
                problems.append(f"no debug information in {debug}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{os.path.basename(package)}: the three binaries of version {version}, their debug information "
              "beside them in the build")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
