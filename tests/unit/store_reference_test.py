#!/usr/bin/env python3
"""The launcher's readers of store files against reference readers, on
files generated from a fixed seed and on hostile shapes as large as the
launcher reads (deep nesting, many tiny tokens, long strings): Steam's app
manifests against python3-vdf, GOG's info files against Python's json. Both
must give the same answer for every file: whether it is well-formed, and the
values the launcher takes from it. Beyond the references, a file nested
deeper than the launcher's limit is not well-formed. GOG's files hold
strings and keys of characters beyond ASCII too, some of them not UTF-8,
which Python decodes strictly before its json reads the text.
   store_reference_test.py READER_TOOL [COUNT]"""
import json
import os
import random
import re
import subprocess
import sys
import tempfile
from decimal import Decimal

import vdf

WORDS = ["english", "german", "schinese", "latam", "koreana", "brazilian", "My Game",
         "Gäme 日本", "a \"quoted\" one", "back\\slash", "", "1207658924", "x" * 40]
KEYS = ["appid", "name", "StateFlags", "buildid", "LastOwner", "SizeOnDisk", "depots",
        "InstalledDepots", "manifest", "size", "BetaKey", "DisableAutoUpdate"]


def mixed_case(rng, word):
    return "".join(c.upper() if rng.random() < 0.4 else c.lower() for c in word)


