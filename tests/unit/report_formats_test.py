#!/usr/bin/env python3
"""launcher-preview's three forms agree: for fixture folders that between
them give every finding the check knows, the JSON document is valid against
its schema and holds exactly the text form's findings, and the SARIF log
keeps the rules code-scanning services enforce, the same findings, the
accepted ones as suppressed, only the rules that fired and no path of the
machine that checked.

    report_formats_test.py LAUNCHER_PREVIEW SCHEMA
"""
import json
import os
import re
import struct
import subprocess
import sys
import tempfile

import jsonschema

PREVIEW, SCHEMA = sys.argv[1], sys.argv[2]
FINDING = re.compile(r"^launcher_settings\.cfg:(?:(\d+):)? (error|warning|note): (.*)  \[([a-z0-9-]+)\]$")
SARIF_LEVELS = {"none", "note", "warning", "error"}


def program(machine=0x14C, level=None, subsystem=0, launcher=False):
    """The headers of a program file of `subsystem`, and a manifest asking for `level`, or
    the version information that marks a build of the launcher."""
    wide = machine != 0x14C
    optional = 240 if wide else 224
    data = bytearray(64 + 24 + optional)
    data[0:2] = b"MZ"
    struct.pack_into("<I", data, 0x3C, 64)
    data[64:68] = b"PE\0\0"
    struct.pack_into("<HH", data, 68, machine, 1 if level or launcher else 0)
    struct.pack_into("<H", data, 84, optional)
    struct.pack_into("<H", data, 88, 0x20B if wide else 0x10B)
    struct.pack_into("<H", data, 88 + 68, subsystem)
    directories = 88 + (112 if wide else 96)
    struct.pack_into("<I", data, directories - 4, 16)
    if not level and not launcher:
        return bytes(data)
    address = 0x1000
    struct.pack_into("<I", data, directories + 16, address)
    table = len(data)
    data += bytearray(40)
    manifest = ('<assembly><requestedExecutionLevel level="%s"/></assembly>' % level).encode()
    kind = 24
    if launcher:
        manifest = "LauncherSettingsFile\0launcher_settings.cfg\0".encode("utf-16-le")
        kind = 16
    tree = bytearray(88)
    struct.pack_into("<HII", tree, 14, 1, kind, 0x80000018)
    struct.pack_into("<HII", tree, 38, 1, 1, 0x80000030)
    struct.pack_into("<HII", tree, 62, 1, 0x409, 72)
    struct.pack_into("<II", tree, 72, address + len(tree), len(manifest))
    tree += manifest
    struct.pack_into("<IIII", data, table + 8, len(tree), address, len(tree), len(data) + 0)
    return bytes(data) + bytes(tree)


def utf16(text, mark=True):
    return (b"\xff\xfe" if mark else b"") + text.encode("utf-16-le")


