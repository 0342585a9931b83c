#!/usr/bin/env python3
"""The repository's action.yml: valid against GitHub's schema for actions
(action-validator, offline), and its steps run in a shell as GitHub runs
them, in a simulated runner that, as a real one inside a composite action,
leaves GITHUB_ACTION_REPOSITORY and GITHUB_ACTION_REF empty, and without the
network: the checker built from the action's own sources (and kept for the
next run), the bundle's checker, a checker given, or a release downloaded
from a file:// server; annotations, the SARIF log, the exit code of each
fail-on level, a folder outside the workspace, a tampered download and each
bad input as one annotation. The action must not read either variable.

Then the workflow that README.md and docs/checker.md show, run in the same
simulation on a push, a pull request from a branch and one from a fork: the
SARIF upload, a category per folder, runs only where the token can write.

    action_test.py ACTION VALIDATOR LAUNCHER_PREVIEW
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import zipfile

import yaml

from workflow_test import require_validator, validates

ACTION, VALIDATOR, PREVIEW = (os.path.abspath(sys.argv[1]), sys.argv[2],
                              os.path.realpath(sys.argv[3]))
ROOT = os.path.dirname(ACTION)
VERSION = "9.8.7"
EXPRESSION = re.compile(r"\$\{\{(.*?)\}\}", re.S)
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


def game(folder, settings=b"binarypath=Game.exe\nvolume=3\n"):
    write(os.path.join(folder, "Game.exe"), program())
    write(os.path.join(folder, "launcher_settings.cfg"), settings)


def release(server, checker_bytes, listed_bytes):
    """A release zip as scripts/release.sh lays it out, where GitHub serves a
    release's files: OWNER/NAME/releases/download/vVERSION/."""
    name = "launcher-%s" % VERSION
    path = os.path.join(server, "studio", "launcher", "releases", "download", "v" + VERSION,
                        name + ".zip")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with zipfile.ZipFile(path, "w") as z:
        z.writestr(name + "/launcher-preview", checker_bytes)
        z.writestr(name + "/SHA256SUMS", "%s  launcher-preview\n" %
                   hashlib.sha256(listed_bytes).hexdigest())


# GitHub's expressions, as far as the action and the workflow use them:
# literals, contexts, ==, !=, !, &&, || and the status functions. Strings
# compare without regard to case, as GitHub compares them.
TOKEN = re.compile(r"\s*(?:(?P<string>'(?:[^']|'')*')|(?P<op>==|!=|&&|\|\||!|\(|\))|"
                   r"(?P<call>[A-Za-z_]+)\(\)|(?P<name>[A-Za-z_][A-Za-z0-9_.\-]*))")


def evaluate(text, context, status):
    tokens = []
    at = 0
    text = text.strip()
    while at < len(text):
        m = TOKEN.match(text, at)
        if not m or m.end() == at:
            raise ValueError("expression not understood: %r at %d" % (text, at))
        tokens.append((m.lastgroup, m.group(m.lastgroup)))
        at = m.end()
    position = [0]

    def peek():
        return tokens[position[0]] if position[0] < len(tokens) else (None, None)

    def take():
        token = peek()
        position[0] += 1
        return token

    def primary():
        kind, value = take()
        if kind == "string":
            return value[1:-1].replace("''", "'")
        if kind == "call":
            return {"always": True, "success": status == "success",
                    "failure": status == "failure", "cancelled": False}[value]
        if kind == "name":
            if value in ("true", "false"):
                return value == "true"
            return context.get(value, "")
        if value == "!":
            return not truthy(primary())
        if value == "(":
            inner = either()
            take()
            return inner
        raise ValueError("expression not understood: %r" % text)

    def comparison():
        left = primary()
        while peek()[1] in ("==", "!="):
            op = take()[1]
            right = primary()
            same = (str(left).lower() == str(right).lower()
                    if isinstance(left, str) and isinstance(right, str) else left == right)
            left = same if op == "==" else not same
        return left

    def both():
        left = comparison()
        while peek()[1] == "&&":
            take()
            right = comparison()
            left = right if truthy(left) else left
        return left

    def either():
        left = both()
        while peek()[1] == "||":
            take()
            right = both()
            left = left if truthy(left) else right
        return left

    return either()