def quoted(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def steam_block(rng, depth, lines, indent, used):
    for _ in range(rng.randrange(0, 5)):
        key = rng.choice(KEYS) + str(rng.randrange(100))
        if key.lower() in used:
            continue
        used.add(key.lower())
        if depth < 4 and rng.random() < 0.3:
            lines.append(indent + quoted(key))
            lines.append(indent + "{")
            steam_block(rng, depth + 1, lines, indent + "\t", set())
            lines.append(indent + "}")
        else:
            comment = "\t\t// " + rng.choice(WORDS) if rng.random() < 0.1 else ""
            lines.append(indent + quoted(key) + "\t\t" + quoted(rng.choice(WORDS)) + comment)


def steam_manifest(rng):
    lines = []
    if rng.random() < 0.2:
        lines.append("// written by Steam")
    lines.append(quoted(mixed_case(rng, "AppState")))
    lines.append("{")
    used = set()
    steam_block(rng, 1, lines, "\t", used)
    parts = []
    if rng.random() < 0.85:
        parts.append("installdir")
    if rng.random() < 0.6:
        parts.append("UserConfig")
    if rng.random() < 0.6:
        parts.append("MountedConfig")
    rng.shuffle(parts)
    for part in parts:
        if part == "installdir":
            lines.append("\t" + quoted(mixed_case(rng, "installdir")) + "\t\t" +
                         quoted(rng.choice(WORDS)))
            continue
        lines.append("\t" + quoted(mixed_case(rng, part)))
        lines.append("\t{")
        inner = set()
        steam_block(rng, 2, lines, "\t\t", inner)
        if rng.random() < 0.8:
            lines.append("\t\t" + quoted(mixed_case(rng, "language")) + "\t\t" +
                         quoted(rng.choice(WORDS)))
        lines.append("\t}")
    steam_block(rng, 1, lines, "\t", used)
    lines.append("}")
    text = "\n".join(lines) + "\n"
    damage = rng.random()
    if damage < 0.05:
        text = text[:rng.randrange(len(text))]  # cut short
    elif damage < 0.08:
        text += "}\n"  # a block closed twice
    return text.encode("utf-8")


# The deepest nesting the readers take (stores/keyvalues.h, stores/gog_info.h)
# and the largest file the launcher reads.
STEAM_DEPTH = 32
GOG_DEPTH = 64
FILE_LIMIT = 1024 * 1024


def depth_of(value):
    """How deep containers nest in a parsed value (a scalar is 0 deep)."""
    deepest = 0
    level = [value]
    while True:
        level = [item for item in level if isinstance(item, (dict, list))]
        if not level:
            return deepest
        deepest += 1
        level = [inner for item in level
                 for inner in (item.values() if isinstance(item, dict) else item)]


def steam_hostile():
    """Blocks nested around the limit, many tiny pairs and comments, a long
    value: one token a line, as vdf reads them."""
    def nested(count):
        return "".join('"a"\n{\n' for _ in range(count)) + "}\n" * count

    head = '"AppState"\n{\n"installdir"\t"My Game"\n'
    language = '"UserConfig"\n{\n"language"\t"german"\n}\n'
    files = []
    for count in (STEAM_DEPTH - 2, STEAM_DEPTH - 1, STEAM_DEPTH, STEAM_DEPTH + 5):
        files.append(head + language + nested(count) + "}\n")
    files.append(head + language + nested(STEAM_DEPTH - 1) * 2000 + "}\n")
    files.append(head + nested(40000) + "}\n")
    files.append(head + language + '""\t""\n' * 100000 + "}\n")
    files.append(head + language + "//\n" * 200000 + "}\n")
    files.append(head + language + '"a"\t"' + "x" * (FILE_LIMIT - 200) + '"\n}\n')
    files.append(head + language + '"a"\t"' + '\\"' * 200000 + '"\n}\n')
    return [text.encode("utf-8") for text in files]


def find(mapping, name):
    for key, value in mapping.items():
        if key.lower() == name:
            return value
    return None


def steam_answer(data):
    try:
        tree = vdf.loads(data.decode("utf-8"))
    except (SyntaxError, ValueError):
        return "0"
    # vdf's tree holds the file's blocks in one more dictionary.
    if depth_of(tree) - 1 > STEAM_DEPTH:
        return "0"
    app = find(tree, "appstate")
    app = app if isinstance(app, dict) else {}
    installdir = find(app, "installdir")
    language = ""
    for block in ("userconfig", "mountedconfig"):
        inner = find(app, block)
        found = find(inner, "language") if isinstance(inner, dict) else None
        if isinstance(found, str) and found and not language:
            language = found
    installdir = installdir if isinstance(installdir, str) else "-"
    return "1 " + installdir + "\t" + (language or "-")


def escaped(rng, text):
    out = []
    for c in text:
        r = rng.random()
        if ord(c) > 0xFFFF or (r < 0.2 and ord(c) > 0x7F):
            out.append(json.dumps(c)[1:-1])  # \u escapes, surrogate pairs for the rest
        elif r < 0.3:
            out.append("\\u%04x" % ord(c) if r < 0.25 else "\\u%04X" % ord(c))
        elif c in '"\\':
            out.append("\\" + c)
        else:
            out.append(c)
    return '"' + "".join(out) + '"'


TAGS = ["en-US", "de-DE", "zh-Hans", "pt-BR", "ko-KR", "es-MX", "fr", "\U0001F600x", "日本語"]

# Bytes beyond ASCII as a string holds them, unescaped: characters of two to
# four bytes at the ends of their ranges and in runs longer than a block,
# and what is not UTF-8. The bytes that are not are written as the lone
# surrogates that "surrogateescape" turns back into them.
GOOD_RAW = ["é", "ß", "\u0080", "\u07ff", "\u0800", "\ud7ff", "\ue000", "\ufffe", "\uffff",
            "日本", "\U00010000", "\U0010ffff", "\U0001F600", "Я" * 9, "日" * 30]
BAD_RAW = [b"\xe9", b"\xff", b"\xfe", b"\x80", b"\xbf", b"\xc3\xa9\xa9", b"\xc0\x80",
           b"\xc1\xbf", b"\xe0\x80\x80", b"\xe0\x9f\xbf", b"\xf0\x80\x80\x80",
           b"\xf0\x8f\xbf\xbf", b"\xed\xa0\x80", b"\xed\xbf\xbf", b"\xed\xa0\xbd\xed\xb8\x80",
           b"\xf4\x90\x80\x80", b"\xf5\x80\x80\x80", b"\xf7\xbf\xbf\xbf",
           b"\xf8\x88\x80\x80\x80", b"\xc3", b"\xe6\x97", b"\xf0\x9f\x98"]
# Escapes among them, halves of a surrogate pair too, now and then alone
# (no escaped newline: the reader tool writes one line a file).
RAW_OTHERS = ["x", "Caf", " ", "x" * 17, "\\t", "\\u00e9", "\\\"", "\\ud83d", "\\ude00"]


def raw_string(rng, bad):
    """A string of characters beyond ASCII written as they are, with one part
    that is not UTF-8 at the rate `bad`."""
    parts = [rng.choice(GOOD_RAW) if rng.random() < 0.5 else rng.choice(RAW_OTHERS)
             for _ in range(rng.randrange(1, 6))]
    if rng.random() < bad:
        parts.insert(rng.randrange(len(parts) + 1),
                     rng.choice(BAD_RAW).decode("utf-8", "surrogateescape"))
    return '"' + "".join(parts) + '"'


def a_string(rng, words, raw):
    """One of `words`, escaped now and then, or a string of raw bytes beyond
    ASCII: `raw` is (how often, how often one is not UTF-8)."""
    if rng.random() < raw[0]:
        return raw_string(rng, raw[1])
    return escaped(rng, rng.choice(words))


def json_value(rng, depth, raw=(0, 0)):
    r = rng.random()
    if depth < 5 and r < 0.15:
        return "{" + ", ".join(a_string(rng, KEYS, raw) + ": " + json_value(rng, depth + 1, raw)
                               for _ in range(rng.randrange(3))) + "}"
    if depth < 5 and r < 0.3:
        return "[" + ",".join(json_value(rng, depth + 1, raw)
                              for _ in range(rng.randrange(3))) + "]"
    if r < 0.45:
        return rng.choice(["true", "false", "null", "0", "-12", "3.25e+2", "1E-3"])
    return a_string(rng, WORDS + TAGS, raw)


def id_text(rng, number):
    """A number as GOG might write an id: a number or a string, in any of
    JSON's ways of writing that number."""
    forms = [str(number), str(number) + ".0", str(number) + "e0", str(number) + "0e-1",
             "%.3fe3" % (number / 1000.0) if number % 1000 == 0 else str(number)]
    text = rng.choice(forms)
    return escaped(rng, text) if rng.random() < 0.5 else text


def easy_run(rng):
    """An array of the elements the reader takes at a look, with now and
    then one that breaks their run."""
    easy = ["0", "7", "[]", "{}"]
    other = ["12", "-1", "0.5", "[0]", '""', '{"":1}', "[[]]", " 0", "{ }"]
    items = [rng.choice(easy) if rng.random() < 0.9 else rng.choice(other)
             for _ in range(rng.randrange(40))]
    return "[" + ",".join(items) + "]"


def gog_info(rng):
    # Most files as GOG writes them; some with strings of raw characters
    # beyond ASCII, in keys and values, now and then one that is not UTF-8.
    raw = rng.choice([(0, 0), (0, 0), (0.3, 0), (0.3, 0.1), (0.5, 0.3)])
    members = []
    if rng.random() < 0.3:
        members.append('"a":' + easy_run(rng))
    if rng.random() < 0.2:
        # Tiny members of the root, as the reader takes them at a look.
        values = ["0", "5", "5", "12", "[]", '""']
        members += ['"":' + rng.choice(values) for _ in range(rng.randrange(20))]
    game = rng.randrange(1000000000, 2000000000)
    if rng.random() < 0.1:
        game = game // 1000 * 1000
    r = rng.random()
    if r < 0.05:
        # The same container or literal for both: never the same id.
        same = rng.choice(["{}", "[]", "[1]", '{"a": 1}', "true", "false", "null"])
        members.append('"gameId": ' + same)
        members.append('"rootGameId": ' + same)
    else:
        members.append('"gameId": ' + id_text(rng, game))
        if r < 0.35:
            members.append('"rootGameId": ' + id_text(rng, game))
        elif r < 0.5:
            members.append('"rootGameId": ' + id_text(rng, game + rng.choice([1, -1, 10])))
        elif r < 0.55:
            members.append('"rootGameId": null')
        elif r < 0.6:
            members.append('"rootGameId": ' + json_value(rng, 4, raw))
    r = rng.random()
    if r < 0.6:
        items = [json_value(rng, 3, raw) if rng.random() < 0.2 else a_string(rng, TAGS, raw)
                 for _ in range(rng.randrange(4))]
        members.append('"languages": [' + ", ".join(items) + "]")
    elif r < 0.7:
        members.append('"languages": ' + a_string(rng, TAGS, raw))
    for _ in range(rng.randrange(4)):
        members.append(a_string(rng, KEYS, raw) + ": " + json_value(rng, 1, raw))
    rng.shuffle(members)
    if rng.random() < 0.5:
        text = "{\n  " + ",\n  ".join(members) + "\n}\n"
    else:
        text = "{" + ",".join(members) + "}"
    damage = rng.random()
    if damage < 0.06:
        text = text.replace(",", ",,", 1)
    elif damage < 0.08:
        text = text.replace("\n}", ",\n}", 1)
    elif damage < 0.10:
        text = text.replace(":", "", 1)
    elif damage < 0.12:
        text += "{}"
    data = text.encode("utf-8", "surrogateescape")
    # Cut short at any byte, inside a character beyond ASCII too.
    return data[:rng.randrange(len(data))] if damage < 0.04 else data


def gog_hostile():
    """Nesting around the limit and far beyond it, many tiny tokens and long
    strings, each as large as the launcher reads."""
    def nested(opening, inside, closing, count):
        return opening * count + inside + closing * count

    language = '"languages": ["de-DE"], "gameId": "7", "rootGameId": 7'
    deepest = nested("[", "", "]", GOG_DEPTH - 2)
    room = FILE_LIMIT - 100
    files = [
        '{"a": ' + "[" * (FILE_LIMIT - 6),
        '{"a": ' + nested("[", "", "]", room // 2) + "}",
        nested('{"a":', "1", "}", room // 6),
        nested('{"a":', "[" + language + "]", "}", room // 6),
        '{"a": [' + deepest + "," * (room - len(deepest)),
        '{"a": "' + "x" * room,
        '{"a": [' + "0," * (room // 2) + "]}",
    ]
    for count in (GOG_DEPTH - 3, GOG_DEPTH - 2, GOG_DEPTH - 1, GOG_DEPTH):
        files.append("{" + language + ', "a": ' + nested("[", "", "]", count) + "}")
        files.append("{" + language + ', "a": ' + nested('{"a":', "{}", "}", count - 1) + "}")
        files.append("{" + language + ', "a": ' + nested("[", "0,[],{},[]", "]", count) + "}")
    files += [
        "{" + language + ', "a": [' + (deepest + ",") * (room // (len(deepest) + 1)) + "0]}",
        "{" + language + ', "a": [' + "0," * (room // 2) + "0]}",
        "{" + language + ', "a": [' + "[]," * (room // 3) + "{}]}",
        "{" + language + ', "":0' * (room // 7) + "}",
        # Without blanks, as a writer of compact JSON leaves them: one-digit
        # members and elements of every digit, empty containers, and what
        # breaks their runs.
        "{" + language + "".join(',"":%d' % (i % 10) for i in range(room // 6)) + "}",
        "{" + language + ',"a":[' + '0,1,2,3,[],{},4,5,6,7,8,9,[],12,{},-1,0.5,[0],{"":1},"",' *
        (room // 56) + "9]}",
        '{"languages": [' + '"",' * (room // 3) + '"de"]}',
        "{" + language + ', "a": "' + "x" * room + '"}',
        "{" + language + ', "a": "' + "\\u00e9\\n\\\"\\/日本" * (room // 22) + '"}',
        '{"languages": ["' + "\\ud83d\\ude00x" * (room // 13) + '"]}',
        '{"gameId": "' + "1" * (room // 2) + '", "rootGameId": ' + "1" * (room // 2) + "}",
        '{"gameId": ' + "1" * (room // 2) + ', "rootGameId": ' + "1" * (room // 2 - 1) + "0}",
        "{" + language + ', "a": [' + "0," * (room // 2) + "0]} x",
        # Characters beyond ASCII: three-byte ones in a long string, two-byte
        # ones between ASCII bytes, four-byte ones in a long key, each also
        # with what is not UTF-8 at its end or in its middle.
        "{" + language + ', "a": "' + "日" * (room // 3) + '"}',
        "{" + language + ', "a": "' + "éa" * (room // 3) + '"}',
        "{" + language + ', "' + "\U0001F600" * (room // 4) + '": 0}',
        '{"languages": ["' + "Я" * (room // 2 - 8) + '"]}',
        "{" + language + ', "a": "' + "日" * (room // 3 - 1) + '\udce6\udc97"}',
        "{" + language + ', "a": "' + "éa" * (room // 6) + "\udced\udca0\udc80" +
        "éa" * (room // 6) + '"}',
        "{" + language + ', "' + "\U0001F600" * (room // 8) + "\udcf4\udc90\udc80\udc80" +
        "\U0001F600" * (room // 8) + '": 0}',
        '{"gameId": "1", "languages": ["Caf\udce9 \udcff"]}',
    ]
    made = [text.encode("utf-8", "surrogateescape") for text in files]
    for data in made:
        assert len(data) <= FILE_LIMIT, (len(data), data[:80])
    return made


NUMBER = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?")


def refuse_constant(name):
    raise ValueError("not JSON: " + name)


def gog_id(value):
    """An id as the launcher compares it: a number by its value, written as a
    number or a string; any other string by its text; nothing else."""
    if isinstance(value, Decimal):
        return ("number", value)
    if isinstance(value, str):
        if NUMBER.fullmatch(value):
            return ("number", Decimal(value))
        return ("text", value)
    return None


def gog_answer(data):
    # The bytes decoded strictly as UTF-8, as the launcher takes them: an
    # encoded surrogate is no UTF-8, nor is a text with a byte-order mark
    # JSON. (json.loads of the bytes themselves would take both: it decodes
    # with "surrogatepass" and drops a UTF-8 mark.)
    try:
        info = json.loads(data.decode("utf-8"), parse_int=Decimal, parse_float=Decimal,
                          parse_constant=refuse_constant)
    except (ValueError, RecursionError):
        return "0"
    if not isinstance(info, dict) or depth_of(info) > GOG_DEPTH:
        return "0"
    root = info.get("rootGameId")
    base = root is None or (gog_id(root) is not None and gog_id(root) == gog_id(info.get("gameId")))
    languages = info.get("languages")
    first = "-"
    if isinstance(languages, list):
        for item in languages:
            if isinstance(item, str):
                first = item
                break
    # A lone surrogate (a \u escape without its other half) is one U+FFFD.
    raw = "".join("\ufffd" if 0xD800 <= ord(c) <= 0xDFFF else c for c in first)
    return "1 " + ("1" if base else "0") + "\t" + raw


def utf8(data):
    try:
        data.decode("utf-8")
        return True
    except UnicodeDecodeError:
        return False


def run(tool, kind, files, answers):
    done = subprocess.run([tool, kind] + files, capture_output=True, check=False)
    if done.returncode != 0:
        print("the reader tool failed:", done.stderr.decode(errors="replace"))
        return 1
    # A reader that lets bytes that are not UTF-8 through writes them too.
    ours = done.stdout.decode("utf-8", "surrogateescape").split("\n")[:-1]
    failed = 0
    for path, theirs, mine in zip(files, answers, ours):
        if theirs != mine:
            failed += 1
            if failed <= 5:
                print(kind, "differs on", path, ": reference", repr(theirs), "ours", repr(mine))
                print(open(path, "rb").read()[:400])
    if len(ours) != len(files):
        print(kind, ": the tool gave", len(ours), "answers for", len(files), "files")
        return 1
    found = sum(1 for a in answers if a != "0" and not a.endswith("\t-"))
    print("%s: %d files, %d with a value, %d well-formed, %d differ" %
          (kind, len(files), found, sum(1 for a in answers if a != "0"), failed))
    return 1 if failed or found < len(files) // 4 else 0


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 1500
    rng = random.Random(20261221)
    failed = 0
    with tempfile.TemporaryDirectory() as folder:
        for kind, make, hostile, answer in (("steam", steam_manifest, steam_hostile, steam_answer),
                                            ("gog", gog_info, gog_hostile, gog_answer)):
            files = []
            answers = []
            made = [make(rng) for _ in range(count)] + hostile()
            for i, data in enumerate(made):
                path = os.path.join(folder, "%s-%d" % (kind, i))
                with open(path, "wb") as out:
                    out.write(data)
                files.append(path)
                answers.append(answer(data))
            failed += run(tool, kind, files, answers)
            # GOG's files again as a processor without SSE2 reads them.
            if kind == "gog":
                failed += run(tool, "gog-bytewise", files, answers)
                # Enough of them hold characters beyond ASCII, and enough of
                # those are not UTF-8, to tell a reader that lets them pass.
                wide = sum(1 for data in made if max(data, default=0) >= 0x80)
                ill = sum(1 for data in made if not utf8(data))
                print("gog: %d files with bytes beyond ASCII, %d of them not UTF-8" % (wide, ill))
                if wide < count // 4 or ill < count // 20:
                    failed += 1
    print("%d passed, %d failed" % (4 - failed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
