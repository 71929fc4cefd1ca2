#!/usr/bin/env python3
"""The signed package, with a certificate made for the test by openssl:
make_package.py --sign signs the three binaries before it packages them and
then the package, SHA-256, and `osslsigncode verify` accepts all four; with
--timestamp (a time-stamp server of the test's own) each signature carries a
verified time stamp. The password reaches no command line, no environment
of osslsigncode and no output; without it nothing is signed. The build's
own package stays unsigned.

check_signing.py MAKE_PACKAGE ARGUMENTS_FILE UNSIGNED_PACKAGE WORK_DIR
"""
import os
import re
import shutil
import stat
import subprocess
import sys

from check_package_contents import BINARIES
from time_stamp_server import TimeStampServer

PASSWORD_VARIABLE = "PRAVEL_SIGN_PASSWORD"
PASSWORD = "correct horse battery staple"
# osslsigncode as make_package.py finds it: it notes its command line and
# environment, then is the real one.
RECORDING = """#!/bin/sh
printf '%s\\n' "$@" >>"{log}"
env >>"{log}"
exec "{real}" "$@"
"""


def run(*command, env=None):
    return subprocess.run(command, capture_output=True, text=True, env=env)


def certificate(work):
    key, cert, pfx = (os.path.join(work, n) for n in ("key.pem", "cert.pem", "signer.pfx"))
    env = dict(os.environ, PFX_PASSWORD=PASSWORD)
    for command in (["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", cert,
                     "-days", "2", "-subj", "/CN=Pravel test signer", "-addext", "extendedKeyUsage=codeSigning"],
                    ["openssl", "pkcs12", "-export", "-inkey", key, "-in", cert, "-out", pfx,
                     "-passout", "env:PFX_PASSWORD"]):
        subprocess.run(command, check=True, capture_output=True, env=env)
    return cert, pfx


def verified(cert, path, time_stamps=None):
    """Whether the signature of `path` is sound, SHA-256, and time-stamped
    by the server of the certificate `time_stamps` (None: not time-stamped)."""
    command = ["osslsigncode", "verify", "-CAfile", cert, "-in", path]
    if time_stamps:
        command += ["-TSA-CAfile", time_stamps]
    result = run(*command)
    stamped = ("Timestamp Server Signature verification: ok" in result.stdout if time_stamps else
               "Timestamp is not available" in result.stdout)
    return (result.returncode == 0 and stamped and
            re.search(r"^Message digest algorithm\s*: SHA256$", result.stdout, re.M) is not None)


def check_signed(package, cert, time_stamps, work):
    """The package and the three binaries in it signed (and time-stamped)."""
    if not verified(cert, package, time_stamps):
        return [f"osslsigncode verify refuses {os.path.basename(package)}"]
    extracted = os.path.join(work, "extracted-" + os.path.basename(package))
    subprocess.run(["msiextract", "-C", extracted, package], check=True, capture_output=True)
    found = {n: os.path.join(here, n) for here, _, names in os.walk(extracted) for n in names}
    return [f"{name} in {os.path.basename(package)} is not signed as it should be" for name in BINARIES
            if name not in found or not verified(cert, found[name], time_stamps)]


def main():
    make_package, arguments, unsigned, work = sys.argv[1:5]
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(work)
    cert, pfx = certificate(work)
    tools, log = os.path.join(work, "tools"), os.path.join(work, "osslsigncode.log")
    os.makedirs(tools)
    wrapper = os.path.join(tools, "osslsigncode")
    with open(wrapper, "w") as f:
        f.write(RECORDING.format(log=log, real=shutil.which("osslsigncode")))
    os.chmod(wrapper, stat.S_IRWXU)
    env = dict(os.environ, PATH=tools + os.pathsep + os.environ["PATH"])
    package = os.path.join(work, "signed.msi")
    problems = []

    refused = run(sys.executable, make_package, "@" + arguments, "--sign", pfx, "--out", package, env=env)
    if refused.returncode == 0 or PASSWORD_VARIABLE not in refused.stderr or os.path.exists(package):
        problems.append(f"without {PASSWORD_VARIABLE} the signing went on: {refused.stderr.strip()!r}")

    with TimeStampServer(os.path.join(work, "time-stamps")) as server:
        for name, extra, time_stamps in (("signed.msi", [], None),
                                         ("time-stamped.msi", ["--timestamp", server.url], server.certificate)):
            package = os.path.join(work, name)
            signed = run(sys.executable, make_package, "@" + arguments, "--sign", pfx, *extra, "--out", package,
                         env=dict(env, **{PASSWORD_VARIABLE: PASSWORD}))
            if signed.returncode != 0:
                problems.append(f"make_package.py --sign {' '.join(extra)} failed: {signed.stderr.strip()}")
            else:
                problems += check_signed(package, cert, time_stamps, work)
            if PASSWORD in signed.stdout + signed.stderr:
                problems.append("the password appears in make_package.py's output")
        if server.queries != len(BINARIES) + 1:
            problems.append(f"the time-stamp server was asked {server.queries} times")

    with open(log, encoding="utf-8", errors="replace") as f:
        recorded = f.read()
    calls = recorded.count("\nsign\n") + recorded.startswith("sign\n")
    if calls != 2 * (len(BINARIES) + 1):
        problems.append(f"osslsigncode signed {calls} times, not once per binary and once for each package")
    if PASSWORD in recorded:
        problems.append("the password reached osslsigncode's command line or environment")

    if verified(cert, unsigned):
        problems.append(f"the build's package {os.path.basename(unsigned)} is signed")
    for problem in problems:
        print(problem)
    if not problems:
        print("the package and its three binaries signed (SHA-256) and verified, with and without time stamps; "
              "the password on standard input only; the build's package unsigned")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
