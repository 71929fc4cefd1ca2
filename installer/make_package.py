#!/usr/bin/env python3
"""Builds Pravel's Windows Installer package with wixl from Pravel.wxs, the
binaries and the rows OstrelAddIn.dll's registration writes (the output of
registration_rows).

make_package.py --arch x86|x64 --version V --bin DIR --rows ROWS --icon ICO --out X.msi
                [--sign PFX [--timestamp URL]]
make_package.py @ARGUMENTS_FILE [more arguments]     (one argument a line; later ones win)

The rows become the package's registry table, with the copy's paths that
registration_rows ran from turned into the installed file's ([#file], its
short form [!file]) and its folder's ([INSTALLDIR]), and the two settings
written as [ARCHIVETYPE] and [NOTE]. The values registration writes for them
are the defaults; the engine's archive types (letter case ignored), with the
one that switches compression off ("Don't compress"), are the archive types
the package accepts, and the note's two values the notes. The settings key
goes with the package, every value in it, as unregistration deletes it; the
send rules stored in it are carried over an upgrade.

What wixl cannot express is then written into the built package with
msibuild: each binary's version and language from its version resource, the
upgrade of a package with the same first three version fields, the shared
count of the system directory's files, the secure properties and the kept
rules' conditions.

With --sign, the binaries are signed before they are packaged and the package
after, with osslsigncode (SHA-256); the certificate's password comes from the
environment variable PRAVEL_SIGN_PASSWORD and reaches osslsigncode on its
standard input only.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import uuid
from xml.sax.saxutils import escape, quoteattr

from version_resource import NotVersioned, file_version

HERE = os.path.dirname(os.path.abspath(__file__))
ADDIN_FILE = "OstrelAddIn.dll"
BINARIES = [ADDIN_FILE, "OstrelAPI.dll", "OstrelDLLStub.exe"]
# The components of the system directory: files other products may install too.
SHARED_COMPONENTS = ("Engine", "Sampler")
# Passed on from the command line (or a transform) to the server side.
SECURE_PROPERTIES = ("ARCHIVETYPE", "NOTE")
PASSWORD_VARIABLE = "PRAVEL_SIGN_PASSWORD"
SIGNED_DESCRIPTION = "Pravel Outlook Add-In"

# Windows Installer's bits of the Upgrade and Component tables.
VERSION_MAX_INCLUSIVE = 512
SHARED_DLL_REF_COUNT = 8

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
        self.rules = []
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
                elif kind == "rule" and len(fields) == 1:
                    self.rules.append(fields[0])
                elif kind == "policy" and len(fields) == 2:
                    # The values a policy may fix: the package writes none, the policy templates name them.
                    pass
                elif kind == "row" and len(fields) == 5:
                    self.rows.append(fields)
                elif kind == "key" and len(fields) == 2:
                    self.rows.append([fields[0], fields[1], "", "KEY", ""])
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
    # A leading "#" would make it a number; wixl doubles it for a string itself.
    return "".join(out)


def is_interface_row(row):
    return row[0] == "HKCR" and row[1].lower().startswith("interface\\")


def element(name, attributes, text=None):
    opening = f"<{name} " + " ".join(f"{k}={quoteattr(v)}" for k, v in attributes)
    return opening + ("/>" if text is None else f">{escape(text)}</{name}>")


def registration_wxi(rows, selected=lambda row: True, with_settings_key=False):
    settings_key, type_name, note_name = rows.settings
    properties = {type_name: "[ARCHIVETYPE]", note_name: "[NOTE]"}
    lines = ["<Include>"]
    key_path = False
    for root, key, name, kind, data in (r for r in rows.rows if selected(r)):
        attributes = [("Root", root), ("Key", formatted(key))]
        if kind == "KEY":
            # "*": the key made at install and removed at removal.
            attributes += [("Name", "*"), ("Type", "string")]
            lines.append("  " + element("RegistryValue", attributes))
            continue
        if root == "HKLM" and key.lower() == settings_key.lower() and name in properties:
            value = properties[name]
        elif kind == "REG_DWORD":
            value = data
        else:
            value = installed_form(data, rows.module)
        if name:
            attributes.append(("Name", formatted(name)))
        attributes += [("Type", "integer" if kind == "REG_DWORD" else "string"), ("Value", value)]
        if not key_path:
            attributes.append(("KeyPath", "yes"))
            key_path = True
        lines.append("  " + element("RegistryValue", attributes))
    if with_settings_key:
        # "-": the key deleted at removal with every value in it, those the
        # options pages wrote too, as unregistration deletes it.
        lines.append("  " + element("RegistryValue", [("Root", "HKLM"), ("Key", formatted(settings_key)),
                                                      ("Name", "-"), ("Type", "string")]))
    lines.append("</Include>")
    return "\n".join(lines) + "\n"


def condition_literal(text):
    if '"' in text:
        raise SystemExit(f"make_package: {text!r} cannot stand in a condition")
    return f'"{text}"'


def stored_property(name):
    """The property a stored value of the settings key is searched into."""
    return "PRAVELSTORED" + re.sub(r"[^A-Z0-9]", "_", name.upper())


def kept_component(rule):
    return "Kept" + re.sub(r"[^A-Za-z0-9]", "_", rule)


def kept_guid(arch, rule):
    # The same rule keeps its component's GUID from build to build.
    return str(uuid.uuid5(uuid.UUID(ARCHES[arch]["UpgradeCode"]), "kept setting " + rule)).upper()


def search(prop, key, name, win64):
    return (f"  <Property Id={quoteattr(prop)}>\n"
            f"    <RegistrySearch Id={quoteattr('Stored_' + prop)} Root=\"HKLM\" Key={quoteattr(key)}"
            f" Name={quoteattr(name)} Type=\"raw\" Win64=\"{win64}\"/>\n"
            f"  </Property>")


def settings_wxi(rows, win64):
    """The stored settings searched, checked and carried over.

    Only a value given on the command line (or by a transform) is checked:
    the launch conditions stop an install with a value the add-in would
    refuse. A stored value is carried over as it is when the add-in can use
    it, else the default takes its place, so that an upgrade never fails on
    what is stored. The search's raw form marks a value that is no string
    with a single leading "#"."""
    settings_key, type_name, note_name = rows.settings
    default_type = rows.default_of(type_name)
    default_note = rows.default_of(note_name)

    def offered(prop):
        # The add-in ignores letter case in the engine's types, not in "Don't compress".
        return " OR ".join([f"{prop} ~= {condition_literal(t)}" for t in rows.types] +
                           [f"{prop} = {condition_literal(rows.dont_compress)}"])

    def a_note(prop):
        return " OR ".join(f"{prop} = {condition_literal(v)}" for v in rows.notes)

    a_string = "({0} AND NOT ({0} << \"#\" AND NOT {0} << \"##\"))"
    # After LaunchConditions (100), in the server's sequence only: the client
    # hands on only what was given.
    actions = [("ArchiveTypeFromStore", f"NOT ARCHIVETYPE AND ({offered('PRAVELSTOREDTYPE')})"),
               ("ArchiveTypeDefault", "NOT ARCHIVETYPE"),
               ("NoteFromStore", "NOT NOTE AND " + a_string.format("PRAVELSTOREDNOTE")),
               ("NoteDefault", "NOT NOTE")]
    custom = [f"    <Custom Action=\"{a}\" Sequence=\"{101 + i}\">{escape(c)}</Custom>"
              for i, (a, c) in enumerate(actions)]
    types_text = ", ".join(rows.types + [rows.dont_compress])
    return "\n".join([
        "<Include>",
        search("PRAVELSTOREDTYPE", settings_key, type_name, win64),
        search("PRAVELSTOREDNOTE", settings_key, note_name, win64),
        *(search(stored_property(rule), settings_key, rule, win64) for rule in rows.rules),
        "  <CustomAction Id=\"ArchiveTypeFromStore\" Property=\"ARCHIVETYPE\" Value=\"[PRAVELSTOREDTYPE]\"/>",
        f"  <CustomAction Id=\"ArchiveTypeDefault\" Property=\"ARCHIVETYPE\" Value={quoteattr(formatted(default_type))}/>",
        "  <CustomAction Id=\"NoteFromStore\" Property=\"NOTE\" Value=\"[PRAVELSTOREDNOTE]\"/>",
        f"  <CustomAction Id=\"NoteDefault\" Property=\"NOTE\" Value={quoteattr(formatted(default_note))}/>",
        "  <InstallExecuteSequence>", *custom, "  </InstallExecuteSequence>",
        "  " + element("Condition", [("Message", f"ARCHIVETYPE \"[ARCHIVETYPE]\" is not an archive type Pravel "
                                                f"offers: it is one of {types_text}.")],
                       "Installed OR NOT ARCHIVETYPE OR " + offered("ARCHIVETYPE")),
        "  " + element("Condition", [("Message", f"NOTE \"[NOTE]\" is neither {' nor '.join(rows.notes)}.")],
                       "Installed OR NOT NOTE OR " + a_note("NOTE")),
        "</Include>",
    ]) + "\n"


def kept_wxi(rows, arch):
    """A component for each send rule, installed when the rule is stored: an
    upgrade removes the older package, and its settings key with it, before
    this one writes its rows; a kept rule is written again as it was found
    (the search's raw form is the registry table's)."""
    settings_key = rows.settings[0]
    lines = ["<Include>"]
    for rule in rows.rules:
        lines += [f"  <Component Id={quoteattr(kept_component(rule))} Guid={quoteattr(kept_guid(arch, rule))}"
                  f" Win64=\"{ARCHES[arch]['Win64']}\">",
                  "    " + element("RegistryValue", [("Root", "HKLM"), ("Key", formatted(settings_key)),
                                                     ("Name", formatted(rule)), ("Type", "string"),
                                                     ("Value", f"[{stored_property(rule)}]"), ("KeyPath", "yes")]),
                  "  </Component>"]
    lines.append("</Include>")
    return "\n".join(lines) + "\n"


def kept_refs_wxi(rows):
    return "\n".join(["<Include>", *(f"  <ComponentRef Id={quoteattr(kept_component(r))}/>" for r in rows.rules),
                      "</Include>"]) + "\n"


def table(package, name):
    """A table of a package as msiinfo exports it: {column: value} per row."""
    out = subprocess.run(["msiinfo", "export", package, name], check=True, capture_output=True, text=True).stdout
    lines = [line.rstrip("\r").split("\t") for line in out.splitlines()]
    return [dict(zip(lines[0], row)) for row in lines[3:]]


def sql_literal(text):
    if "'" in text:
        raise SystemExit(f"make_package: {text!r} cannot stand in a query")
    return f"'{text}'"


def table_edits(package, rows, binaries, version):
    """The queries that write into the built package what wixl leaves out."""
    queries = []
    for name in BINARIES:
        try:
            file_version_, languages = file_version(os.path.join(binaries, name))
        except NotVersioned:
            continue
        # A versioned file is compared by its version, never by a hash.
        queries += [f"UPDATE `File` SET `Version` = {sql_literal(file_version_)}, "
                    f"`Language` = {sql_literal(','.join(str(n) for n in languages) or '0')} "
                    f"WHERE `File` = {sql_literal(name)}",
                    f"DELETE FROM `MsiFileHash` WHERE `File_` = {sql_literal(name)}"]
    # Windows Installer compares three fields only: the detection of older
    # packages takes in those with the same three, so that a rebuild replaces
    # the one installed rather than coming beside it. The attributes are
    # part of the row's key: the row is written anew.
    for row in table(package, "Upgrade"):
        if row["VersionMax"] == version and not int(row["Attributes"]) & VERSION_MAX_INCLUSIVE:
            queries += [f"DELETE FROM `Upgrade` WHERE `ActionProperty` = {sql_literal(row['ActionProperty'])}",
                        "INSERT INTO `Upgrade` (`UpgradeCode`, `VersionMax`, `Attributes`, `ActionProperty`) "
                        f"VALUES ({sql_literal(row['UpgradeCode'])}, {sql_literal(version)}, "
                        f"{int(row['Attributes']) | VERSION_MAX_INCLUSIVE}, {sql_literal(row['ActionProperty'])})"]
    for row in table(package, "Component"):
        if row["Component"] in SHARED_COMPONENTS:
            queries.append(f"UPDATE `Component` SET `Attributes` = {int(row['Attributes']) | SHARED_DLL_REF_COUNT} "
                           f"WHERE `Component` = {sql_literal(row['Component'])}")
    for rule in rows.rules:
        queries.append(f"UPDATE `Component` SET `Condition` = {sql_literal(stored_property(rule))} "
                       f"WHERE `Component` = {sql_literal(kept_component(rule))}")
    secure = [row["Value"] for row in table(package, "Property") if row["Property"] == "SecureCustomProperties"]
    value = ";".join((secure[0].split(";") if secure else []) + list(SECURE_PROPERTIES))
    queries.append(f"UPDATE `Property` SET `Value` = {sql_literal(value)} WHERE `Property` = 'SecureCustomProperties'"
                   if secure else
                   f"INSERT INTO `Property` (`Property`, `Value`) VALUES ('SecureCustomProperties', {sql_literal(value)})")
    return queries


class Signer:
    """osslsigncode with the certificate; the password read from the
    environment once, kept out of every child's environment and command line."""

    def __init__(self, pfx, timestamp):
        password = os.environ.pop(PASSWORD_VARIABLE, None)
        if password is None:
            raise SystemExit(f"make_package: --sign needs the certificate's password in {PASSWORD_VARIABLE}")
        self.password = password.encode()
        self.pfx = os.path.abspath(pfx)
        self.timestamp = timestamp

    def sign(self, path):
        signed = path + ".signed"
        command = ["osslsigncode", "sign", "-pkcs12", self.pfx, "-readpass", "-", "-h", "sha256",
                   "-n", SIGNED_DESCRIPTION, "-in", path, "-out", signed]
        if self.timestamp:
            command += ["-ts", self.timestamp]
        result = subprocess.run(command, input=self.password, capture_output=True)
        if result.returncode != 0:
            sys.stderr.write(result.stdout.decode(errors="replace") + result.stderr.decode(errors="replace"))
            raise SystemExit(f"make_package: osslsigncode could not sign {os.path.basename(path)}")
        os.replace(signed, path)


