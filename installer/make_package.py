#!/usr/bin/env python3
"""Builds Pravel's Windows Installer package with wixl from Pravel.wxs, the
binaries and the rows OstrelAddIn.dll's registration writes (the output of
registration_rows).

make_package.py --arch x86|x64 --version V --bin DIR --rows ROWS --icon ICO --out X.msi

The rows become the package's registry table, with the copy's paths that
registration_rows ran from turned into the installed file's ([#file], its
short form [!file]) and its folder's ([INSTALLDIR]), and the two settings
written as [ARCHIVETYPE] and [NOTE]. The values registration writes for them
are the defaults; the engine's archive types, with the one that switches
compression off ("Don't compress"), are the archive types the package
accepts, and the note's two values the notes.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
from xml.sax.saxutils import quoteattr

HERE = os.path.dirname(os.path.abspath(__file__))
ADDIN_FILE = "OstrelAddIn.dll"
BINARIES = [ADDIN_FILE, "OstrelAPI.dll", "OstrelDLLStub.exe"]

# Per architecture: the folders, and the GUIDs of the product line and of its
# components, which never change.
ARCHES = {
    "x86": dict(Win64="no", ProgramFiles="ProgramFilesFolder", System="SystemFolder",
                UpgradeCode="BAEDE6D0-09C8-4E62-AF7A-7E28A258F232",
                AddInGuid="B54C5FE4-3C88-4440-92AB-55225831312F",
                EngineGuid="2E2CD3E8-3C82-4893-8619-7BE7537B1B97",
                SamplerGuid="57DFA12A-29B5-48F9-A326-69C4402F8997",
                RegistrationGuid="C1B2D86C-16FF-4C53-BADC-BC18533133ED"),
    "x64": dict(Win64="yes", ProgramFiles="ProgramFiles64Folder", System="System64Folder",
                UpgradeCode="B8F9C00E-B26E-45C2-9D14-661790590F1F",
                AddInGuid="B7063FB0-CA75-49E9-B952-EBDAF5E0705D",
                EngineGuid="3368E11D-28A9-4CB5-9787-CF8E0E026CD0",
                SamplerGuid="ABFEC78F-C104-42CE-900F-B2D213A0CC30",
                RegistrationGuid="940546FC-1905-4450-844E-62057DF6A1D6",
                Interfaces32Guid="3B1382DB-EB4B-4C5C-8FF6-121DD0CB221E"),
}


class Rows:
    """What registration_rows printed."""

    def __init__(self, path):
        self.module = None
        self.types = []
        self.settings = None
        self.rows = []
        with open(path, encoding="cp1252", newline="") as f:
            for line in f.read().splitlines():
                if not line:
                    continue
                kind, *fields = line.split("\t")
                if kind == "module" and len(fields) == 2:
                    self.module = fields
                elif kind == "type" and len(fields) == 1:
                    self.types.append(fields[0])
                elif kind == "settings" and len(fields) == 6:
                    self.settings = fields[:3]
                    self.dont_compress = fields[3]
                    self.notes = fields[4:]
                elif kind == "row" and len(fields) == 5:
                    self.rows.append(fields)
                else:
                    raise SystemExit(f"make_package: {path}: unexpected line {line!r}")
        if not self.module or not self.settings or not self.rows or not self.types:
            raise SystemExit(f"make_package: {path} is not a complete output of registration_rows")

    def default_of(self, name):
        key = self.settings[0]
        for root, row_key, row_name, _, data in self.rows:
            if root == "HKLM" and row_key.lower() == key.lower() and row_name == name:
                return data
        raise SystemExit(f"make_package: registration writes no value {name!r} in HKLM\\{key}")


def formatted(text):
    """Text as the literal of a formatted column: brackets escaped."""
    return "".join({"[": "[\\[]", "]": "[\\]]"}.get(c, c) for c in text)


def installed_form(data, module):
    """A value with the paths of the copy registration ran from turned into
    the installed file's and folder's; the rest stays literal."""
    long_path, short_path = module
    folder = long_path[: long_path.rindex("\\") + 1]
    out, i = [], 0
    while i < len(data):
        for found, replacement in ((long_path, f"[#{ADDIN_FILE}]"), (short_path, f"[!{ADDIN_FILE}]"),
                                   (folder, "[INSTALLDIR]"), (folder[:-1], "[INSTALLDIR]")):
            if data[i:i + len(found)].lower() == found.lower():
                out.append(replacement)
                i += len(found)
                break
        else:
            out.append(formatted(data[i]))
            i += 1
    text = "".join(out)
    if text.startswith("#"):
        text = "#" + text  # a leading "#" would make it a number
    return text


def is_interface_row(row):
    return row[0] == "HKCR" and row[1].lower().startswith("interface\\")


def registration_wxi(rows, selected=lambda row: True):
    settings_key, type_name, note_name = rows.settings
    properties = {type_name: "[ARCHIVETYPE]", note_name: "[NOTE]"}
    lines = ["<Include>"]
    for i, (root, key, name, kind, data) in enumerate(r for r in rows.rows if selected(r)):
        if root == "HKLM" and key.lower() == settings_key.lower() and name in properties:
            value = properties[name]
        elif kind == "REG_DWORD":
            value = data
        else:
            value = installed_form(data, rows.module)
        attributes = [("Root", root), ("Key", formatted(key))]
        if name:
            attributes.append(("Name", formatted(name)))
        attributes += [("Type", "integer" if kind == "REG_DWORD" else "string"), ("Value", value)]
        if i == 0:
            attributes.append(("KeyPath", "yes"))
        lines.append("  <RegistryValue " + " ".join(f"{k}={quoteattr(v)}" for k, v in attributes) + "/>")
    lines.append("</Include>")
    return "\n".join(lines) + "\n"


def condition_literal(text):
    if '"' in text:
        raise SystemExit(f"make_package: {text!r} cannot stand in a condition")
    return f'"{text}"'


def settings_wxi(rows, win64):
    settings_key, type_name, note_name = rows.settings
    default_type = rows.default_of(type_name)
    default_note = rows.default_of(note_name)
    accepted_types = rows.types + [rows.dont_compress]
    accepted_notes = rows.notes

    def search(prop, search_id, name):
        # An empty Name searches the default value.
        name_attribute = f" Name={quoteattr(name)}"
        return (f"  <Property Id={quoteattr(prop)}>\n"
                f"    <RegistrySearch Id={quoteattr(search_id)} Root=\"HKLM\" Key={quoteattr(settings_key)}"
                f"{name_attribute} Type=\"raw\" Win64=\"{win64}\"/>\n"
                f"  </Property>")

    def one_of(prop, values):
        return " OR ".join(f"{prop} = {condition_literal(v)}" for v in values)

    # After AppSearch (50), before LaunchConditions (100), in both sequences.
    actions = [("ArchiveTypeFromStore", "NOT ARCHIVETYPE AND PRAVELSTOREDTYPE"),
               ("ArchiveTypeDefault", "NOT ARCHIVETYPE"),
               ("NoteFromStore", "NOT NOTE AND PRAVELSTOREDNOTE"),
               ("NoteDefault", "NOT NOTE")]
    custom = "\n".join(f"    <Custom Action=\"{a}\" Sequence=\"{51 + i}\">{c}</Custom>"
                       for i, (a, c) in enumerate(actions))
    types_text = ", ".join(accepted_types)
    return "\n".join([
        "<Include>",
        search("PRAVELSTOREDTYPE", "StoredArchiveType", type_name),
        search("PRAVELSTOREDNOTE", "StoredNote", note_name),
        "  <CustomAction Id=\"ArchiveTypeFromStore\" Property=\"ARCHIVETYPE\" Value=\"[PRAVELSTOREDTYPE]\"/>",
        f"  <CustomAction Id=\"ArchiveTypeDefault\" Property=\"ARCHIVETYPE\" Value={quoteattr(formatted(default_type))}/>",
        "  <CustomAction Id=\"NoteFromStore\" Property=\"NOTE\" Value=\"[PRAVELSTOREDNOTE]\"/>",
        f"  <CustomAction Id=\"NoteDefault\" Property=\"NOTE\" Value={quoteattr(formatted(default_note))}/>",
        "  <InstallUISequence>", custom, "  </InstallUISequence>",
        "  <InstallExecuteSequence>", custom, "  </InstallExecuteSequence>",
        "  <Condition Message=" + quoteattr(
            f"ARCHIVETYPE \"[ARCHIVETYPE]\" is not an archive type Pravel offers: it is one of {types_text}.")
        + ">Installed OR " + one_of("ARCHIVETYPE", accepted_types).replace("&", "&amp;").replace("<", "&lt;")
        + "</Condition>",
        "  <Condition Message=" + quoteattr(f"NOTE \"[NOTE]\" is neither {' nor '.join(accepted_notes)}.")
        + ">Installed OR " + one_of("NOTE", accepted_notes) + "</Condition>",
        "</Include>",
    ]) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--arch", choices=sorted(ARCHES), required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--bin", required=True, help="the folder of the three binaries")
    parser.add_argument("--rows", required=True, help="the output of registration_rows")
    parser.add_argument("--icon", required=True)
    parser.add_argument("--out", required=True)
    args = parser.parse_args()

    rows = Rows(args.rows)
    arch = ARCHES[args.arch]
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "registration.wxi"), "w", encoding="utf-8") as f:
            f.write(registration_wxi(rows))
        # For a 64-bit caller the system's type library registration enters
        # the interfaces in the 32-bit view as well; the 64-bit package does
        # the same. (A 32-bit package cannot write the 64-bit view.)
        with open(os.path.join(work, "interfaces32.wxi"), "w", encoding="utf-8") as f:
            f.write(registration_wxi(rows, is_interface_row))
        with open(os.path.join(work, "settings.wxi"), "w", encoding="utf-8") as f:
            f.write(settings_wxi(rows, arch["Win64"]))
        # wixl finds files by names relative to its include folders only.
        for name in BINARIES:
            os.symlink(os.path.abspath(os.path.join(args.bin, name)), os.path.join(work, name))
        os.symlink(os.path.abspath(args.icon), os.path.join(work, "Pravel.ico"))
        defines = dict(arch, Version=args.version, Arch=args.arch)
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        partial = os.path.abspath(args.out) + ".part"
        command = ["wixl", "-a", args.arch, "-I", work, "-o", partial]
        for k, v in sorted(defines.items()):
            command += ["-D", f"{k}={v}"]
        # ... and beside the source.
        shutil.copy(os.path.join(HERE, "Pravel.wxs"), work)
        command.append("Pravel.wxs")
        result = subprocess.run(command, capture_output=True, text=True, cwd=work)
        if result.returncode != 0:
            sys.stderr.write(result.stdout + result.stderr)
            raise SystemExit(f"make_package: wixl failed with exit code {result.returncode}")
        shutil.move(partial, args.out)


if __name__ == "__main__":
    main()