# Each fixture: its settings bytes (None: no file), its files, its folders,
# and the preview's further options.
X86 = program()
FIXTURES = {
    "no-settings": (None, {}, [], []),
    "no-binarypath": (b"languages=English\n", {}, [], []),
    "utf16": (utf16("binarypath=Game.exe\r\n", mark=False), {}, [], []),
    "utf16-marked": (utf16("binarypath=Game.exe\r\n") + b"x", {"Game.exe": X86}, [], []),
    "utf8": (b"\xef\xbb\xbfbinarypath=Game.exe\nvolume=\xc5\n", {"Game.exe": X86}, [], []),
    "lines": (b"binarypath=Game.exe\nlanguages =English\nlocalpath=V\nvolume=3\n"
              b"binarypath Game.exe\nBINARYPATH=Other.exe\nlanguages=Klingon,Latam\r",
              {"Game.exe": X86}, [], []),
    "ctrl-z": (b"binarypath=Game.exe\n\x1a\nvolume=3\n", {"Game.exe": X86}, [], []),
    "values": (b"binarypath=Game.exe\niso_language=yes\nlanguage_path_only=1\n"
               b"force_language=Frnch\nlanguage_source=Display\nexpand_variables=1\n"
               b"arguments=-a\0b\n", {"Game.exe": X86}, [], []),
    "folders": (b"binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n",
                {"Game.exe": X86}, ["V English"], []),
    "no-folders": (b"binarypath=Game.exe\nlanguages=English,German\nlocalepath=V\n",
                   {"Game.exe": X86}, [], []),
    "outside": (b"binarypath=Game.exe\nlocalepath=D:\\Voices\n", {"Game.exe": X86}, [], []),
    "variables": (b"binarypath=%ROOT%\\Game.exe\nexpand_variables=1\n", {}, [], []),
    "environment": (b"binarypath=Game.exe\nenvironmentvars==x,MODE = fast,P=%PATH%,A=1,a=2,S=1;T=2\n",
                    {"Game.exe": X86}, [], []),
    "empty": (b"binarypath=\n", {}, [], []),
    "quotes": (b'binarypath="Game.exe"\n', {}, [], []),
    "missing": (b"binarypath=C:\\G\\missing.exe\n", {}, [], []),
    "folder": (b"binarypath=Game.exe\n", {}, ["Game.exe"], []),
    "text-file": (b"binarypath=Game.exe\n", {"Game.exe": b"not a program"}, [], []),
    "settings-as-program": (b"binarypath=launcher_settings.cfg\n", {}, [], []),
    "launcher-build": (b"binarypath=MyGame.exe\n", {"MyGame.exe": program(launcher=True)}, [], []),
    "not-found": (b"binarypath=bin\\Game.exe\n", {}, [], []),
    "utf8-text": (b"binarypath=Caf\xc3\xa9.exe\n", {"Caf\u00c3\u00a9.exe": X86}, [], []),
    "latin-1": (b"binarypath=Caf\xe9.exe\nenvironmentvars=\xe9 = \xe9\n",
                {"Caf\u00e9.exe": X86}, [], []),
    "machines": (b"binarypath=Game.exe\nbinarypath64=Game64.exe\n",
                 {"Game.exe": program(0x8664), "Game64.exe": program()}, [], []),
    "x64-alone": (b"binarypath=Game.exe\n", {"Game.exe": program(0x8664)}, [], []),
    "x86-windows": (b"binarypath=Game.exe\n", {"Game.exe": program(0x8664)}, [],
                    ["--windows", "x86"]),
    "administrator": (b"binarypath=Setup.exe\n", {"Setup.exe": program(level="requireAdministrator")},
                      [], []),
    "player": (b"binarypath=Server.exe\nworking_folder=Missing\nlog_file=launcher.log\n",
               {"Server.exe": program(subsystem=3)}, [], []),
    "refused-log": (b"binarypath=Game.exe\nlog_file=Game.exe\n", {"Game.exe": X86}, [], []),
    "short-name": (b"binarypath=Game.exe\nlog_file=C:\\PROGRA~2\\Game\\launcher.log\n",
                   {"Game.exe": X86}, [], []),
    "new-console": (b"binarypath=Game.exe\nnew_console=1\n", {"Game.exe": program(subsystem=2)},
                    [], []),
    "store": (b"binarypath=Game.exe\nlanguage_source=store,steam\nlanguages=English\n",
              {"Game.exe": X86, "goggame-1.info": b'{"gameId": "1", "languages": ["ja-JP"]}'},
              [], []),
    "gog-task": (b"binarypath=Game.exe\n",
                 {"Game.exe": X86, "goggame-1.info": b'{"gameId": "1", "playTasks": [{"isPrimary": '
                  b'true, "type": "FileTask", "path": "Game.exe"}]}'}, [], []),
    "steam-app-id": (b"binarypath=Game.exe\n", {"Game.exe": X86}, [], ["--steam-app-id", "42"]),
    "choice": (b"binarypath=Game.exe\nlanguage_source=player,game\nchoose_language=first\n"
               b"languages=English\ngame_language_file=game.ini\ngame_language_key=Language\n",
               {"Game.exe": X86}, [], []),
    "refused-choice": (b"binarypath=Game.exe\nchoose_language=first\nlanguages=English,German\n"
                       b"player_language_file=Game.exe\n", {"Game.exe": X86}, [], []),
    "windows-names": (b"binarypath=Game.exe\nworking_folder=aux\nlocalepath=V?\n"
                      b"binarypath64=" + b"w" * 250 + b"\\Game64.exe\n",
                      {"Game.exe": X86}, ["aux", "V? English"], []),
    "many": (b"binarypath=Game.exe\n" + b"".join(b"volume%d=3\n" % i for i in range(25)),
             {"Game.exe": X86}, [], []),
    # Accepted in the file, for the whole file and for a line, and by
    # --ignore; one name accepts nothing.
    "accepted": (b"\xef\xbb\xbf# launcher-preview: ignore no-binarypath\nbinarypath64=Game.exe\n"
                 b"# launcher-preview: ignore unknown-key, ctrl-z\nvolume=3\nloudness=1\n"
                 b"language=German\n" + b"".join(b"x%d=1\n" % i for i in range(25)),
                 {"Game.exe": X86}, [], ["--ignore", "misspelt-key"]),
}


