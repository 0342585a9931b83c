#!/usr/bin/env python3
"""launcher-preview on folders where a file it reads is a FIFO: it must end
at once, reading nothing from it, as it does when the file is missing; and
--init where a FIFO has the name it writes first.

  preview_fifo_test.py LAUNCHER_PREVIEW
"""
import os
import struct
import subprocess
import sys
import tempfile

SETTINGS = "binarypath=Game.exe\nlanguage_source=store\nlanguages=English,German\n"
MANIFEST = '"AppState"\n{\n\t"installdir"\t\t"My Game"\n}\n'

# (what the case is, the launcher's folder, files by path, the FIFOs by
# path, the preview's own options); the settings file in a FIFO is a folder
# the check cannot use, refused apart.
CASES = [
    ("a GOG file", "", {"launcher_settings.cfg": SETTINGS}, ["goggame-1.info"], []),
    ("a Steam manifest", "steamapps/common/My Game",
     {"steamapps/common/My Game/launcher_settings.cfg": SETTINGS},
     ["steamapps/appmanifest_7.acf"], ["--steam-app-id", "7"]),
    ("the program", "", {"launcher_settings.cfg": SETTINGS}, ["Game.exe"], []),
]


def run(preview, root, home, options):
    return subprocess.run([preview, os.path.join(root, home), "--locale", "de-DE"] + options,
                          stdin=subprocess.DEVNULL, capture_output=True, timeout=20)


def program():
    """The headers of a 32-bit graphical Windows program, as --init looks for one."""
    data = bytearray(64 + 24 + 224)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 64)
    data[64:68] = b"PE\0\0"
    struct.pack_into("<HH", data, 68, 0x14C, 0)
    struct.pack_into("<H", data, 84, 224)
    struct.pack_into("<H", data, 88, 0x10B)
    struct.pack_into("<H", data, 88 + 68, 2)
    struct.pack_into("<I", data, 88 + 96 - 4, 16)
    return bytes(data)


def init_beside_a_fifo(preview):
    """--init where the name of the file it writes first is a FIFO: it ends
    at once, writing nothing."""
    with tempfile.TemporaryDirectory() as root:
        with open(os.path.join(root, "Game.exe"), "wb") as f:
            f.write(program())
        os.mkfifo(os.path.join(root, "launcher_settings.cfg.new"))
        try:
            result = subprocess.run([preview, "--init", root], stdin=subprocess.DEVNULL,
                                    capture_output=True, timeout=20)
        except subprocess.TimeoutExpired:
            print("FAIL --init: a FIFO under the name of its draft holds it")
            return 1
        if result.returncode != 2 or os.path.exists(os.path.join(root, "launcher_settings.cfg")):
            print(f"FAIL --init: exit code {result.returncode}\n{result.stderr.decode()}")
            return 1
        print("pass --init")
        return 0


def settings_in_a_fifo(preview):
    """A FIFO as the settings file: refused at once as bad input (exit code
    2, a message naming it, no report), never read."""
    with tempfile.TemporaryDirectory() as root:
        os.mkfifo(os.path.join(root, "launcher_settings.cfg"))
        try:
            result = run(preview, root, "", [])
        except subprocess.TimeoutExpired:
            print("FAIL the settings file: a FIFO in its place holds the preview")
            return 1
        if (result.returncode != 2 or result.stdout or
                b"launcher_settings.cfg is not a file" not in result.stderr):
            print(f"FAIL the settings file: exit code {result.returncode}\n"
                  f"{result.stdout.decode(errors='replace')}{result.stderr.decode(errors='replace')}")
            return 1
        print("pass the settings file")
        return 0


def main():
    preview = sys.argv[1]
    failures = init_beside_a_fifo(preview) + settings_in_a_fifo(preview)
    for name, home, files, fifos, options in CASES:
        with tempfile.TemporaryDirectory() as root:
            for path, text in files.items():
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                with open(os.path.join(root, path), "w") as f:
                    f.write(text)
            os.makedirs(os.path.join(root, home), exist_ok=True)
            try:
                missing = run(preview, root, home, options)
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: the preview did not end without the FIFO")
                failures += 1
                continue
            for path in fifos:
                os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
                os.mkfifo(os.path.join(root, path))
            try:
                result = run(preview, root, home, options)
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: a FIFO in its place holds the preview")
                failures += 1
                continue
            # The FIFO is not read: the launcher's account is the one of a
            # folder without that file.
            account = result.stdout.split(b"---- launcher-preview ----")[0]
            expected = missing.stdout.split(b"---- launcher-preview ----")[0]
            if result.returncode > 1 or account != expected:
                print(f"FAIL {name}: exit code {result.returncode}\n"
                      f"{result.stdout.decode(errors='replace')}\n"
                      f"--- without the file:\n{missing.stdout.decode(errors='replace')}")
                failures += 1
            else:
                print(f"pass {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
