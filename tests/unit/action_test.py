#!/usr/bin/env python3
"""The repository's action.yml: valid against GitHub's schema for actions
(action-validator, offline), and its steps run in a shell as GitHub runs
them, in a simulated GitHub environment: a release downloaded from a
file:// server, or a checker given; annotations, the SARIF log, the exit
code of each fail-on level, a tampered download and a bad folder.

    action_test.py ACTION VALIDATOR LAUNCHER_PREVIEW
"""
import hashlib
import json
import os
import re
import subprocess
import sys
import tempfile
import zipfile

import yaml

from workflow_test import require_validator, validates

ACTION, VALIDATOR, PREVIEW = sys.argv[1], sys.argv[2], os.path.realpath(sys.argv[3])
VERSION = "9.8.7"
EXPRESSION = re.compile(r"\$\{\{\s*([a-z0-9_.-]+)\s*\}\}")
failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAIL:", what, detail)


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def program():
    """The headers of a 32-bit Windows program, as the check reads them."""
    data = bytearray(64 + 24 + 224)
    data[0:2] = b"MZ"
    data[0x3C] = 64
    data[64:68] = b"PE\0\0"
    data[68:70] = (0x14C).to_bytes(2, "little")
    data[84:86] = (224).to_bytes(2, "little")
    data[88:90] = (0x10B).to_bytes(2, "little")
    data[88 + 92:88 + 96] = (16).to_bytes(4, "little")
    return bytes(data)


def release(server, checker_bytes, listed_bytes):
    """A release zip as scripts/release.sh lays it out, on the file server."""
    name = "launcher-%s" % VERSION
    path = os.path.join(server, "owner", "launcher", "releases", "download", "v" + VERSION,
                        name + ".zip")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(name + "/launcher-preview", checker_bytes)
        z.writestr(name + "/SHA256SUMS", "%s  launcher-preview\n" %
                   hashlib.sha256(listed_bytes).hexdigest())


def run_action(action, workspace, temp, server, inputs):
    """Runs each step's script as GitHub does (bash --noprofile --norc -eo
    pipefail), its ${{ }} expressions put in; gives the last exit code, the
    output and the step outputs."""
    context = {"inputs." + k: str(v.get("default", "")) for k, v in action["inputs"].items()}
    context.update({"inputs." + k: v for k, v in inputs.items()})
    context["github.action_path"] = os.path.dirname(os.path.abspath(ACTION))
    environment = {
        "PATH": os.environ["PATH"], "HOME": temp, "GITHUB_WORKSPACE": workspace,
        "RUNNER_TEMP": temp, "GITHUB_SERVER_URL": "file://" + server,
        "GITHUB_ACTION_REPOSITORY": "owner/launcher", "GITHUB_ACTION_REF": "v1",
        "GITHUB_ACTION_PATH": context["github.action_path"], "GITHUB_ACTIONS": "true",
    }
    output = ""
    code = 0
    for number, step in enumerate(action["runs"]["steps"]):
        outputs_file = os.path.join(temp, "output-%d" % number)
        open(outputs_file, "w").close()
        env = dict(environment, GITHUB_OUTPUT=outputs_file)
        for key, value in step.get("env", {}).items():
            env[key] = EXPRESSION.sub(lambda m: context.get(m.group(1), ""), str(value))
        script = EXPRESSION.sub(lambda m: context.get(m.group(1), ""), step["run"])
        done = subprocess.run(["bash", "--noprofile", "--norc", "-eo", "pipefail", "-c", script],
                              cwd=workspace, env=env, capture_output=True, check=False)
        output += done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")
        code = done.returncode
        with open(outputs_file, encoding="utf-8") as f:
            for line in f.read().splitlines():
                key, _, value = line.partition("=")
                context["steps.%s.outputs.%s" % (step.get("id", ""), key)] = value
        if code != 0:
            break
    sarif = context.get("steps.check.outputs.sarif", "")
    return code, output, sarif


