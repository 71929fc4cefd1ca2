#!/usr/bin/env python3
"""The package installed, used, upgraded and removed for real by Wine's
msiexec, each scenario in a fresh Wine prefix of its own.

package_test.py --build BUILD --package MSI --prefix win32|win64 --work DIR SCENARIO

  lifecycle  install silently; the three files are where they belong; the
             registry holds what regsvr32 of the same DLL at the same path
             writes (the same keys, values and types) and the Add or Remove
             Programs entry; the Outlook stand-in loads the add-in from the
             registry and a send gives the archive; removal leaves no file,
             folder or key of the package
  upgrade    version N installed, the settings changed to TGZ and "no",
             version N+1 installed over it: one entry in Add or Remove
             Programs, the new binaries, the settings kept; N again refused
  settings   ARCHIVETYPE and NOTE given at install time; values the engine
             does not offer refused before anything is installed
  rebuild    a rebuild of the same version installed over the one
             installed, and back, once for each row of stored settings: each
             install succeeds and leaves one product; stored settings are
             kept as they are or defaulted where the add-in cannot use them,
             given ones win; the rules are kept
"""
import argparse
import os
import shutil
import struct
import subprocess
import sys

from wine_prefix import Prefix, PrivateDisplay, registry_changes

SETTINGS_KEY = r"\tolvane\pravel\2.0\gizmoras\outlook add-in"
SETTINGS_KEY_WINDOWS = r"HKLM\SOFTWARE\Tolvane\Pravel\2.0\Gizmoras\Outlook Add-In"
ADDIN_KEY = r"\microsoft\office\outlook\addins\pvoutlook.pravel"
ADDIN_PROGID = r"HKLM\software\classes\pvoutlook.pravel\clsid"
# What the sends count, per user, and each user's own settings.
STATISTICS_KEY = r"HKCU\software\tolvane\pravel\2.0\statistics"
USER_SETTINGS_KEY = "HKCU\\software" + SETTINGS_KEY
# The two options pages' controls, registered alike.
PAGE_PROGIDS = (r"HKLM\software\classes\pvoutlook.toolsoptionspage\clsid",
                r"HKLM\software\classes\pvoutlook.rulespage\clsid")
# A 32-bit package in a 64-bit prefix is listed in the 32-bit view.
UNINSTALL_KEYS = tuple(root + "\\" for root in (r"HKLM\software\microsoft\windows\currentversion\uninstall",
                                                 r"HKLM\software\wow6432node\microsoft\windows\currentversion\uninstall"))
INSTALLER_PRODUCTS = "HKLM\\software\\classes\\installer\\products\\"
INTERFACE = "\\software\\classes\\interface\\"
WOW64_INTERFACE = "\\software\\classes\\wow6432node\\interface\\"
NEWER_INSTALLED = "A newer version of Pravel is already installed."
PUBLISHER = "Tolvane Research Labs"
ABOUT_ADDRESS = "http://www.example.com/pravel/"

# The system's counts of shared files, in the package's registry view.
SHARED_DLLS = r"\microsoft\windows\currentversion\shareddlls"
# Windows Installer's own records of what it installed (the shared counts are
# checked by themselves), and what Wine changes by itself at every start:
# none is a row of the package.
BOOKKEEPING = (r"HKLM\software\classes\installer", r"HKLM\software\microsoft\windows\currentversion\installer",
               r"HKLM\system\currentcontrolset\control\class", r"HKLM\software" + SHARED_DLLS,
               r"HKLM\software\wow6432node" + SHARED_DLLS)
# Every rule the "Pravel Rules" page writes into the settings key, as it writes them.
RULES = (("minsaving", "25"), ("minsize", "64"), ("never", "jpg,pdf"), ("neverto", "ann@example.com,.example.org"))
# Windows Installer's cache folder, which outlives the packages it held.
INSTALLER_FOLDER = "windows/installer"


def step(text):
    print(f"-- {text}", flush=True)


def check(condition, message):
    if not condition:
        raise AssertionError(message)