def truthy(value):
    return value not in ("", False, None, 0)


def substitute(text, context, status="success"):
    return EXPRESSION.sub(lambda m: str(evaluate(m.group(1), context, status)), str(text))


def runs_when(step, context, status):
    """A step's if:, with success() where it names no status function."""
    condition = str(step.get("if", "success()"))
    condition = EXPRESSION.sub(lambda m: m.group(1), condition)
    if not re.search(r"\b(always|success|failure|cancelled)\(\)", condition):
        condition = "success() && (%s)" % condition
    return truthy(evaluate(condition, context, status))


ISOLATE = []  # a command that runs a step without the network


def offline_prefix():
    try:
        if subprocess.run(["unshare", "-n", "true"], capture_output=True).returncode == 0:
            return ["unshare", "-n"]
    except OSError:
        pass
    return []


class Runner:
    """One simulated machine: a workspace, a temporary folder (the runner's,
    kept between runs, as the cache step restores it), a file server."""

    def __init__(self, top):
        self.workspace = os.path.join(top, "repo")
        self.temp = os.path.join(top, "temp")
        self.server = os.path.join(top, "server")
        self.home = os.path.join(top, "home")
        for folder in (self.workspace, self.temp, self.server, self.home):
            os.makedirs(folder, exist_ok=True)

    def environment(self, action_path, extra):
        environment = {
            "PATH": os.environ["PATH"], "HOME": self.home, "GITHUB_WORKSPACE": self.workspace,
            "RUNNER_TEMP": self.temp, "RUNNER_OS": "Linux", "GITHUB_SERVER_URL": "file://" +
            self.server, "GITHUB_ACTION_PATH": action_path, "GITHUB_ACTIONS": "true",
            # What a real runner gives a composite action's steps: nothing.
            "GITHUB_ACTION_REPOSITORY": "", "GITHUB_ACTION_REF": "",
            # Should a step reach for the network all the same.
            "http_proxy": "http://127.0.0.1:9", "https_proxy": "http://127.0.0.1:9",
            "HTTP_PROXY": "http://127.0.0.1:9", "HTTPS_PROXY": "http://127.0.0.1:9",
            "LC_ALL": "C.UTF-8",
        }
        environment.update(extra)
        return environment

    def action(self, inputs, action_path=ROOT, extra=None):
        """Runs the action's steps as GitHub does (bash --noprofile --norc -eo
        pipefail), its expressions put in; gives the exit code, the output,
        the action's outputs and the steps it names by `uses`."""
        with open(os.path.join(action_path, "action.yml"), encoding="utf-8") as f:
            action = yaml.safe_load(f)
        context = {"inputs." + k: str(v.get("default", "")) for k, v in action["inputs"].items()}
        context.update({"inputs." + k: v for k, v in inputs.items()})
        context.update({"github.action_path": action_path, "github.workspace": self.workspace,
                        "runner.temp": self.temp, "runner.os": "Linux"})
        environment = self.environment(action_path, extra or {})
        output, code, used, status = "", 0, [], "success"
        for number, step in enumerate(action["runs"]["steps"]):
            if not runs_when(step, context, status):
                continue
            if "uses" in step:
                used.append((step["uses"], {k: substitute(v, context)
                                            for k, v in step.get("with", {}).items()}))
                continue
            outputs_file = os.path.join(self.temp, "output-%d" % number)
            open(outputs_file, "w").close()
            env = dict(environment, GITHUB_OUTPUT=outputs_file)
            for key, value in step.get("env", {}).items():
                env[key] = substitute(value, context)
            script = substitute(step["run"], context)
            done = subprocess.run(ISOLATE + ["bash", "--noprofile", "--norc", "-eo", "pipefail",
                                             "-c", script],
                                  cwd=self.workspace, env=env, capture_output=True, check=False)
            output += done.stdout.decode(errors="replace") + done.stderr.decode(errors="replace")
            code = done.returncode
            with open(outputs_file, encoding="utf-8") as f:
                for line in f.read().splitlines():
                    key, _, value = line.partition("=")
                    context["steps.%s.outputs.%s" % (step.get("id", ""), key)] = value
            if code != 0:
                status = "failure"
        outputs = {k: substitute(v["value"], context) for k, v in action["outputs"].items()}
        return code, output, outputs, used, context