def main():
    require_validator(VALIDATOR)
    ok, out = validates(VALIDATOR, ACTION)
    check("action.yml keeps GitHub's schema for actions", ok, out)
    with open(ACTION, encoding="utf-8") as f:
        text = f.read()
    action = yaml.safe_load(text)
    check("a composite action", action["runs"]["using"] == "composite")
    check("its inputs", {"folder", "fail-on", "sarif", "version"} <= set(action["inputs"]))
    with tempfile.TemporaryDirectory() as top:
        broken = os.path.join(top, "broken", "action.yml")
        write(broken, text.replace("using: composite", "using: compost").encode())
        check("a broken copy is refused", not validates(VALIDATOR, broken)[0])
        workspace, temp, server = (os.path.join(top, n) for n in ("repo", "temp", "server"))
        for folder in (workspace, temp, server):
            os.makedirs(folder)
        write(os.path.join(workspace, "dist", "My Game", "Game.exe"), program())
        write(os.path.join(workspace, "dist", "My Game", "launcher_settings.cfg"),
              b"binarypath=Game.exe\nvolume=3\n")
        with open(PREVIEW, "rb") as f:
            checker = f.read()
        release(server, checker, checker)
        game = "dist/My Game"
        file_property = "file=dist/My Game/launcher_settings.cfg,line=2,"
        # Each: inputs, the exit code, whether the annotation shows.
        cases = [
            ({"version": VERSION, "fail-on": "warning", "sarif": "out.sarif"}, 1, True),
            ({"version": VERSION, "fail-on": "error"}, 0, True),
            ({"checker": PREVIEW, "fail-on": "note", "ignore": "unknown-key"}, 0, False),
            ({"checker": PREVIEW}, 1, True),  # warning by default
        ]
        for inputs, expected, annotated in cases:
            inputs = dict(inputs, folder=game)
            sarif_path = os.path.join(workspace, "out.sarif")
            if os.path.exists(sarif_path):
                os.remove(sarif_path)
            code, output, sarif = run_action(action, workspace, temp, server, inputs)
            check("%s: exit code %d" % (inputs, expected), code == expected, output)
            check("%s: the annotation" % inputs,
                  ("::warning " + file_property) in output and "[unknown-key]" not in output
                  if annotated else "::warning" not in output, output)
            if "sarif" in inputs:
                check("the SARIF output names the file", sarif == "out.sarif", sarif)
                with open(sarif_path, encoding="utf-8") as f:
                    log = json.load(f)
                result = log["runs"][0]["results"][0]
                location = result["locations"][0]["physicalLocation"]["artifactLocation"]
                check("SARIF locations from the repository's root",
                      location == {"uri": "dist/My%20Game/launcher_settings.cfg",
                                   "uriBaseId": "%SRCROOT%"}, location)
                rule = log["runs"][0]["tool"]["driver"]["rules"][0]
                check("SARIF rules point at the findings page",
                      rule["helpUri"] == "file://%s/owner/launcher/blob/v1/docs/findings.md"
                      "#unknown-key" % server, rule)
                check("no path of the checking machine in SARIF", workspace not in json.dumps(log))
        # A download that does not match its sums, and a folder that is not there.
        release(server, checker + b"x", checker)
        code, output, _ = run_action(action, workspace, temp, server,
                                     {"version": VERSION, "folder": game})
        check("a tampered download fails with an annotation",
              code == 1 and "::error title=launcher-preview::the downloaded launcher-preview "
              "does not match its SHA256SUMS" in output, output)
        code, output, _ = run_action(action, workspace, temp, server,
                                     {"version": "0.0.1", "folder": game})
        check("a release that is not there fails with an annotation",
              code == 1 and "::error title=launcher-preview::could not download" in output, output)
        code, output, sarif = run_action(action, workspace, temp, server,
                                         {"checker": PREVIEW, "folder": "nowhere",
                                          "sarif": "bad.sarif"})
        check("a folder that is not there: exit code 2, no SARIF",
              code == 2 and "no such folder" in output and sarif == "" and
              not os.path.exists(os.path.join(workspace, "bad.sarif")) and
              not os.path.exists(os.path.join(workspace, "bad.sarif.part")), output)
        # A SARIF file in a folder not made yet is written there; a bad level
        # writes none, as the checker's own bad input does.
        code, output, sarif = run_action(action, workspace, temp, server,
                                         {"checker": PREVIEW, "folder": game,
                                          "sarif": "reports/launcher.sarif"})
        check("a SARIF file in a new folder is written",
              code == 1 and sarif == "reports/launcher.sarif" and
              os.path.isfile(os.path.join(workspace, "reports", "launcher.sarif")), output)
        code, output, sarif = run_action(action, workspace, temp, server,
                                         {"checker": PREVIEW, "folder": game, "fail-on": "fatal",
                                          "sarif": "fatal.sarif"})
        check("a bad fail-on: exit code 2, the level named, no SARIF",
              code == 2 and "unknown --fail-on level: fatal" in output and sarif == "" and
              not os.path.exists(os.path.join(workspace, "fatal.sarif")) and
              not os.path.exists(os.path.join(workspace, "fatal.sarif.part")), output)
    print("%s" % ("all passed" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
