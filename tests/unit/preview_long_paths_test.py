#!/usr/bin/env python3
"""launcher-preview on settings whose paths have very many names (`a\\`
a hundred thousand times over, which Windows would open nowhere): each run
ends, in memory far below what a copy of the path for each of its names
would take.

  preview_long_paths_test.py LAUNCHER_PREVIEW
"""
import os
import resource
import subprocess
import sys
import tempfile

MANY = "a\\" * 100000
# (what the case is, the settings file)
CASES = [
    ("the program", f"binarypath={MANY}Game.exe\n"),
    ("the locale folder", f"binarypath=Game.exe\nlanguages=English\nlocalepath={MANY}V\n"),
    ("the working folder", f"binarypath=Game.exe\nworking_folder={MANY}\n"),
    ("the program's folder", f"binarypath={MANY}Game.exe\nworking_folder=program\n"),
    ("the log", f"binarypath=Game.exe\nlog_file={MANY}x.log\n"),
]
# Address space for the whole run: the path's names each copied once fit
# many times over; a copy of the whole path for each name does not.
LIMIT = 1 << 30


def bounded():
    resource.setrlimit(resource.RLIMIT_AS, (LIMIT, LIMIT))


def main():
    preview = sys.argv[1]
    failures = 0
    for name, settings in CASES:
        with tempfile.TemporaryDirectory() as folder:
            with open(os.path.join(folder, "launcher_settings.cfg"), "w") as f:
                f.write(settings)
            try:
                result = subprocess.run([preview, folder, "--locale", "en-US"],
                                        stdin=subprocess.DEVNULL, capture_output=True,
                                        timeout=60, preexec_fn=bounded)
            except subprocess.TimeoutExpired:
                print(f"FAIL {name}: the preview did not end")
                failures += 1
                continue
            # 0 or 1 (findings); a signal or an exception is a failure.
            if result.returncode not in (0, 1) or b"Check:" not in result.stdout:
                print(f"FAIL {name}: exit code {result.returncode}\n"
                      f"{result.stderr.decode(errors='replace')[-2000:]}")
                failures += 1
            else:
                print(f"pass {name}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