def reg_string(text):
    """Text as a string of a .reg file."""
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def layout(package_arch, prefix_arch):
    """Where the package's files land: its folder and the system directory
    (which holds the regsvr32 of the same bitness)."""
    if package_arch == "x86" and prefix_arch == "win64":
        return r"C:\Program Files (x86)\Pravel", r"C:\windows\syswow64"
    return r"C:\Program Files\Pravel", r"C:\windows\system32"


def package_arch(path):
    return "x64" if os.path.basename(path).endswith("-x64.msi") else "x86"


def without(keys, prefixes):
    return {k: v for k, v in keys.items() if not any(k == p or k.startswith(p + "\\") for p in prefixes)}


def show(changes):
    return "\n".join(f"  {k}: {v}" for k, v in sorted(changes.items())) or "  (none)"


class Scenario:
    def __init__(self, args, display):
        self.args = args
        self.package = os.path.abspath(args.package)
        self.arch = package_arch(self.package)
        self.prefix = Prefix(os.path.join(args.work, "wine"), args.prefix, display)
        self.install_dir, self.system_dir = layout(self.arch, args.prefix)
        self.files = {self.install_dir + r"\OstrelAddIn.dll": "OstrelAddIn.dll",
                      self.system_dir + r"\OstrelAPI.dll": "OstrelAPI.dll",
                      self.system_dir + r"\OstrelDLLStub.exe": "OstrelDLLStub.exe"}
        self.logs = os.path.join(args.work, "logs")
        # Where the package's machine keys and classes land: for a 32-bit
        # package in a 64-bit prefix, the 32-bit view.
        wow64 = self.arch == "x86" and args.prefix == "win64"
        self.software = r"HKLM\software" + (r"\wow6432node" if wow64 else "")
        self.classes = r"HKLM\software\classes" + (r"\wow6432node" if wow64 else "")
        # reg.exe's view of the package's keys.
        self.view = "32" if self.arch == "x86" else "64"

    def start(self):
        step(f"a fresh {self.args.prefix} prefix")
        self.prefix.create()
        os.makedirs(self.logs, exist_ok=True)

    def msiexec(self, action, package, *properties, expect=0, name):
        step(f"msiexec {action} {os.path.basename(package)} /qn {' '.join(properties)}")
        code, log = self.prefix.msiexec(action, self.prefix.windows_path(package), "/qn", *properties,
                                        log=os.path.join(self.logs, name + ".log"))
        check(code == expect, f"msiexec {action} ended with {code}, expected {expect}; the log's end:\n{log[-3000:]}")
        return log

    def refused(self, package, *properties):
        """msiexec /i with its basic user interface, as a person starts it, the
        message boxes answered: its Windows Installer result and the boxes' texts."""
        step(f"msiexec /i {os.path.basename(package)} /qb {' '.join(properties)}")
        out = self.prefix.wine(self.prefix.windows_path(self.args.answer_boxes), "msiexec", "/i",
                               self.prefix.windows_path(package), "/qb", *properties).stdout
        self.prefix.wait()
        lines = [line.split("\t") for line in out.decode("cp1252", errors="replace").replace("\r", "").splitlines()]
        texts = [line[2] for line in lines if line[0] == "box"]
        codes = [int(line[1]) for line in lines if line[0] == "exit"]
        check(len(codes) == 1, f"answer_boxes printed {lines}")
        print("\n".join(f"  the box reads: {text}" for text in texts))
        return codes[0], texts

    def installed_bytes(self, windows_path):
        with open(self.prefix.unix_path(windows_path), "rb") as f:
            return f.read()

    def check_files(self, bin_dir):
        for path, name in self.files.items():
            check(os.path.isfile(self.prefix.unix_path(path)), f"{path} is not installed")
            with open(os.path.join(bin_dir, name), "rb") as f:
                check(self.installed_bytes(path) == f.read(), f"{path} is not the build's {name}")

    def settings(self, registry=None):
        values = (registry or self.prefix.registry()).get(self.software + SETTINGS_KEY, {})
        return values.get("", (None, None))[1], values.get("note", (None, None))[1]

    def store(self, values, anew=False, root="HKEY_LOCAL_MACHINE"):
        """Writes values into the settings key, the machine's as earlier
        versions' options pages did (or, with root HKEY_CURRENT_USER, the
        user's own as the pages do now), with one start of reg.exe; anew: the
        key deleted first. A value is a string or ("REG_DWORD", n)."""
        key = root + SETTINGS_KEY_WINDOWS[4:]
        lines = ["REGEDIT4", ""] + ([f"[-{key}]", ""] if anew else [])
        if values:
            lines.append(f"[{key}]")
        for name, value in values.items():
            data = f"dword:{value[1]:08x}" if isinstance(value, tuple) else reg_string(value)
            lines.append(("@" if not name else reg_string(name)) + "=" + data)
        path = os.path.join(self.args.work, "settings.reg")
        with open(path, "w", encoding="cp1252", newline="\r\n") as f:
            f.write("\n".join(lines) + "\n")
        self.prefix.wine("reg", "import", self.prefix.windows_path(path), "/reg:" + self.view)

    def write_rules(self):
        self.store(dict(RULES))

    def rules(self, registry=None):
        values = (registry or self.prefix.registry()).get(self.software + SETTINGS_KEY, {})
        return tuple((name, values.get(name, (None, None))[1]) for name, _ in RULES)

    def arp_entries(self):
        """Add or Remove Programs' list, as Wine's uninstaller shows it: the Pravel lines."""
        out = self.prefix.wine("uninstaller", "--list").stdout.decode(errors="replace")
        return [line for line in out.splitlines() if line.rstrip("\r").endswith("|Pravel")]


