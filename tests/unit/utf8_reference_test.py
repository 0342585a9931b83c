#!/usr/bin/env python3
"""The settings reader's UTF-8 decoder against Python's own, with
errors="replace" (one U+FFFD for each maximal subpart, as the Unicode
Standard recommends), on random byte strings from a fixed seed.
   utf8_reference_test.py DECODE_TOOL [COUNT]"""
import random
import struct
import subprocess
import sys


def random_bytes(rng):
    # Mostly the bytes that make and break sequences, some ASCII.
    pool = ([0x41, 0x0A, 0x3D] + list(range(0x80, 0xC0, 7)) + [0xBF] +
            list(range(0xC0, 0xC4)) + [0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF, 0xF0, 0xF1, 0xF4,
                                       0xF5, 0xF8, 0xFF, 0x9F, 0xA0, 0x8F, 0x90])
    length = rng.randrange(0, 24)
    if rng.random() < 0.3:
        return bytes(rng.randrange(256) for _ in range(length))
    return bytes(rng.choice(pool) for _ in range(length))


def main():
    tool = sys.argv[1]
    count = int(sys.argv[2]) if len(sys.argv) > 2 else 100000
    rng = random.Random(20261221)
    inputs = [random_bytes(rng) for _ in range(count)]
    request = b"".join(struct.pack("<I", len(b)) + b for b in inputs)
    done = subprocess.run([tool], input=request, capture_output=True, check=False)
    if done.returncode != 0:
        print(f"the decode tool failed with exit code {done.returncode}")
        return 1
    answer = done.stdout
    at = 0
    failed = 0
    for data in inputs:
        (units,) = struct.unpack_from("<I", answer, at)
        at += 4
        ours = answer[at:at + 2 * units]
        at += 2 * units
        theirs = data.decode("utf-8", errors="replace").encode("utf-16-le")
        if ours != theirs:
            failed += 1
            if failed <= 10:
                print(f"{data.hex(' ')}: ours {ours.decode('utf-16-le', 'replace')!r}, "
                      f"Python's {theirs.decode('utf-16-le')!r}")
    print(f"{count - failed} passed, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