def sources():
    """The action's own files, with their times: a build writes none of them."""
    found = {}
    for top, folders, files in os.walk(ROOT):
        folders[:] = [f for f in folders if f != "__pycache__" and
                      not (top == ROOT and f in ("build", ".git", "dist"))]
        for name in files:
            path = os.path.join(top, name)
            found[path] = os.stat(path).st_mtime_ns
    return found


def errors_of(output):
    return [line for line in output.splitlines() if line.startswith("::error")]


def action_cases(runner):
    workspace = runner.workspace
    where = "dist/My Game"
    game(os.path.join(workspace, where))
    file_property = "file=dist/My Game/launcher_settings.cfg,line=2,"
    with open(PREVIEW, "rb") as f:
        checker = f.read()
    release(runner.server, checker, checker)

    # The action's own sources, built once, then kept for the same sources.
    before_build = sources()
    code, output, outputs, used, context = runner.action({"folder": where, "sarif": "out.sarif"})
    built = context.get("steps.checker.outputs.path", "")
    key = context.get("steps.source.outputs.key", "")
    check("built from the action's sources: exit code 1 for the warning", code == 1, output)
    check("the build is kept in the runner's temporary folder, by the sources' key",
          built == os.path.join(runner.temp, "launcher-preview-cache", key, "launcher-preview") and
          os.access(built, os.X_OK) and key.startswith("launcher-preview-Linux-"), built)
    check("the cache step keeps that folder under that key",
          used == [("actions/cache@v4", {"path": os.path.dirname(built), "key": key})], used)
    check("the build leaves the action's files as they are", sources() == before_build)
    check("annotations from the built checker", ("::warning " + file_property) in output, output)
    with open(os.path.join(workspace, "out.sarif"), encoding="utf-8") as f:
        log = json.load(f)
    check("the SARIF output names the file", outputs["sarif"] == "out.sarif", outputs)
    location = log["runs"][0]["results"][0]["locations"][0]["physicalLocation"]["artifactLocation"]
    check("SARIF locations from the repository's root",
          location == {"uri": "dist/My%20Game/launcher_settings.cfg", "uriBaseId": "%SRCROOT%"},
          location)
    rule = log["runs"][0]["tool"]["driver"]["rules"][0]
    check("without help-uri, no help link", "helpUri" not in rule, rule)
    check("no path of the checking machine in SARIF", workspace not in json.dumps(log))
    # Again: a cmake that fails if it is called at all.
    fake = os.path.join(runner.home, "no-cmake")
    write(os.path.join(fake, "cmake"), b"#!/bin/sh\necho 'cmake was called' >&2\nexit 1\n")
    os.chmod(os.path.join(fake, "cmake"), 0o755)
    before = os.stat(built).st_mtime_ns
    code, output, _, _, context = runner.action(
        {"folder": where}, extra={"PATH": fake + os.pathsep + os.environ["PATH"]})
    check("the next run takes the kept build, without cmake",
          code == 1 and "cmake was called" not in output and
          context.get("steps.checker.outputs.path") == built and
          os.stat(built).st_mtime_ns == before, output)

    # The bundle's checker: the action's folder is an unpacked release.
    bundle = os.path.join(runner.home, "launcher-%s" % VERSION)
    write(os.path.join(bundle, "action.yml"), open(ACTION, "rb").read())
    shutil.copy(PREVIEW, os.path.join(bundle, "launcher-preview"))
    code, output, _, used, context = runner.action({"folder": where, "fail-on": "error"},
                                                   action_path=bundle)
    check("the bundle's checker, no build and no cache",
          code == 0 and context.get("steps.checker.outputs.path") ==
          os.path.join(bundle, "launcher-preview") and used == [] and
          ("::warning " + file_property) in output, output)
    # Its checker is for Linux x86-64: elsewhere the step says so, in one annotation.
    for machine in ({"RUNNER_OS": "macOS", "RUNNER_ARCH": "ARM64"},
                    {"RUNNER_OS": "Linux", "RUNNER_ARCH": "ARM64"}):
        code, output, _, _, _ = runner.action({"folder": where}, action_path=bundle,
                                              extra=machine)
        errors = errors_of(output)
        check("the bundle's checker on %(RUNNER_OS)s %(RUNNER_ARCH)s: one annotation" % machine,
              code == 2 and len(errors) == 1 and "runs on Linux x86-64 alone, not %(RUNNER_OS)s "
              "%(RUNNER_ARCH)s: give checker" % machine in errors[0], output)
    # Unpacked by a tool that keeps no modes: a copy is made to run.
    os.chmod(os.path.join(bundle, "launcher-preview"), 0o644)
    code, output, _, _, context = runner.action({"folder": where, "fail-on": "error"},
                                                action_path=bundle)
    check("the bundle's checker without its mode runs as a copy, the bundle left as it is",
          code == 0 and context.get("steps.checker.outputs.path") ==
          os.path.join(runner.temp, "launcher-preview") and
          not os.access(os.path.join(bundle, "launcher-preview"), os.X_OK), output)

    # Each: inputs, the exit code, whether the annotation shows.
    cases = [
        ({"repository": "studio/launcher", "version": VERSION, "fail-on": "warning",
          "sarif": "out.sarif", "help-uri": "https://example.org/docs/findings.md"}, 1, True),
        ({"repository": "studio/launcher", "version": VERSION, "fail-on": "error"}, 0, True),
        ({"checker": PREVIEW, "fail-on": "note", "ignore": "unknown-key"}, 0, False),
        ({"checker": PREVIEW}, 1, True),  # warning by default
    ]
    for inputs, expected, annotated in cases:
        inputs = dict(inputs, folder=where)
        sarif_path = os.path.join(workspace, "out.sarif")
        if os.path.exists(sarif_path):
            os.remove(sarif_path)
        code, output, outputs, _, _ = runner.action(inputs)
        check("%s: exit code %d" % (inputs, expected), code == expected, output)
        check("%s: the annotation" % inputs,
              ("::warning " + file_property) in output and "[unknown-key]" not in output
              if annotated else "::warning" not in output, output)
        if "help-uri" in inputs:
            with open(sarif_path, encoding="utf-8") as f:
                log = json.load(f)
            rule = log["runs"][0]["tool"]["driver"]["rules"][0]
            check("SARIF rules point at the help-uri's anchors",
                  rule["helpUri"] == "https://example.org/docs/findings.md#unknown-key", rule)

    # A folder outside the workspace: named as given.
    outside = os.path.join(runner.temp, "build output", "My Game")
    game(outside)
    code, output, outputs, _, _ = runner.action({"checker": PREVIEW, "folder": outside,
                                                 "sarif": "outside.sarif"})
    check("a folder outside the workspace is checked, its file named as given",
          code == 1 and ("::warning file=%s/launcher_settings.cfg,line=2," % outside) in output and
          not errors_of(output), output)
    with open(os.path.join(workspace, "outside.sarif"), encoding="utf-8") as f:
        location = json.load(f)["runs"][0]["results"][0]["locations"][0]["physicalLocation"]
    check("its SARIF locations from the folder",
          location["artifactLocation"] == {"uri": "launcher_settings.cfg", "uriBaseId": "FOLDER"},
          location)

    # A download that does not match its sums, and a release that is not there.
    release(runner.server, checker + b"x", checker)
    code, output, _, _, _ = runner.action({"repository": "studio/launcher", "version": VERSION,
                                           "folder": where})
    check("a tampered download fails with an annotation",
          code == 1 and "::error title=launcher-preview::the downloaded launcher-preview "
          "does not match its SHA256SUMS" in output, output)
    code, output, _, _, _ = runner.action({"repository": "studio/launcher", "version": "0.0.1",
                                           "folder": where})
    check("a release that is not there fails with an annotation",
          code == 1 and "::error title=launcher-preview::could not download" in output, output)

    # Bad input: one annotation that names it, exit code 2, nothing written.
    bad = [
        ({"checker": PREVIEW, "folder": where, "fail-on": "strict", "sarif": "bad.sarif"},
         "unknown --fail-on level: strict"),
        ({"checker": PREVIEW, "folder": "nowhere", "sarif": "bad.sarif"},
         "no such folder: nowhere"),
        ({"checker": PREVIEW, "folder": ""}, "folder is empty"),
        ({"checker": PREVIEW, "folder": where, "ignore": "no-such-finding"}, "no-such-finding"),
        ({"checker": "missing/launcher-preview", "folder": where},
         "checker missing/launcher-preview is not a program here"),
        ({"version": VERSION, "folder": where}, "version %s needs repository" % VERSION),
        ({"repository": "studio/launcher", "folder": where}, "repository studio/launcher needs "
         "version"),
        ({"repository": "studio", "version": VERSION, "folder": where},
         "repository must be OWNER/NAME, not 'studio'"),
        ({"checker": PREVIEW, "version": VERSION, "repository": "studio/launcher",
          "folder": where}, "give checker, or repository and version, not both"),
        # A line end in an input stays in its one annotation.
        ({"repository": "studio/launcher", "version": "1.0\n::warning::injected",
          "folder": where}, "not '1.0%0A::warning::injected'"),
        # A SARIF file that cannot be written: a folder there, or a file where its folder goes.
        ({"checker": PREVIEW, "folder": where, "sarif": "dist"}, "sarif dist cannot be written"),
        ({"checker": PREVIEW, "folder": where, "sarif": where + "/Game.exe/bad.sarif"},
         "sarif %s/Game.exe/bad.sarif cannot be written" % where),
    ]
    for inputs, message in bad:
        code, output, outputs, _, _ = runner.action(inputs)
        errors = errors_of(output)
        check("bad input %s: exit code 2 and one annotation naming it" % inputs,
              code == 2 and len(errors) == 1 and
              errors[0].startswith("::error title=launcher-preview::") and message in errors[0] and
              "usage:" not in output, output)
        check("bad input %s: no SARIF" % inputs,
              outputs["sarif"] == "" and not os.path.exists(os.path.join(workspace, "bad.sarif"))
              and not os.path.exists(os.path.join(workspace, "bad.sarif.part")), outputs)
    check("a SARIF name that is a folder leaves nothing in it",
          os.listdir(os.path.join(workspace, "dist")) == ["My Game"])

    # A checker that ends in a crash leaves no half-written SARIF, and says so once.
    crashing = os.path.join(runner.home, "crashing", "launcher-preview")
    write(crashing, b"#!/bin/sh\nprintf '{\"runs\": [' ; kill -SEGV $$\n")
    os.chmod(crashing, 0o755)
    code, output, outputs, _, _ = runner.action({"checker": crashing, "folder": where,
                                                 "sarif": "crash.sarif"})
    errors = errors_of(output)
    check("a crashed checker: the step fails, one annotation, no SARIF",
          code not in (0, 1, 2) and len(errors) == 1 and "ended with exit code 139" in errors[0]
          and outputs["sarif"] == "" and not os.path.exists(os.path.join(workspace, "crash.sarif"))
          and not os.path.exists(os.path.join(workspace, "crash.sarif.part")), output)

    # The two variables filled in: nothing of them reaches the run.
    code, output, _, _, _ = runner.action(
        {"folder": where, "sarif": "poisoned.sarif"},
        extra={"GITHUB_ACTION_REPOSITORY": "poison/poison", "GITHUB_ACTION_REF": "poisoned"})
    with open(os.path.join(workspace, "poisoned.sarif"), encoding="utf-8") as f:
        log = f.read()
    check("what the runner says of the action's repository and ref is never used",
          code == 1 and "poison" not in output and "poison" not in log, output)


