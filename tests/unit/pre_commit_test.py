#!/usr/bin/env python3
"""The repository's pre-commit hook, run for real by Debian's pre-commit
(`pre-commit try-repo`) in a fixture repository: it passes a clean folder,
fails a broken one with its findings, checks only the folders of the files
given, and passes once the finding is accepted.

    pre_commit_test.py SOURCE LAUNCHER_PREVIEW
"""
import os
import shutil
import subprocess
import sys
import tempfile

SOURCE, PREVIEW = os.path.realpath(sys.argv[1]), os.path.realpath(sys.argv[2])
failures = []


def check(what, condition, detail=""):
    if not condition:
        failures.append(what)
        print("FAIL:", what, "\n" + detail)


def program():
    data = bytearray(64 + 24 + 224)
    data[0:2] = b"MZ"
    data[0x3C] = 64
    data[64:68] = b"PE\0\0"
    data[68:70] = (0x14C).to_bytes(2, "little")
    data[84:86] = (224).to_bytes(2, "little")
    data[88:90] = (0x10B).to_bytes(2, "little")
    data[88 + 92:88 + 96] = (16).to_bytes(4, "little")
    return bytes(data)


def write(root, name, data):
    path = os.path.join(root, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def main():
    pre_commit = shutil.which("pre-commit")
    if pre_commit is None:
        print("FAIL: no pre-commit: run scripts/install-deps.sh, which installs Debian's "
              "pre-commit package")
        return 1
    with tempfile.TemporaryDirectory() as top:
        repo = os.path.join(top, "repo")
        env = dict(os.environ, PRE_COMMIT_HOME=os.path.join(top, "cache"), LAUNCHER_PREVIEW=PREVIEW,
                   HOME=top, GIT_CONFIG_NOSYSTEM="1", GIT_AUTHOR_NAME="t", GIT_AUTHOR_EMAIL="t@t",
                   GIT_COMMITTER_NAME="t", GIT_COMMITTER_EMAIL="t@t")
        env.pop("GIT_DIR", None)

        def git(*args):
            subprocess.run(["git", *args], cwd=repo, env=env, check=True, capture_output=True)

        def hook(*args):
            done = subprocess.run([pre_commit, "try-repo", SOURCE, "launcher-preview", *args],
                                  cwd=repo, env=env, capture_output=True, check=False)
            return done.returncode, (done.stdout + done.stderr).decode(errors="replace")

        os.makedirs(repo)
        git("init", "-q")
        write(repo, "good/Game.exe", program())
        write(repo, "good/launcher_settings.cfg", b"binarypath=Game.exe\n")
        write(repo, "notes.txt", b"not a settings file\n")
        git("add", "-A")
        code, out = hook("--all-files")
        check("a clean folder passes", code == 0 and "Passed" in out, out)

        write(repo, "dist/My Game/Game.exe", program())
        write(repo, "dist/My Game/launcher_settings.cfg", b"binarypath=Game.exe\nvolume=3\n")
        git("add", "-A")
        code, out = hook("--all-files")
        check("a broken folder fails, with its finding from the repository's root",
              code == 1 and "Failed" in out and
              "dist/My Game/launcher_settings.cfg:2: warning: 'volume' is not a key" in out and
              "[unknown-key]" in out, out)
        code, out = hook("--files", "good/launcher_settings.cfg", "notes.txt")
        check("only the folders of the files given", code == 0 and "unknown-key" not in out, out)
        code, out = hook("--files", "notes.txt")
        check("no settings file among them: nothing to check", code == 0 and "Skipped" in out, out)

        # Folder names that a shell, sed or a list of lines would take apart:
        # each is checked, and its findings are shown under its own name.
        # The launcher finds its file in any case of letters, and so does the hook.
        odd = ["odd|&\\1 name", "--dashed", "new\nline", "Upper"]
        for name in odd:
            write(repo, name + "/Game.exe", program())
            write(repo, name + ("/LAUNCHER_SETTINGS.CFG" if name == "Upper" else
                                "/launcher_settings.cfg"), b"binarypath=Game.exe\nvolume=3\n")
        git("add", "-A")
        code, out = hook("--all-files")
        check("odd folder names: each folder checked, its findings shown",
              code == 1 and "no such folder" not in out and "unknown option" not in out and
              "odd|&\\1 name/launcher_settings.cfg:2: warning: 'volume'" in out and
              # No Windows folder has that name: the check says so too.
              "odd|&\\1 name: 1 error, 1 warning" in out and "[path-name]" in out and
              "--dashed/launcher_settings.cfg:2: warning: 'volume'" in out and
              "line/launcher_settings.cfg:2: warning: 'volume'" in out and
              "Upper/LAUNCHER_SETTINGS.CFG:2: warning: 'volume'" in out, out)
        # Every changed folder in one call of the checker, each with its count.
        calls = os.path.join(top, "calls")
        wrapper = os.path.join(top, "logged-preview")
        with open(wrapper, "w", encoding="utf-8") as f:
            f.write('#!/bin/sh\necho call >>"%s"\nexec "%s" "$@"\n' % (calls, PREVIEW))
        os.chmod(wrapper, 0o755)
        env["LAUNCHER_PREVIEW"] = wrapper
        code, out = hook("--all-files")
        with open(calls, encoding="utf-8") as f:
            logged = f.read().splitlines()
        env["LAUNCHER_PREVIEW"] = PREVIEW
        check("all the folders in one call, one count a folder, the worst exit code",
              code == 1 and logged == ["call"] and "good: no findings" in out and
              "dist/My Game: 0 errors, 1 warning" in out and
              "Upper: 0 errors, 1 warning" in out, "%s\n%s" % (logged, out))
        for name in odd:
            shutil.rmtree(os.path.join(repo, name))
        git("add", "-A")
        # One folder alone: the checker's count names none, the hook does.
        write(repo, "dist/My Game/launcher_settings.cfg", b"binarypath=Game.exe\nvolume=3\n")
        git("add", "-A")
        code, out = hook("--files", "dist/My Game/launcher_settings.cfg")
        check("one folder: its count named by the hook",
              code == 1 and "dist/My Game: 0 errors, 1 warning" in out, out)

        write(repo, "dist/My Game/launcher_settings.cfg",
              b"binarypath=Game.exe\n# launcher-preview: ignore unknown-key\nvolume=3\n")
        git("add", "-A")
        code, out = hook("--all-files")
        check("an accepted finding passes", code == 0, out)
        write(repo, "dist/My Game/launcher_settings.cfg",
              b"binarypath=Game.exe\n# launcher-preview: ignore unknown-keys\nvolume=3\n")
        git("add", "-A")
        code, out = hook("--all-files")
        check("an unknown name in the file fails with its message",
              code != 0 and "no finding is named 'unknown-keys'" in out, out)
    print("all passed" if not failures else "%d failed" % len(failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