def make(root, settings, files, folders):
    os.makedirs(root)
    if settings is not None:
        with open(os.path.join(root, "launcher_settings.cfg"), "wb") as f:
            f.write(settings)
    for name, data in files.items():
        with open(os.path.join(root, name), "wb") as f:
            f.write(data)
    for name in folders:
        os.makedirs(os.path.join(root, name))


def run(folder, *options):
    result = subprocess.run([PREVIEW, folder, "--windows-path", "C:\\G", *options],
                            capture_output=True, check=False)
    assert result.stderr == b"", result.stderr
    return result.returncode, result.stdout


def text_findings(output):
    findings = []
    for line in output.decode("utf-8", errors="replace").splitlines():
        match = FINDING.match(line)
        if match:
            number, level, text, name = match.groups()
            findings.append((int(number) if number else None, level, text, name))
    return findings


# Names whose every finding says what to do: their JSON records carry it as
# "fix", not only at the end of the text.
WITH_FIX = {"log-file", "log-file-refused", "player-file", "player-file-refused",
            "program-is-launcher", "locale-folder", "locale-folders-missing", "key-blank",
            "binarypath-quotes", "store-language", "gog-play-task", "console-program",
            "misspelt-key", "path-name", "path-too-long", "short-name"}


def json_findings(document):
    findings = []
    for f in document["findings"]:
        assert f["name"] not in WITH_FIX or f.get("fix"), f
        text = f["message"] + ("; " + f["fix"] if "fix" in f else "")
        findings.append((f.get("line"), f["level"], text, f["name"]))
    return findings


def json_accepted(document):
    return [(f.get("line"), f["level"], f["message"] + ("; " + f["fix"] if "fix" in f else ""),
             f["name"], f["acceptedBy"]["kind"]) for f in document.get("acceptedFindings", [])]


def check_sarif(log, findings, accepted):
    assert log["version"] == "2.1.0" and log["$schema"].endswith("sarif-2.1.0.json"), log
    assert len(log["runs"]) == 1
    sarif_run = log["runs"][0]
    driver = sarif_run["tool"]["driver"]
    assert driver["name"] == "launcher-preview" and driver["version"]
    rules = [rule["id"] for rule in driver["rules"]]
    assert len(rules) == len(set(rules)), rules
    for rule in driver["rules"]:
        assert rule["shortDescription"]["text"], rule
        # Each rule carries its section of the findings page.
        section = rule["help"]["markdown"]
        assert section.startswith("## `%s`\n" % rule["id"]) and "**Fix:**" in section, rule
        assert rule["help"]["text"] == section == rule["fullDescription"]["text"], rule
    # No path of the machine that checked.
    assert "originalUriBaseIds" not in sarif_run, sarif_run["originalUriBaseIds"]
    assert "file:" not in json.dumps(log) and tempfile.gettempdir() not in json.dumps(log)
    results = []
    suppressed = []
    for result in sarif_run["results"]:
        assert result["ruleId"] in rules, result
        assert rules[result["ruleIndex"]] == result["ruleId"], result
        assert result["level"] in SARIF_LEVELS, result
        location = result["locations"][0]["physicalLocation"]
        assert location["artifactLocation"]["uri"] == "launcher_settings.cfg"
        assert location["artifactLocation"]["uriBaseId"] == "FOLDER"
        line = None
        if "region" in location:
            line = location["region"]["startLine"]
            assert isinstance(line, int) and line >= 1, location
        found = (line, result["level"], result["message"]["text"], result["ruleId"])
        if "suppressions" in result:
            kinds = [s["kind"] for s in result["suppressions"]]
            assert len(kinds) == 1 and kinds[0] in ("inSource", "external"), result
            suppressed.append(found + (kinds[0],))
        else:
            results.append(found)
    assert results == findings, (results, findings)
    assert suppressed == accepted, (suppressed, accepted)
    # Only the rules that fired, each once.
    assert set(rules) == {r["ruleId"] for r in sarif_run["results"]}, rules
    return set(rules)