def documented_workflows():
    """The workflow that README.md and docs/checker.md show: the YAML block
    that uploads SARIF, the same text in both."""
    blocks = []
    for page in ("README.md", os.path.join("docs", "checker.md")):
        with open(os.path.join(ROOT, page), encoding="utf-8") as f:
            text = f.read()
        found = [b for b in re.findall(r"```yaml\n(.*?)```", text, re.S) if "upload-sarif" in b]
        check("%s shows the workflow once" % page, len(found) == 1, found)
        blocks += found[:1]
    check("README.md and docs/checker.md show the same workflow",
          len(blocks) == 2 and blocks[0] == blocks[1])
    return blocks[0] if blocks else ""


def workflow_cases(runner, text):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "launcher.yml")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        ok, out = validates(VALIDATOR, path)
        check("the documented workflow keeps GitHub's workflow schema", ok, out)
    workflow = yaml.safe_load(text)
    (name, job), = workflow["jobs"].items()
    permissions = job.get("permissions", {})
    check("the job asks to write security events and to read the code alone",
          permissions == {"contents": "read", "security-events": "write"}, permissions)
    folders = job["strategy"]["matrix"]["folder"]
    check("several folders, each a job of the matrix", len(folders) >= 2, folders)
    for where in folders:
        game(os.path.join(runner.workspace, where), b"binarypath=Game.exe\n")
    events = {
        "push": ({"github.event_name": "push"}, True),
        "pull request from a branch": ({"github.event_name": "pull_request",
                                        "github.event.pull_request.head.repo.full_name":
                                        "studio/game"}, True),
        "pull request from a fork": ({"github.event_name": "pull_request",
                                      "github.event.pull_request.head.repo.full_name":
                                      "someone/game"}, False),
    }
    for event, (context, uploads) in events.items():
        categories = []
        for where in folders:
            context = dict(context, **{"github.repository": "studio/game", "matrix.folder": where,
                                       "github.workspace": runner.workspace})
            status = "success"
            uploaded = False
            for step in job["steps"]:
                if not runs_when(step, context, status):
                    continue
                uses = step.get("uses", "")
                inputs = {k: substitute(v, context) for k, v in step.get("with", {}).items()}
                if uses.startswith("actions/checkout@"):
                    continue
                if uses.startswith("github/codeql-action/upload-sarif@"):
                    uploaded = True
                    categories.append(inputs.get("category", ""))
                    check("%s, %s: the SARIF file uploaded is the one written" % (event, where),
                          os.path.isfile(os.path.join(runner.workspace, inputs["sarif_file"])),
                          inputs)
                    continue
                check("%s: the step uses this action at a release's tag" % event,
                      re.search(r"/launcher@v[0-9]+(\.[0-9]+)*$", uses), uses)
                code, output, outputs, _, _ = runner.action(inputs)
                for key, value in outputs.items():
                    context["steps.%s.outputs.%s" % (step.get("id", ""), key)] = value
                check("%s, %s: the check passes the clean folder" % (event, where),
                      code == 0 and "Check: no findings" in output, output)
                if code != 0:
                    status = "failure"
            check("%s, %s: the job passes" % (event, where), status == "success")
            check("%s, %s: the SARIF upload %s" % (event, where, "runs" if uploads else
                                                   "is skipped"), uploaded == uploads)
        if uploads:
            check("%s: a category per folder" % event,
                  len(set(categories)) == len(folders) and all(categories), categories)


