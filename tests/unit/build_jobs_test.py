#!/usr/bin/env python3
"""The number of jobs a build runs: CMAKE_BUILD_PARALLEL_LEVEL's when it is
set, else 8, for the presets (a scratch project built through the presets'
own "parallel" build preset, its make's job count read back) and for the
scripts that build (scripts/build_jobs.sh); a level that is no number is
named, with exit code 2.

    build_jobs_test.py SOURCE
"""
import json
import os
import subprocess
import sys
import tempfile

SOURCE = os.path.abspath(sys.argv[1])
failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAIL:", what, detail)


def environment(level, makeflags=None):
    env = {k: v for k, v in os.environ.items()
           if k not in ("CMAKE_BUILD_PARALLEL_LEVEL", "MAKEFLAGS", "MFLAGS", "MAKELEVEL")}
    if level is not None:
        env["CMAKE_BUILD_PARALLEL_LEVEL"] = level
    if makeflags is not None:
        env["MAKEFLAGS"] = makeflags
    return env


def main():
    with open(os.path.join(SOURCE, "CMakePresets.json"), encoding="utf-8") as f:
        presets = json.load(f)
    builds = presets["buildPresets"]
    parallel = [p for p in builds if p["name"] == "parallel"]
    check("a hidden build preset holds the default", len(parallel) == 1 and parallel[0]["hidden"])
    for preset in builds:
        # A preset's "jobs" would be -j, which no variable overrides.
        check("%s names no jobs of its own" % preset["name"], "jobs" not in preset)
        if preset.get("hidden") or preset["name"] == "msvc":
            continue
        check("%s inherits the default" % preset["name"], preset.get("inherits") == "parallel")
    with tempfile.TemporaryDirectory() as top:
        with open(os.path.join(top, "CMakeLists.txt"), "w", encoding="utf-8") as f:
            f.write("cmake_minimum_required(VERSION 3.25)\nproject(jobs NONE)\n"
                    "add_custom_target(show ALL COMMAND sh -c \"echo \\\"jobs:$$MAKEFLAGS\\\"\")\n")
        scratch = {"version": presets["version"],
                   "configurePresets": [{"name": "scratch", "binaryDir": "${sourceDir}/build",
                                         "generator": "Unix Makefiles"}],
                   "buildPresets": parallel + [{"name": "scratch", "configurePreset": "scratch",
                                                "inherits": "parallel"}]}
        with open(os.path.join(top, "CMakePresets.json"), "w", encoding="utf-8") as f:
            json.dump(scratch, f)
        subprocess.run(["cmake", "--preset", "scratch"], cwd=top, env=environment(None),
                       capture_output=True, check=True)
        for level, makeflags, jobs in ((None, None, "-j8"), ("3", None, "-j3"),
                                       ("5", "-j2", "-j5"), (None, "-j2", "-j2")):
            done = subprocess.run(["cmake", "--build", "--preset", "scratch"], cwd=top,
                                  env=environment(level, makeflags), capture_output=True,
                                  check=False)
            line = [l for l in done.stdout.decode().splitlines() if l.startswith("jobs:")]
            words = line[0].split() if line else []
            check("the presets build with %s for CMAKE_BUILD_PARALLEL_LEVEL=%s, MAKEFLAGS=%s"
                  % (jobs, level, makeflags), jobs in words, done.stdout.decode())
    helper = os.path.join(SOURCE, "scripts", "build_jobs.sh")
    for level, code, said in ((None, 0, "8"), ("3", 0, "3"), ("12", 0, "12"),
                              ("many", 2, "not 'many'"), ("", 0, "8"), ("0", 2, "not '0'"),
                              ("-j4", 2, "not '-j4'"),
                              # More than cmake --build -j takes, refused before anything is built.
                              ("99999999999999999999", 2, "not '99999999999999999999'")):
        done = subprocess.run(["bash", "-c", '. "$1" && build_jobs', "build.sh", helper],
                              env=environment(level), capture_output=True, check=False)
        text = done.stdout.decode() + done.stderr.decode()
        check("build_jobs for %r: exit code %d, %s" % (level, code, said),
              done.returncode == code and said in text and
              (code == 0) == (done.stderr == b""), text)
    print("all passed" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
