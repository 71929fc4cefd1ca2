#!/usr/bin/env python3
"""Reads a package back table by table with msiinfo, as Windows Installer
and a packaging team's validation read it, where Wine shows nothing:

  File, MsiFileHash  each binary carries the version and language of its own
                     version resource, and no hash (a versioned file is
                     compared by its version)
  Upgrade            a package with the same three version fields is found
                     and replaced; only a higher one counts as newer
  Component          no 32-bit component in a 64-bit folder, nor the other
                     way round (ICE80); the system directory's components
                     counted as shared, the others not
  Registry           the settings key deleted at removal with every value in it
  Property           ARCHIVETYPE and NOTE secure; no "Change" in Add or Remove
                     Programs; the install location set once the folder is known

check_package_tables.py MSI BIN_DIR
"""
import os
import struct
import subprocess
import sys

from check_package_contents import BINARIES, file_version

SETTINGS_KEY = r"SOFTWARE\Tolvane\Pravel\2.0\Gizmoras\Outlook Add-In"
SYSTEM_FOLDERS = {"SystemFolder", "System64Folder"}
FOLDERS_64 = {"ProgramFiles64Folder", "System64Folder", "CommonFiles64Folder"}
FOLDERS_32 = {"ProgramFilesFolder", "SystemFolder", "CommonFilesFolder"}
# Windows Installer's bits.
UPGRADE_ONLY_DETECT, UPGRADE_MIN_INCLUSIVE, UPGRADE_MAX_INCLUSIVE = 2, 256, 512
COMPONENT_SHARED_DLL, COMPONENT_64BIT = 8, 256


def table(package, name):
    out = subprocess.run(["msiinfo", "export", package, name], check=True, capture_output=True,
                         text=True).stdout
    lines = [line.rstrip("\r").split("\t") for line in out.splitlines()]
    return [dict(zip(lines[0], row)) for row in lines[3:]]


def languages(data):
    """The languages of a version resource's Translation, found by its name."""
    name = "Translation\0".encode("utf-16-le")
    at = data.find(name)
    if at < 0:
        return []
    # The block's lengths and type come before its name.
    value_length = struct.unpack_from("<H", data, at - 4)[0]
    value = (at + len(name) + 3) & ~3
    return [struct.unpack_from("<H", data, value + i)[0] for i in range(0, value_length, 4)]


def files(t, bin_dir):
    problems = []
    hashed = {row["File_"] for row in t("MsiFileHash")}
    for row in t("File"):
        with open(os.path.join(bin_dir, row["FileName"]), "rb") as f:
            data = f.read()
        wanted = (file_version(data), ",".join(str(n) for n in languages(data)))
        if (row["Version"], row["Language"]) != wanted:
            problems.append(f"{row['File']}: version {row['Version']!r}, language {row['Language']!r}; "
                            f"its version resource says {wanted}")
        if row["File"] in hashed:
            problems.append(f"{row['File']} is versioned and has a hash row")
    if sorted(row["File"] for row in t("File")) != sorted(BINARIES):
        problems.append(f"the files are {[row['File'] for row in t('File')]}")
    return problems


def upgrade(t, bin_dir):
    version = {r["Property"]: r["Value"] for r in t("Property")}["ProductVersion"]
    rows = t("Upgrade")
    older = [r for r in rows if not int(r["Attributes"]) & UPGRADE_ONLY_DETECT]
    newer = [r for r in rows if int(r["Attributes"]) & UPGRADE_ONLY_DETECT]
    problems = []
    if not (len(older) == 1 and older[0]["VersionMax"] == version and not older[0]["VersionMin"] and
            int(older[0]["Attributes"]) & UPGRADE_MAX_INCLUSIVE):
        problems.append(f"the row that replaces older packages, up to {version} included: {older}")
    if not (len(newer) == 1 and newer[0]["VersionMin"] == version and not newer[0]["VersionMax"] and
            not int(newer[0]["Attributes"]) & UPGRADE_MIN_INCLUSIVE):
        problems.append(f"the row that finds newer packages, from {version} excluded: {newer}")
    return problems


def components(t, bin_dir):
    parents = {r["Directory"]: r["Directory_Parent"] for r in t("Directory")}

    def top(directory):
        while parents.get(directory) and parents[directory] != "TARGETDIR":
            directory = parents[directory]
        return directory

    problems = []
    for row in t("Component"):
        attributes, folder = int(row["Attributes"]), top(row["Directory_"])
        is64 = bool(attributes & COMPONENT_64BIT)
        if (is64 and folder in FOLDERS_32) or (not is64 and folder in FOLDERS_64):
            problems.append(f"{row['Component']} ({'64' if is64 else '32'}-bit) lies in {folder}")
        if bool(attributes & COMPONENT_SHARED_DLL) != (row["Directory_"] in SYSTEM_FOLDERS):
            problems.append(f"{row['Component']} in {row['Directory_']} has the attributes {attributes}")
    return problems


def registry(t, bin_dir):
    removed = [r for r in t("Registry") if r["Root"] == "2" and r["Key"].lower() == SETTINGS_KEY.lower() and
               r["Name"] == "-" and not r["Value"]]
    return [] if len(removed) == 1 else [f"no row deletes HKLM\\{SETTINGS_KEY} at removal"]


def properties(t, bin_dir):
    values = {r["Property"]: r["Value"] for r in t("Property")}
    problems = []
    secure = values.get("SecureCustomProperties", "").split(";")
    upgrade_properties = {r["ActionProperty"] for r in t("Upgrade")}
    if not {"ARCHIVETYPE", "NOTE"} | upgrade_properties <= set(secure):
        problems.append(f"SecureCustomProperties is {values.get('SecureCustomProperties')!r}")
    if values.get("ARPNOMODIFY") != "1":
        problems.append(f"ARPNOMODIFY is {values.get('ARPNOMODIFY')!r}")
    actions = {r["Action"]: r for r in t("CustomAction")}
    sequence = {r["Action"]: int(r["Sequence"]) for r in t("InstallExecuteSequence")}
    located = [a for a, r in actions.items() if r["Source"] == "ARPINSTALLLOCATION" and r["Target"] == "[INSTALLDIR]"
               and int(r["Type"]) & 0x3F == 51 and sequence.get(a, 0) > sequence["CostFinalize"]]
    if not located:
        problems.append("ARPINSTALLLOCATION is not set to [INSTALLDIR] after CostFinalize")
    return problems


CHECKS = [("File, MsiFileHash", files), ("Upgrade", upgrade), ("Component, Directory", components),
          ("Registry", registry), ("Property, CustomAction", properties)]


def main():
    package, bin_dir = sys.argv[1:3]
    failed = False
    for name, check in CHECKS:
        problems = check(lambda t: table(package, t), bin_dir)
        print(f"{name}: " + ("; ".join(problems) if problems else "as Windows Installer needs them"))
        failed |= bool(problems)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
