#!/usr/bin/env python3
"""make_package.py on rows of every kind registration_rows prints, the
package's tables read back with msiinfo: paths of the copy registration ran
from become the installed file's and folder's (whatever their letter case),
the settings the package's properties, text that Windows Installer would
take for a property or a number stays literal, an empty key is made and
removed with the package, the settings key goes at removal with every value
in it, the engine's types and the settings' values become the checks (of
given values) and the defaults, and each rule a component of its own that
writes the stored rule again when there is one.

check_rows_to_table.py MAKE_PACKAGE BIN_DIR ICON WORK_DIR
"""
import os
import subprocess
import sys

ROWS = "\n".join([
    "module\tC:\\T\\Pravel rows\\OstrelAddIn.dll\tC:\\T\\PRAV~1\\OSTR~1.DLL",
    "type\tZIP",
    "type\tTGZ",
    "settings\tSOFTWARE\\V\\Settings\t\tnote\tDon't compress\tyes\tno",
    "rule\tminsaving",
    "rule\tnever",
    "row\tHKCR\tCLSID\\{A}\\InprocServer32\t\tREG_SZ\tC:\\T\\PRAV~1\\OSTR~1.DLL",
    "row\tHKCR\tCLSID\\{A}\\InprocServer32\tThreadingModel\tREG_SZ\tApartment",
    "row\tHKCR\tCLSID\\{A}\\ToolboxBitmap32\t\tREG_SZ\tc:\\t\\pravel rows\\ostreladdin.dll,2",
    "row\tHKCR\tCLSID\\{A}\\Control\t\tREG_SZ\t",
    "row\tHKCR\tTypelib\\{L}\\1.0\\HELPDIR\t\tREG_SZ\tC:\\T\\Pravel rows\\",
    "row\tHKCR\tV\\[Brackets]\t\tREG_SZ\t[NOT_A_PROPERTY]",
    "row\tHKCR\tV\\Hash\t\tREG_SZ\t#1",
    "key\tHKCR\tV\\Empty",
    "row\tHKLM\tSoftware\\V\\Settings\t\tREG_SZ\tZIP",
    "row\tHKLM\tSoftware\\V\\Settings\tnote\tREG_SZ\tyes",
    "row\tHKLM\tSoftware\\V\\AddIn\tLoadBehavior\tREG_DWORD\t3",
]) + "\n"

# (root, key, name, value) of the Registry table; root 0 is HKCR, 2 HKLM.
EXPECTED_REGISTRY = {
    ("0", "CLSID\\{A}\\InprocServer32", "", "[!OstrelAddIn.dll]"),
    ("0", "CLSID\\{A}\\InprocServer32", "ThreadingModel", "Apartment"),
    ("0", "CLSID\\{A}\\ToolboxBitmap32", "", "[#OstrelAddIn.dll],2"),
    ("0", "CLSID\\{A}\\Control", "", ""),
    ("0", "Typelib\\{L}\\1.0\\HELPDIR", "", "[INSTALLDIR]"),
    ("0", "V\\[\\[]Brackets[\\]]", "", "[\\[]NOT_A_PROPERTY[\\]]"),
    ("0", "V\\Hash", "", "##1"),
    ("0", "V\\Empty", "*", ""),
    ("2", "Software\\V\\Settings", "", "[ARCHIVETYPE]"),
    ("2", "Software\\V\\Settings", "note", "[NOTE]"),
    ("2", "Software\\V\\AddIn", "LoadBehavior", "#3"),
    ("2", "SOFTWARE\\V\\Settings", "-", ""),
    ("2", "SOFTWARE\\V\\Settings", "minsaving", "[PRAVELSTOREDMINSAVING]"),
    ("2", "SOFTWARE\\V\\Settings", "never", "[PRAVELSTOREDNEVER]"),
}
EXPECTED_CONDITIONS = {
    'Installed OR NOT ARCHIVETYPE OR ARCHIVETYPE ~= "ZIP" OR ARCHIVETYPE ~= "TGZ" OR ARCHIVETYPE = "Don\'t compress"',
    'Installed OR NOT NOTE OR NOTE = "yes" OR NOTE = "no"',
}
# (component, condition, its registry value's key and name)
EXPECTED_KEPT = {("Keptminsaving", "PRAVELSTOREDMINSAVING"), ("Keptnever", "PRAVELSTOREDNEVER")}
# (property, key, name) of the searches of the stored values
EXPECTED_SEARCHES = {("PRAVELSTOREDTYPE", ""), ("PRAVELSTOREDNOTE", "note"), ("PRAVELSTOREDMINSAVING", "minsaving"),
                     ("PRAVELSTOREDNEVER", "never")}
EXPECTED_DEFAULTS = {("ArchiveTypeDefault", "ARCHIVETYPE", "ZIP"), ("NoteDefault", "NOTE", "yes")}


def table(package, name):
    out = subprocess.run(["msiinfo", "export", package, name], check=True, capture_output=True,
                         text=True).stdout
    # A header of three lines: the column names, their types, the table's name and keys.
    return [line.rstrip("\r").split("\t") for line in out.splitlines()[3:]]


def main():
    make_package, bin_dir, icon, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    rows = os.path.join(work, "rows.txt")
    with open(rows, "w", encoding="cp1252", newline="\r\n") as f:
        f.write(ROWS)
    package = os.path.join(work, "rows.msi")
    subprocess.run([sys.executable, make_package, "--arch", "x86", "--version", "1.0.0", "--bin", bin_dir,
                    "--rows", rows, "--icon", icon, "--out", package], check=True)
    problems = []
    registry = {(r[1], r[2], r[3], r[4]) for r in table(package, "Registry")}
    if registry != EXPECTED_REGISTRY:
        problems.append(f"Registry rows not expected: {sorted(registry - EXPECTED_REGISTRY)}; "
                        f"missing: {sorted(EXPECTED_REGISTRY - registry)}")
    conditions = {r[0] for r in table(package, "LaunchCondition")}
    if not EXPECTED_CONDITIONS <= conditions:
        problems.append(f"the launch conditions are {sorted(conditions)}")
    actions = {(r[0], r[2], r[3]) for r in table(package, "CustomAction")}
    if not EXPECTED_DEFAULTS <= actions:
        problems.append(f"the custom actions are {sorted(actions)}")
    kept = {(r[0], r[4]) for r in table(package, "Component") if r[0].startswith("Kept")}
    if kept != EXPECTED_KEPT:
        problems.append(f"the kept rules' components are {sorted(kept)}")
    locators = {r[0]: r[3] for r in table(package, "RegLocator")}
    searches = {(r[0], locators.get(r[1])) for r in table(package, "AppSearch")}
    if searches != EXPECTED_SEARCHES:
        problems.append(f"the searches are {sorted(searches)}")
    for problem in problems:
        print(problem)
    if not problems:
        print(f"{len(registry)} registry rows, the checks and the defaults as expected")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