def lifecycle(s):
    s.start()
    before, files_before = s.prefix.registry(), s.prefix.files()

    s.msiexec("/i", s.package, name="install")
    installed, files_installed = s.prefix.registry(), s.prefix.files()
    step("the files are where they belong, and no others")
    s.check_files(s.args.bin)
    relative = lambda path: path[3:].replace("\\", "/").lower()
    wanted = {relative(p) for p in s.files} | {relative(s.install_dir)}
    new_files = {f for f in files_installed - files_before if f.split("/")[:2] != INSTALLER_FOLDER.split("/")}
    check(new_files == wanted, f"the install added {sorted(new_files)}, expected {sorted(wanted)}")
    added, removed = registry_changes(before, installed)
    check(not without(removed, BOOKKEEPING), f"the install removed:\n{show(without(removed, BOOKKEEPING))}")

    step("Add or Remove Programs lists it")
    entries = [k for k, v in added.items() if k.startswith(UNINSTALL_KEYS) and
               v.get("displayname", (0, ""))[1] == "Pravel"]
    check(len(entries) == 1, f"{len(entries)} uninstall entries of Pravel")
    entry = installed[entries[0]]
    # No "Change": there is nothing to change. The folder is there for inventory tools.
    for name, wanted in (("publisher", PUBLISHER), ("displayversion", s.args.version),
                         ("urlinfoabout", ABOUT_ADDRESS), ("nomodify", 1), ("installlocation", s.install_dir + "\\")):
        check(entry.get(name, (0, None))[1] == wanted, f"{name} is {entry.get(name)}, expected {wanted!r}")
    # Add or Remove Programs takes the icon from the installer's product record.
    icons = [v["producticon"][1] for k, v in installed.items()
             if k.startswith(INSTALLER_PRODUCTS) and
             v.get("productname", (0, ""))[1] == "Pravel" and "producticon" in v]
    check(len(icons) == 1 and icons[0].lower().endswith(".ico") and os.path.isfile(s.prefix.unix_path(icons[0])),
          f"the product's icon: {icons}")
    check(len(s.arp_entries()) == 1, "Add or Remove Programs does not list Pravel once")
    package_rows = without(added, BOOKKEEPING + (entries[0],))

    step(f"the add-in, its class and the settings in {s.software}")
    check(installed.get(s.software + ADDIN_KEY, {}).get("loadbehavior") == ("REG_DWORD", 3),
          f"no LoadBehavior 3 in {s.software + ADDIN_KEY}")
    clsid = installed.get(ADDIN_PROGID, {}).get("", (0, ""))[1].lower()
    server = installed.get(s.classes + "\\clsid\\" + clsid + "\\inprocserver32", {}).get("", (0, ""))[1]
    # The path's short form, which regsvr32's is compared with below.
    check(server.lower().endswith(".dll"), f"the class {clsid} is served by {server!r}")
    check(s.settings(installed) == ("ZIP", "yes"), f"the settings are {s.settings(installed)}")
    for progid in PAGE_PROGIDS:
        page = installed.get(progid, {}).get("", (0, ""))[1].lower()
        page_key = s.classes + "\\clsid\\" + page
        check(page and installed.get(page_key + "\\inprocserver32", {}).get("", (0, ""))[1] == server and
              page_key + "\\control" in installed and
              installed.get(page_key + "\\miscstatus\\1", {}).get("", (0, ""))[1] == "205201",
              f"the page control {progid} is not registered as a control of {server!r}")

    step("the system directory's files counted as shared, once each")
    counts = installed.get(s.software + SHARED_DLLS, {})
    wanted = {path.lower(): ("REG_DWORD", 1) for path, name in s.files.items() if path.startswith(s.system_dir)}
    check({k: v for k, v in counts.items() if k in wanted} == wanted, f"the shared counts are {counts}")

    step("the stand-in loads the add-in from the registry and sends")
    received = os.path.join(s.args.work, "received")
    shutil.rmtree(received, ignore_errors=True)
    standin = s.prefix.wine(s.prefix.windows_path(os.path.join(s.args.bin, "OutlookStandIn.exe")),
                            "--received", s.prefix.windows_path(received), s.prefix.windows_path(s.args.samples))
    print(standin.stdout.decode("utf-8", errors="replace").replace("\r", ""), end="")
    check_received(received, s.args.samples)

    step("every rule in the machine's settings, and a user's own choice")
    s.write_rules()
    users_own = {"": "TGZ", "minsize": "100"}
    s.store(users_own, root="HKEY_CURRENT_USER")
    s.msiexec("/x", s.package, name="remove")
    step("nothing of the package is left, the machine's settings key neither; the user's own stays")
    removed_registry, files_removed = s.prefix.registry(), s.prefix.files()
    check(s.software + SETTINGS_KEY not in removed_registry, "the settings key is left")
    user_values = removed_registry.get(USER_SETTINGS_KEY, {})
    check({name: value[1] for name, value in user_values.items()} == users_own,
          f"the user's own settings are {user_values}")
    left_counts = set(removed_registry.get(s.software + SHARED_DLLS, {})) & set(wanted)
    check(not left_counts, f"shared counts are left: {left_counts}")
    added, removed = registry_changes(before, removed_registry)
    left = without(added, BOOKKEEPING + (STATISTICS_KEY, USER_SETTINGS_KEY))
    # The send's statistics and the user's own settings are the user's, not
    # the package's; the keys above them hold nothing else.
    left = {k: v for k, v in left.items()
            if not (any(user.startswith(k + "\\") for user in (STATISTICS_KEY, USER_SETTINGS_KEY)) and not v)}
    check(not left, f"left in the registry after removal:\n{show(left)}")
    check(not any(progid in removed_registry for progid in PAGE_PROGIDS), "a page control is still registered")
    check(not without(removed, BOOKKEEPING), f"the removal also took:\n{show(without(removed, BOOKKEEPING))}")
    # The send's work folders below the user's temporary folder are the add-in's, not the package's.
    left_files = {f for f in files_removed - files_before - {INSTALLER_FOLDER}
                  if not (f.startswith("users/") and f.split("/")[2:3] == ["temp"])}
    check(not left_files, f"left on drive C: after removal: {sorted(left_files)}")
    check(not files_before - files_removed, f"the removal also took {sorted(files_before - files_removed)}")
    check(not s.arp_entries(), "Add or Remove Programs still lists Pravel")

    step("regsvr32 of the same DLL at the same path writes the same rows")
    for path, name in s.files.items():
        os.makedirs(os.path.dirname(s.prefix.unix_path(path)), exist_ok=True)
        shutil.copyfile(os.path.join(s.args.bin, name), s.prefix.unix_path(path))
    addin = s.install_dir + r"\OstrelAddIn.dll"
    s.prefix.wine(s.system_dir + r"\regsvr32.exe", "/s", addin)
    added, removed = registry_changes(removed_registry, s.prefix.registry())
    regsvr32_rows = without(added, BOOKKEEPING)
    check(not without(removed, BOOKKEEPING), f"regsvr32 removed:\n{show(without(removed, BOOKKEEPING))}")
    check(regsvr32_rows, "regsvr32 wrote nothing")
    if s.arch == "x86" and s.args.prefix == "win64":
        # For a 32-bit caller on 64-bit Windows the system's type library
        # registration also enters the interfaces in the 64-bit view, which a
        # 32-bit package cannot write. Only a 64-bit process marshalling them
        # reads those; 32-bit Outlook reads the 32-bit view.
        mirrored = {k.replace(WOW64_INTERFACE, INTERFACE): v for k, v in package_rows.items() if WOW64_INTERFACE in k}
        check(mirrored, "the package wrote no interface rows")
        package_rows = dict(package_rows, **mirrored)
        print(f"regsvr32 also writes the {len(mirrored)} interface keys in the 64-bit view")
    only_package = {k: v for k, v in package_rows.items() if regsvr32_rows.get(k) != v}
    only_regsvr32 = {k: v for k, v in regsvr32_rows.items() if package_rows.get(k) != v}
    check(not only_package and not only_regsvr32,
          f"the package wrote, unlike regsvr32:\n{show(only_package)}\nregsvr32 wrote:\n{show(only_regsvr32)}")
    print(f"the package and regsvr32 write the same {sum(len(v) for v in regsvr32_rows.values())} values "
          f"in {len(regsvr32_rows)} keys")