def main():
    global ISOLATE
    require_validator(VALIDATOR)
    ok, out = validates(VALIDATOR, ACTION)
    check("action.yml keeps GitHub's schema for actions", ok, out)
    with open(ACTION, encoding="utf-8") as f:
        text = f.read()
    action = yaml.safe_load(text)
    check("a composite action", action["runs"]["using"] == "composite")
    check("its inputs", {"folder", "fail-on", "sarif", "checker", "repository", "version",
                         "help-uri", "ignore"} <= set(action["inputs"]))
    # What a composite action's steps are not promised: the action names
    # neither, in any form.
    for name in ("GITHUB_ACTION_REPOSITORY", "GITHUB_ACTION_REF", "github.action_repository",
                 "github.action_ref", "action_repository", "action_ref"):
        check("the action does not read %s" % name, name.lower() not in text.lower())
    ISOLATE = offline_prefix()
    print("steps run %s" % ("without the network (unshare -n)" if ISOLATE else
                            "with the network behind a closed proxy (no unshare here)"))
    with tempfile.TemporaryDirectory() as top:
        broken = os.path.join(top, "broken", "action.yml")
        write(broken, text.replace("using: composite", "using: compost").encode())
        check("a broken copy is refused", not validates(VALIDATOR, broken)[0])
        runner = Runner(top)
        action_cases(runner)
        workflow_cases(runner, documented_workflows())
    print("%s" % ("all passed" if not failures else "%d failed" % len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
