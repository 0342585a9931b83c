#!/usr/bin/env python3
"""launcher-preview on settings whose paths have very many names (`a\\`
a hundred thousand times over, which Windows would open nowhere): each run
ends, its resident memory far below what a copy of the path for each of its
names would take.

  preview_long_paths_test.py LAUNCHER_PREVIEW
"""
import os
import subprocess
import sys
import tempfile
import time

MANY = "a\\" * 100000
# (what the case is, the settings file)
CASES = [
    ("the program", f"binarypath={MANY}Game.exe\n"),
    ("the locale folder", f"binarypath=Game.exe\nlanguages=English\nlocalepath={MANY}V\n"),
    ("the working folder", f"binarypath=Game.exe\nworking_folder={MANY}\n"),
    ("the program's folder", f"binarypath={MANY}Game.exe\nworking_folder=program\n"),
    ("the log", f"binarypath=Game.exe\nlog_file={MANY}x.log\n"),
]
# Resident memory for the whole run: the path's names each copied once fit
# many times over; a copy of the whole path for each name does not. Watched
# from outside (an address-space limit would stop a sanitizer's build).
LIMIT_KB = 1 << 20


def resident_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        pass
    return 0


def run(preview, folder):
    """The exit code and output of a run, or None when it outgrew the limit."""
    with tempfile.TemporaryFile() as out, tempfile.TemporaryFile() as err:
        process = subprocess.Popen([preview, folder, "--locale", "en-US"],
                                   stdin=subprocess.DEVNULL, stdout=out, stderr=err)
        deadline = time.monotonic() + 60
        while process.poll() is None:
            if resident_kb(process.pid) > LIMIT_KB or time.monotonic() > deadline:
                process.kill()
                process.wait()
                return None
            time.sleep(0.01)
        out.seek(0)
        err.seek(0)
        return process.returncode, out.read(), err.read()


def main():
    preview = sys.argv[1]
    failures = 0
    for name, settings in CASES:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "launcher_settings.cfg"), "w") as f:
                f.write(settings)
            result = run(preview, folder)
            if result is None:
                print(f"FAIL {name}: the preview outgrew {LIMIT_KB} KiB (or a minute)")
                failures += 1
                continue
            # 0 or 1 (findings); a signal or an exception is a failure.
            code, out, err = result
            if code not in (0, 1) or b"Check:" not in out:
                print(f"FAIL {name}: exit code {code}\n{err.decode(errors='replace')[-2000:]}")
                failures += 1
            else:
                print(f"pass {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