def check_received(received, samples):
    with open(os.path.join(received, "attachments.txt"), encoding="utf-8") as f:
        rows = [line.split("\t") for line in f.read().splitlines()]
    archives = [r for r in rows if r[1] == "Compressed Attachments"]
    check(len(archives) == 1 and archives[0][2] == "attachment.ZIP", f"received {rows}")
    archive = os.path.join(received, archives[0][0], archives[0][2])
    env = dict(os.environ, LC_ALL="C.UTF-8")
    subprocess.run(["unzip", "-tq", archive], check=True, env=env, capture_output=True)
    listing = subprocess.run(["bsdtar", "-tf", archive], check=True, env=env, capture_output=True).stdout
    # The stand-in attaches the folder's files; a folder in it is not one.
    wanted = sorted(os.fsencode(n) for n in os.listdir(samples) if os.path.isfile(os.path.join(samples, n)))
    check(sorted(listing.splitlines()) == wanted, f"the archive holds {listing.splitlines()}, expected {wanted}")
    print(f"received attachment.ZIP with the {len(wanted)} samples (unzip -t, bsdtar)")


def next_version(version):
    parts = [int(p) for p in version.split(".")]
    # Windows Installer compares the first three fields only.
    parts[2] += 1
    return ".".join(str(p) for p in parts)


