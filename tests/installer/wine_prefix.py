"""A fresh Wine prefix of a test's own, and what a test reads from it: the
registry as Wine stores it, the files of drive C:, msiexec's results.

The registry is read from the prefix's system.reg and user.reg once the
wineserver has ended, so a snapshot is exact and needs no Windows program.
"""
import os
import re
import shutil
import subprocess

# What Windows Installer's exit codes mean; Wine hands them back cut to 8 bits.
MSI_RESULTS = {
    0: "success",
    1602: "cancelled by the user",
    1603: "a fatal error during installation",
    1605: "the product is not installed",
    1618: "another installation is already in progress",
    1619: "the package could not be opened",
    1633: "the package is not for this platform",
    1638: "another version of this product is already installed",
    3010: "success, a restart is needed",
}


def msi_result(code):
    """The Windows Installer result an 8-bit exit code stands for."""
    for full, text in MSI_RESULTS.items():
        if full & 0xFF == code:
            return full, text
    return code, "unknown"


class PrivateDisplay:
    """An X display (Xvfb) of the test's own, so that the windows and boxes
    of its prefix never take the focus from other tests' windows."""

    def __enter__(self):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        # The server picks a free display and writes its number when ready.
        while not number.endswith(b"\n"):
            chunk = os.read(read_end, 16)
            if not chunk:
                break
            number += chunk
        os.close(read_end)
        if not number.strip():
            self.server.kill()
            raise AssertionError("Xvfb did not start")
        return ":" + number.decode().strip()

    def __exit__(self, *_):
        self.server.terminate()
        self.server.wait()


