#!/usr/bin/env python3
"""Checks that a Windows binary imports only Windows system DLLs:
  check_imports.py OBJDUMP BINARY [ALSO.dll...]
ALSO names further DLLs it may import (the add-in imports OstrelAPI.dll).
"""
import subprocess
import sys

SYSTEM = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "kernel32.dll", "msvcrt.dll",
    "ole32.dll", "oleaut32.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "version.dll",
}


def main():
    objdump, binary, *also = sys.argv[1:]
    allowed = SYSTEM | {name.lower() for name in also}
    out = subprocess.run([objdump, "-p", binary], capture_output=True, text=True, check=True).stdout
    imports = [line.split(":", 1)[1].strip() for line in out.splitlines() if line.strip().startswith("DLL Name:")]
    others = [name for name in imports if name.lower() not in allowed]
    print(f"{binary} imports {', '.join(imports)}")
    if not imports:
        print("no import table found")
        return 1
    if others:
        print(f"not Windows system DLLs: {', '.join(others)}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