def stamp(source, target, old, new):
    """A copy of a binary carrying version `new` in its version resource."""
    with open(source, "rb") as f:
        data = bytearray(f.read())
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    check(fixed > 0, f"{source} has no version resource")
    numbers = [int(p) for p in (new.split(".") + ["0"] * 4)[:4]]
    ms, ls = numbers[0] << 16 | numbers[1], numbers[2] << 16 | numbers[3]
    struct.pack_into("<IIII", data, fixed + 8, ms, ls, ms, ls)
    old_text, new_text = old.encode("utf-16-le"), new.encode("utf-16-le")
    check(len(old_text) == len(new_text) and old_text in data, f"cannot stamp {new} over {old} in {source}")
    with open(target, "wb") as f:
        f.write(bytes(data).replace(old_text, new_text))


def upgrade(s):
    new = next_version(s.args.version)
    step(f"version {new}: the build's binaries carrying it, and its package")
    new_bin = os.path.join(s.args.work, "bin-" + new)
    os.makedirs(new_bin, exist_ok=True)
    for name in ("OstrelAddIn.dll", "OstrelAPI.dll", "OstrelDLLStub.exe"):
        stamp(os.path.join(s.args.bin, name), os.path.join(new_bin, name), s.args.version, new)
    new_package = os.path.join(s.args.work, f"Pravel-{new}-{s.arch}.msi")
    subprocess.run([sys.executable, s.args.make_package, "--arch", s.arch, "--version", new, "--bin", new_bin,
                    "--rows", s.args.rows, "--icon", s.args.icon, "--out", new_package], check=True)

    s.start()
    s.msiexec("/i", s.package, name="install-old")
    check(s.settings() == ("ZIP", "yes"), f"a first install gives the settings {s.settings()}")
    step("the settings changed to TGZ and no, as on the options page, and every rule written")
    s.prefix.wine("reg", "add", SETTINGS_KEY_WINDOWS, "/ve", "/d", "TGZ", "/f")
    s.prefix.wine("reg", "add", SETTINGS_KEY_WINDOWS, "/v", "note", "/d", "no", "/f")
    s.write_rules()

    s.msiexec("/i", new_package, name="install-new")
    step("one entry, the new binaries, the settings and the rules kept")
    entries = s.arp_entries()
    check(len(entries) == 1, f"Add or Remove Programs lists {entries}")
    versions = [v.get("displayversion", (0, None))[1] for k, v in s.prefix.registry().items()
                if k.startswith(UNINSTALL_KEYS) and v.get("displayname", (0, ""))[1] == "Pravel"]
    check(versions == [new], f"the uninstall entries carry the versions {versions}")
    s.check_files(new_bin)
    check(s.settings() == ("TGZ", "no"), f"after the upgrade the settings are {s.settings()}")
    check(s.rules() == RULES, f"after the upgrade the rules are {s.rules()}")

    s.msiexec("/i", s.package, expect=1603, name="install-old-again")
    code, texts = s.refused(s.package)
    step("the older version refused")
    check(code == 1603 and texts == [NEWER_INSTALLED], f"msiexec ended with {code} after the boxes {texts}")
    check(len(s.arp_entries()) == 1, "the refused install changed Add or Remove Programs")
    s.check_files(new_bin)
    check(s.settings() == ("TGZ", "no"), f"after the refused install the settings are {s.settings()}")