def main():
    with open(SCHEMA, encoding="utf-8") as f:
        schema = json.load(f)
    jsonschema.Draft202012Validator.check_schema(schema)
    validator = jsonschema.Draft202012Validator(schema)
    given = set()
    fired = set()
    # Every name the check knows, as --explain lists them.
    listing = subprocess.run([PREVIEW, "--explain", "?"], capture_output=True, check=False)
    rules = {line.strip() for line in listing.stderr.decode().splitlines()[1:]}
    assert "no-settings" in rules and "unused-ignore" in rules, rules
    with tempfile.TemporaryDirectory() as top:
        for name, (settings, files, folders, options) in FIXTURES.items():
            folder = os.path.join(top, name)
            make(folder, settings, files, folders)
            for extra in ([], ["--all-locales"]):
                code, text = run(folder, *options, *extra)
                findings = text_findings(text)
                json_code, json_out = run(folder, *options, *extra, "--format", "json")
                sarif_code, sarif_out = run(folder, *options, *extra, "--format", "sarif")
                assert code == json_code == sarif_code, (name, code, json_code, sarif_code)
                document = json.loads(json_out.decode("utf-8"))
                errors = sorted(validator.iter_errors(document), key=str)
                assert not errors, (name, [e.message for e in errors])
                assert document["exitCode"] == code, name
                assert json_findings(document) == findings, (name, json_findings(document), findings)
                assert len(document["runs"]) == (37 if extra else 1), name
                accepted = json_accepted(document)
                assert document["counts"]["accepted"] == sum(
                    f.get("count", 1) for f in document["acceptedFindings"]), name
                if accepted:
                    assert (", %d accepted" % document["counts"]["accepted"]).encode() in text, name
                fired |= check_sarif(json.loads(sarif_out.decode("utf-8")), findings, accepted)
                given |= {f[3] for f in findings} | {f[3] for f in accepted}
            # The strict exit code is the same in every form.
            strict = {run(folder, *options, "--strict", "--format", form)[0]
                      for form in ("text", "json", "sarif")}
            assert len(strict) == 1, (name, strict)
        # Several folders in one run: one JSON array of their reports, valid
        # against the same schema, and one SARIF log of a run a folder, each
        # as the folder alone gives it; the exit code the worst.
        plain = [n for n, (_, _, _, options) in FIXTURES.items() if not options]
        folders = [os.path.join(top, n) for n in plain]
        code, out = run(folders[0], *folders[1:], "--format", "json")
        documents = json.loads(out.decode("utf-8"))
        errors = sorted(validator.iter_errors(documents), key=str)
        assert not errors, [e.message for e in errors]
        assert isinstance(documents, list) and len(documents) == len(plain) >= 2, len(documents)
        for name, folder, document in zip(plain, folders, documents):
            alone = json.loads(run(folder, "--format", "json")[1].decode("utf-8"))
            assert json_findings(document) == json_findings(alone), name
            assert document["exitCode"] == alone["exitCode"], name
            assert all(f["file"].endswith(name + "/launcher_settings.cfg")
                       for f in document["findings"]), name
        assert code == max(d["exitCode"] for d in documents), code
        sarif_code, out = run(folders[0], *folders[1:], "--format", "sarif")
        log = json.loads(out.decode("utf-8"))
        assert sarif_code == code and len(log["runs"]) == len(plain), len(log["runs"])
        ids = [r["automationDetails"]["id"] for r in log["runs"]]
        assert len(set(ids)) == len(plain), ids
        for document, sarif_run in zip(documents, log["runs"]):
            assert len(sarif_run["results"]) == len(document["findings"]) + len(
                document["acceptedFindings"]), sarif_run["automationDetails"]
    assert given == rules == fired, ("never given:", rules - given, "not a rule:", given - rules)
    # The version the tool and its reports give is the one the manual names.
    docs = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(SCHEMA))), "docs")
    with open(os.path.join(docs, "building.md"), encoding="utf-8") as f:
        named = re.search(r"\| `LAUNCHER_VERSION` \| the project's version, `([0-9.]+)`", f.read())
    version = subprocess.run([PREVIEW, "--version"], capture_output=True, check=True).stdout
    assert named and version == b"launcher-preview %s\n" % named.group(1).encode(), version
    assert document["tool"]["version"] == named.group(1), document["tool"]
    print("%d fixtures, %d finding names, each alike in text, JSON and SARIF" % (
        len(FIXTURES), len(given)))


if __name__ == "__main__":
    main()