class Prefix:
    def __init__(self, folder, arch, display):
        """arch: win32 or win64; display: the X display its programs use."""
        self.folder = os.path.abspath(folder)
        self.path = os.path.join(self.folder, "prefix")
        self.arch = arch
        self.env = dict(os.environ, DISPLAY=display, WINEPREFIX=self.path, WINEARCH=arch, WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", LC_ALL="C.UTF-8", LANG="C.UTF-8")
        self.drive_c = os.path.join(self.path, "drive_c")

    def create(self):
        # Once in a while wineboot fails in a new prefix with nothing to show
        # for it; a second one in a clean folder then succeeds.
        for attempt in (1, 2):
            self.kill()
            shutil.rmtree(self.folder, ignore_errors=True)
            os.makedirs(self.folder)
            result = subprocess.run(["wineboot", "-i"], env=self.env, capture_output=True)
            if result.returncode == 0:
                break
            message = f"wineboot -i: exit {result.returncode}\n{result.stderr.decode(errors='replace')}"
            if attempt == 2:
                raise AssertionError(message)
            print(message + "(trying once more)", flush=True)
        # Unmanaged windows: without a window manager Wine waits for each one that closes.
        self.wine("reg", "add", r"HKCU\Software\Wine\X11 Driver", "/v", "Managed", "/d", "N", "/f")
        self.wait()

    def kill(self):
        if os.path.isdir(self.path):
            subprocess.run(["wineserver", "-k"], env=self.env, capture_output=True)

    def wait(self):
        """Until every program and the wineserver have ended (the registry is then on disk)."""
        subprocess.run(["wineserver", "-w"], env=self.env, check=True)

    def wine(self, *args, check=True):
        result = subprocess.run(["wine", *args], env=self.env, capture_output=True)
        if check and result.returncode != 0:
            raise AssertionError(f"wine {' '.join(args)}: exit {result.returncode}\n"
                                 f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
        return result

    def windows_path(self, unix_path):
        return "Z:" + os.path.abspath(unix_path).replace("/", "\\")

    def unix_path(self, windows_path):
        """A path on drive C: of the prefix."""
        assert windows_path[:3].upper() == "C:\\", windows_path
        return os.path.join(self.drive_c, *windows_path[3:].split("\\"))

    def msiexec(self, *args, log):
        """Runs msiexec with a verbose log; its Windows Installer result and the log's text."""
        if os.path.exists(log):
            os.remove(log)
        result = self.wine("msiexec", *args, "/l*v", self.windows_path(log), check=False)
        self.wait()
        text = ""
        if os.path.exists(log):
            with open(log, "rb") as f:
                data = f.read()
            text = data.decode("utf-16" if data[:2] == b"\xff\xfe" else "cp1252", errors="replace")
        return msi_result(result.returncode)[0], text

    def registry(self):
        """Every key as "HKLM\\..." or "HKCU\\..." (lower case) with its values
        {name (lower case): (type, data)}; Wine's own time stamps left out."""
        self.wait()
        keys = {}
        for file, root in (("system.reg", "HKLM"), ("user.reg", "HKCU")):
            with open(os.path.join(self.path, file), encoding="utf-8", errors="surrogateescape") as f:
                parse_reg(f.read(), root, keys)
        # Wine writes out a key without values only when it has no sub-keys.
        for key in list(keys):
            parts = key.split("\\")
            for n in range(2, len(parts)):
                keys.setdefault("\\".join(parts[:n]), {})
        return keys

    def files(self):
        """Every file and folder below drive C: (relative, lower case), not following links."""
        found = set()
        for here, folders, names in os.walk(self.drive_c):
            for name in folders + names:
                found.add(os.path.relpath(os.path.join(here, name), self.drive_c).lower())
        return found


_SECTION = re.compile(r'^\[(.*)\](?: \d+)?$')


def _unescape(text):
    out, i = [], 0
    while i < len(text):
        c = text[i]
        if c == "\\" and i + 1 < len(text):
            n = text[i + 1]
            if n == "x":
                m = re.match(r"[0-9a-fA-F]{1,4}", text[i + 2:])
                out.append(chr(int(m.group(0), 16)))
                i += 2 + len(m.group(0))
                continue
            out.append({"n": "\n", "r": "\r", "t": "\t", "0": "\0"}.get(n, n))
            i += 2
            continue
        out.append(c)
        i += 1
    return "".join(out)


def _split_name(line):
    """The value's name and the text after "=": @ or a quoted name."""
    if line.startswith("@="):
        return "", line[2:]
    assert line.startswith('"'), line
    i = 1
    while line[i] != '"':
        i += 2 if line[i] == "\\" else 1
    return _unescape(line[1:i]), line[i + 2:]


def _parse_data(text):
    if text.startswith('"'):
        return "REG_SZ", _unescape(text[1:-1])
    if text.startswith("str(2):"):
        return "REG_EXPAND_SZ", _unescape(text[8:-1])
    if text.startswith("str(7):"):
        return "REG_MULTI_SZ", _unescape(text[8:-1])
    if text.startswith("dword:"):
        return "REG_DWORD", int(text[6:], 16)
    m = re.match(r"hex(?:\((\w+)\))?:(.*)", text)
    if m:
        return f"hex({m.group(1) or '3'})", m.group(2).replace(",", "")
    return "other", text


def parse_reg(text, root, keys):
    key = None
    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i].rstrip("\r")
        i += 1
        # Long hex data runs on over lines ending in a backslash.
        while line.endswith("\\") and i < len(lines) and not line.endswith('\\\\"'):
            line = line[:-1] + lines[i].strip()
            i += 1
        m = _SECTION.match(line)
        if m:
            key = root + "\\" + _unescape(m.group(1)).lower()
            keys[key] = {}
            continue
        if key is None or not line or line.startswith("#") or line.startswith(";"):
            continue
        if line.startswith("@=") or line.startswith('"'):
            name, data = _split_name(line)
            keys[key][name.lower()] = _parse_data(data)


def registry_changes(before, after):
    """What `after` has that `before` has not, or has otherwise: {key: {name: value}}
    (a new key without values as an empty dict), and the keys and values
    `before` has that `after` lacks."""
    added = {}
    for key, values in after.items():
        old = before.get(key)
        if old is None:
            added[key] = dict(values)
            continue
        changed = {n: v for n, v in values.items() if old.get(n) != v}
        if changed:
            added[key] = changed
    removed = {}
    for key, values in before.items():
        new = after.get(key)
        if new is None:
            removed[key] = dict(values)
            continue
        lost = {n: v for n, v in values.items() if n not in new}
        if lost:
            removed[key] = lost
    return added, removed