def settings(s):
    s.start()
    before, files_before = s.prefix.registry(), s.prefix.files()

    def nothing_installed():
        added, removed = registry_changes(before, s.prefix.registry())
        check(not without(added, BOOKKEEPING) and not without(removed, BOOKKEEPING),
              f"the refused install changed the registry:\n{show(without(added, BOOKKEEPING))}")
        check(s.prefix.files() - files_before <= {INSTALLER_FOLDER}, "the refused install left files")

    s.msiexec("/i", s.package, "ARCHIVETYPE=RAR", expect=1603, name="refused-silently")
    nothing_installed()
    types = "ZIP, TAR, TGZ, Don't compress"
    for properties, message in ((["ARCHIVETYPE=RAR"], f'ARCHIVETYPE "RAR" is not an archive type Pravel offers: '
                                                      f"it is one of {types}."),
                                (["NOTE=maybe"], 'NOTE "maybe" is neither yes nor no.')):
        code, texts = s.refused(s.package, *properties)
        step("refused, with its message, and nothing installed")
        check(code == 1603 and texts == [message], f"msiexec ended with {code} after the boxes {texts}")
        nothing_installed()

    s.msiexec("/i", s.package, "ARCHIVETYPE=TGZ", "NOTE=no", name="install-tgz")
    check(s.settings() == ("TGZ", "no"), f"the settings are {s.settings()}")
    s.check_files(s.args.bin)


