#!/usr/bin/env python3
"""The Group Policy templates against the add-in's reader: Pravel.admx and
Pravel.adml parse as XML, and the ADMX writes exactly the values the add-in
reads in its policy key (the "policy" rows registration_rows prints from the
reader's table), each once, under Computer and User Configuration; the
archive types are the engine's and "Don't compress", the note's two states
its two texts, the numbers are stored as text, and every text and
presentation the ADMX names is in the ADML.
    check_policy_templates.py Pravel.admx Pravel.adml registration_rows.txt"""
import re
import sys
import xml.etree.ElementTree as ET

NS = "{http://schemas.microsoft.com/GroupPolicy/2006/07/PolicyDefinitions}"

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)


def read_rows(path):
    rows = {"type": [], "settings": None, "policy": []}
    with open(path, encoding="cp1252") as f:
        for line in f.read().splitlines():
            kind, *fields = line.split("\t")
            if kind == "type":
                rows["type"].append(fields[0])
            elif kind == "settings":
                rows["settings"] = fields
            elif kind == "policy":
                rows["policy"].append(fields)
    return rows


def main(admx_path, adml_path, rows_path):
    admx = ET.parse(admx_path).getroot()
    adml = ET.parse(adml_path).getroot()
    rows = read_rows(rows_path)
    check(rows["policy"], f"{rows_path} names no policy values")
    policy_keys = {key for key, _ in rows["policy"]}
    check(len(policy_keys) == 1, f"one policy key, not {policy_keys}")
    wanted = [name for _, name in rows["policy"]]

    written = []
    by_name = {}
    for policy in admx.iter(NS + "policy"):
        name = policy.get("name")
        by_name[name] = policy
        check(policy.get("class") == "Both", f"{name}: class {policy.get('class')!r}, not Both")
        check(policy.get("key") in policy_keys, f"{name}: key {policy.get('key')!r} is not {policy_keys}")
        if policy.get("valueName") is not None:
            written.append(policy.get("valueName"))
        for element in policy.iter():
            if element is not policy and element.get("valueName") is not None:
                check(element.get("key") is None, f"{name}: an element of another key")
                written.append(element.get("valueName"))
    check(sorted(written) == sorted(wanted), f"the ADMX writes {sorted(written)}, the reader reads {sorted(wanted)}")
    check(len(written) == len(set(written)), f"a value written twice: {written}")

    settings = rows["settings"]
    check(settings is not None, f"{rows_path} has no settings row")
    if settings and "ArchiveType" in by_name:
        items = [s.text for s in by_name["ArchiveType"].iter(NS + "string")]
        check(items == rows["type"] + [settings[3]], f"archive types {items}, the engine's {rows['type']}")
        enum = by_name["ArchiveType"].find(f"{NS}elements/{NS}enum")
        check(enum is not None and enum.get("valueName") == settings[1], "the archive type is not the default value")
    if settings and "Note" in by_name:
        note = by_name["Note"]
        check(note.get("valueName") == settings[2], f"the note is {note.get('valueName')!r}")
        on = note.find(f"{NS}enabledValue/{NS}string")
        off = note.find(f"{NS}disabledValue/{NS}string")
        check(on is not None and off is not None and [on.text, off.text] == settings[4:6],
              "the note's states are not its texts")
    for decimal in admx.iter(NS + "decimal"):
        check(decimal.get("storeAsText") == "true", f"{decimal.get('id')}: a number not stored as text")

    strings = {s.get("id") for s in adml.iter(NS + "string")}
    presentations = {p.get("id"): p for p in adml.iter(NS + "presentation")}
    for element in admx.iter():
        for attribute in element.attrib.values():
            for kind, ref in re.findall(r"\$\((string|presentation)\.([^)]*)\)", attribute):
                known = strings if kind == "string" else presentations
                check(ref in known, f"the ADML has no {kind} {ref}")
    ids = {e.get("id") for p in by_name.values() for e in p.iter() if e.get("id")}
    for presentation in presentations.values():
        for part in presentation:
            check(part.get("refId") in ids, f"presentation {presentation.get('id')}: no element {part.get('refId')}")

    for failure in failures:
        print("check_policy_templates:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