def write(path, text):
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0], fromfile_prefix_chars="@")
    parser.add_argument("--arch", choices=sorted(ARCHES), required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--bin", required=True, help="the folder of the three binaries")
    parser.add_argument("--rows", required=True, help="the output of registration_rows")
    parser.add_argument("--icon", required=True)
    parser.add_argument("--out", required=True)
    parser.add_argument("--sign", metavar="PFX", help="sign the binaries and the package with this certificate")
    parser.add_argument("--timestamp", metavar="URL", help="the RFC 3161 time-stamp server of the signatures")
    args = parser.parse_args()
    if args.timestamp and not args.sign:
        parser.error("--timestamp goes with --sign")

    signer = Signer(args.sign, args.timestamp) if args.sign else None
    rows = Rows(args.rows)
    arch = ARCHES[args.arch]
    with tempfile.TemporaryDirectory() as work:
        write(os.path.join(work, "registration.wxi"), registration_wxi(rows, with_settings_key=True))
        # For a 64-bit caller the system's type library registration enters
        # the interfaces in the 32-bit view as well; the 64-bit package does
        # the same. (A 32-bit package cannot write the 64-bit view.)
        write(os.path.join(work, "interfaces32.wxi"), registration_wxi(rows, is_interface_row))
        write(os.path.join(work, "settings.wxi"), settings_wxi(rows, arch["Win64"]))
        write(os.path.join(work, "kept.wxi"), kept_wxi(rows, args.arch))
        write(os.path.join(work, "kept_refs.wxi"), kept_refs_wxi(rows))
        # wixl finds files by names relative to its include folders only. A
        # signed binary is a copy: the build's stay as they are.
        for name in BINARIES:
            source, target = os.path.abspath(os.path.join(args.bin, name)), os.path.join(work, name)
            if signer:
                shutil.copyfile(source, target)
                signer.sign(target)
            else:
                os.symlink(source, target)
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
        edits = [a for q in table_edits(partial, rows, work, args.version) for a in ("-q", q)]
        result = subprocess.run(["msibuild", partial, *edits], capture_output=True, text=True)
        if result.returncode != 0:
            sys.stderr.write(result.stdout + result.stderr)
            raise SystemExit(f"make_package: msibuild failed with exit code {result.returncode}")
        if signer:
            signer.sign(partial)
        shutil.move(partial, args.out)


if __name__ == "__main__":
    main()