# What is stored before a same-version rebuild is installed over the package,
# what is given on the command line, and the settings after it. None: no such
# value; ("REG_DWORD", n): a value that is no string.
REBUILD_CASES = [
    ("a type and a note in other letters", "zip", "Yes", [], ("zip", "Yes")),
    ("the defaults in other letters", "ZIP", "no", [], ("ZIP", "no")),
    ("a type the engine no longer offers", "ARJ", "yes", [], ("ZIP", "yes")),
    ("no settings at all", None, None, [], ("ZIP", "yes")),
    ("compression off, a note that is no string", "Don't compress", ("REG_DWORD", 1), [], ("Don't compress", "yes")),
    ("a type the add-in refuses in these letters", "don't compress", "no", [], ("ZIP", "no")),
    ("values given, a type in other letters", "TGZ", "yes", ["ARCHIVETYPE=tar", "NOTE=no"], ("tar", "no")),
]


def product_code(package):
    out = subprocess.run(["msiinfo", "export", package, "Property"], check=True, capture_output=True,
                         text=True).stdout
    return dict(line.rstrip("\r").split("\t", 1) for line in out.splitlines() if "\t" in line)["ProductCode"]


def rebuild(s):
    step("a rebuild of the same version: the same binaries, another product code")
    rebuilt = os.path.join(s.args.work, "rebuilt-" + os.path.basename(s.package))
    subprocess.run([sys.executable, s.args.make_package, "@" + s.args.package_arguments, "--out", rebuilt],
                   check=True)
    check(product_code(rebuilt) != product_code(s.package), "the rebuild has the same product code")
    s.start()
    s.msiexec("/i", s.package, name="install")
    packages = [rebuilt, s.package]
    for n, (what, stored_type, stored_note, given, wanted) in enumerate(REBUILD_CASES):
        step(f"stored: {what}")
        stored = {name: value for name, value in (("", stored_type), ("note", stored_note)) if value is not None}
        if stored:
            stored.update(RULES)
        s.store(stored, anew=True)
        package = packages[n % 2]
        s.msiexec("/i", package, *given, name=f"rebuild-{n}")
        registry = s.prefix.registry()
        entries = [k.rsplit("\\", 1)[1] for k, v in registry.items()
                   if k.startswith(UNINSTALL_KEYS) and v.get("displayname", (0, ""))[1] == "Pravel"]
        check(entries == [product_code(package).lower()], f"the uninstall entries are {entries}")
        check(s.settings(registry) == wanted, f"the settings are {s.settings(registry)}, expected {wanted}")
        rules = RULES if stored else tuple((name, None) for name, _ in RULES)
        check(s.rules(registry) == rules, f"the rules are {s.rules(registry)}, expected {rules}")
    s.check_files(s.args.bin)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--package", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--bin", required=True, help="the build's binaries")
    parser.add_argument("--prefix", choices=["win32", "win64"], required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--samples", help="the files the stand-in sends")
    parser.add_argument("--answer-boxes", help="answer_boxes.exe, for the refusals")
    parser.add_argument("--make-package", help="make_package.py, for the upgrade")
    parser.add_argument("--rows", help="the registration rows, for the upgrade")
    parser.add_argument("--icon", help="the icon, for the upgrade")
    parser.add_argument("--package-arguments", help="make_package.py's arguments file, for the rebuild")
    parser.add_argument("scenario", choices=["lifecycle", "upgrade", "settings", "rebuild"])
    args = parser.parse_args()
    try:
        with PrivateDisplay() as display:
            s = Scenario(args, display)
            try:
                {"lifecycle": lifecycle, "upgrade": upgrade, "settings": settings, "rebuild": rebuild}[args.scenario](s)
            finally:
                s.prefix.kill()
    except AssertionError as problem:
        print(f"FAILED: {problem}\n(the prefix and the logs are kept in {args.work})")
        return 1
    # A prefix is some 600 MB: kept only when a test fails.
    shutil.rmtree(s.prefix.folder, ignore_errors=True)
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
