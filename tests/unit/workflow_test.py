#!/usr/bin/env python3
"""The CI workflow, checked offline: against GitHub's workflow schema with
action-validator (installed by scripts/install-deps.sh), which must also
refuse a broken copy, and for the jobs the project promises.
   workflow_test.py WORKFLOW VALIDATOR"""
import os
import subprocess
import sys
import tempfile

import yaml

passed = 0
failed = 0


def check(what, condition):
    global passed, failed
    if condition:
        passed += 1
    else:
        failed += 1
        print("FAIL:", what)


def validates(validator, path):
    done = subprocess.run([validator, path], capture_output=True, check=False)
    return done.returncode == 0, done.stdout.decode(errors="replace")


def steps_text(job):
    return "\n".join(str(step.get("run", "")) + " " + str(step.get("uses", ""))
                     for step in job.get("steps", []))


def require_validator(validator):
    """The validator is a test tool only: without it, a message that names the
    step that installs it, and a failure."""
    if not (os.path.isfile(validator) and os.access(validator, os.X_OK)):
        print("FAIL: no workflow validator at %s: run scripts/install-deps.sh, which installs "
              "@action-validator/cli from the npm registry into build/tools" % validator)
        sys.exit(1)


def main():
    workflow, validator = sys.argv[1], sys.argv[2]
    require_validator(validator)
    ok, output = validates(validator, workflow)
    check("the workflow keeps GitHub's schema:\n" + output, ok)
    text = open(workflow, encoding="utf-8").read()
    with tempfile.TemporaryDirectory() as folder:
        broken = os.path.join(folder, "broken.yml")
        with open(broken, "w", encoding="utf-8") as out:
            out.write(text.replace("runs-on:", "runs_on:", 1))
        check("a broken copy is refused", not validates(validator, broken)[0])
    jobs = yaml.safe_load(text)["jobs"]
    linux, windows, arm = jobs.get("linux", {}), jobs.get("windows", {}), jobs.get("windows-arm", {})
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(workflow))))
    ci = open(os.path.join(root, ".ci", "run"), encoding="utf-8").read()
    check("CI and the Linux job run the same test command",
          "scripts/test.sh" in ci and "scripts/test.sh" in steps_text(linux))
    check("the Linux job runs in Debian 12", linux.get("container") == "debian:12")
    check("the Linux job keeps the release bundle",
          "scripts/release.sh" in steps_text(linux) and "upload-artifact" in steps_text(linux))
    check("the Windows job is on windows-2022", windows.get("runs-on") == "windows-2022")
    steps = steps_text(windows)
    check("it builds the msvc preset and runs its unit tests",
          "cmake --preset msvc" in steps and "ctest --preset msvc" in steps)
    selftests = [i for i, step in enumerate(windows.get("steps", []))
                 if "launcher-selftest.exe" in str(step.get("run", ""))]
    culture = [i for i, step in enumerate(windows.get("steps", []))
               if "Set-Culture de-DE" in str(step.get("run", ""))]
    check("the self-test runs before and after Set-Culture de-DE, in a step of its own",
          len(selftests) == 2 and len(culture) == 1 and selftests[0] < culture[0] < selftests[1])
    check("the ARM job is on windows-11-arm and runs the self-test",
          arm.get("runs-on") == "windows-11-arm" and "launcher-selftest.exe" in steps_text(arm))
    action = jobs.get("action", {})
    check("the action job runs the repository's own action on GitHub's Ubuntu runner",
          action.get("runs-on") == "ubuntu-latest" and
          any(step.get("uses") == "./" and step.get("with", {}).get("folder") == "example/game"
              for step in action.get("steps", [])))
    check("both Windows jobs take the Linux job's bundle",
          windows.get("needs") == "linux" and arm.get("needs") == "linux")
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
