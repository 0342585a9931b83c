#!/usr/bin/env bash
# Signs launcher.exe with throwaway certificates made here, checks the
# signatures, that removing them gives the unsigned bytes back, and that bad
# input gets a clear error, a non-zero exit code and no output file.
#   sign_test.sh SOURCE LAUNCHER_EXE WORK
set -euo pipefail
source=$(realpath "$1")
launcher=$(realpath "$2")
work=$(realpath -m "$3")
sign="$source/scripts/sign.sh"
rm -rf "$work"
mkdir -p "$work"
cd "$work"
failures=0
passes=0
pass() { passes=$((passes + 1)); }
fail() { echo "FAILED: $*" >&2; failures=$((failures + 1)); }

secret='c0rrect-h0rse'
openssl req -x509 -newkey rsa:2048 -keyout plain.key -out cert.pem -days 2 -nodes \
  -subj "/CN=Launcher Test Signer" -addext "extendedKeyUsage=codeSigning" 2>/dev/null
openssl pkcs12 -export -in cert.pem -inkey plain.key -out cert.p12 -passout "pass:$secret"
openssl pkey -in plain.key -aes256 -passout "pass:$secret" -out encrypted.key
printf '%s' "$secret" >password.txt
printf 'wrong' >wrong.txt

# Signs, verifies against the certificate, shows the name and URL, and
# strips back to the unsigned bytes.
signs() {
  local what=$1 out=$2
  shift 2
  local log
  if ! log=$("$sign" "$@" --name "My Game" --url https://example.org/game "$launcher" "$out" 2>&1); then
    fail "$what: sign.sh failed: $log"
    return
  fi
  case "$log" in *"$secret"*) fail "$what: the password was printed" ;; esac
  local verified
  verified=$(osslsigncode verify -CAfile cert.pem -in "$out" 2>&1) || { fail "$what: verify: $verified"; return; }
  grep -q "Text description: My Game" <<<"$verified" || fail "$what: no program name in the signature"
  grep -q "URL description: https://example.org/game" <<<"$verified" || fail "$what: no URL"
  cmp -s "$out" "$launcher" && fail "$what: the file was not changed"
  osslsigncode remove-signature -in "$out" -out "$out.stripped" >/dev/null
  cmp "$out.stripped" "$launcher" || fail "$what: removing the signature does not give the unsigned bytes"
  pass
}
signs "PKCS#12 with a password file" signed-p12.exe --cert cert.p12 --password-file password.txt
LAUNCHER_SIGN_PASSWORD=$secret signs "PEM pair with a password from the environment" \
  signed-pem.exe --cert cert.pem --key encrypted.key --password-env LAUNCHER_SIGN_PASSWORD
signs "PEM pair without a password" signed-plain.exe --cert cert.pem --key plain.key

# Time-stamped by a time-stamp server of the test's own, on loopback.
mkdir tsa
cat >tsa/tsa.cnf <<'TEXT'
[ tsa ]
default_tsa = tsa_config
[ tsa_config ]
serial = ./serial
crypto_device = builtin
signer_digest = sha256
default_policy = 1.2.3.4.1
digests = sha256
accuracy = secs:1
ess_cert_id_alg = sha256
TEXT
echo 01 >tsa/serial
openssl req -x509 -newkey rsa:2048 -keyout tsa/tsa.key -out tsa/tsa.pem -days 2 -nodes \
  -subj "/CN=Launcher Test TSA" -addext "extendedKeyUsage=critical,timeStamping" 2>/dev/null
python3 "$source/tests/exe/timestamp_server.py" tsa --most 5 >tsa/port &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
for _ in $(seq 100); do [ -s tsa/port ] && break; sleep 0.1; done
tsa_url="http://127.0.0.1:$(cat tsa/port)"
if log=$("$sign" --cert cert.p12 --password-file password.txt --timestamp "$tsa_url" "$launcher" stamped.exe 2>&1); then
  verified=$(osslsigncode verify -CAfile cert.pem -TSA-CAfile tsa/tsa.pem -in stamped.exe 2>&1) || true
  if grep -q "Timestamp Server Signature verification: ok" <<<"$verified"; then pass; else fail "time stamp: $verified"; fi
  osslsigncode remove-signature -in stamped.exe -out stamped.stripped >/dev/null
  if cmp -s stamped.stripped "$launcher"; then pass; else fail "time stamp: stripping does not give the unsigned bytes"; fi
else
  fail "time stamp: sign.sh failed: $log"
fi

# A release folder signed in place: every program signed, SHA256SUMS
# written again for them, and SHA256SUMS.sig a detached signature of it
# that openssl verifies with the certificate, and refuses for changed sums.
bundle_of() {
  rm -rf "$1"
  mkdir -p "$1/example"
  cp "$launcher" "$1/launcher.exe"
  cp "$launcher" "$1/example/launcher.exe"
  printf 'read me\n' >"$1/README.md"
  (cd "$1" && sha256sum README.md example/launcher.exe launcher.exe >SHA256SUMS)
}
bundle_of bundle
if log=$("$sign" --cert cert.p12 --password-file password.txt --name "My Game" --bundle bundle 2>&1); then
  for program in launcher.exe example/launcher.exe; do
    if osslsigncode verify -CAfile cert.pem -in "bundle/$program" >/dev/null 2>&1; then pass; else fail "bundle: $program is not signed"; fi
  done
  if (cd bundle && sha256sum --quiet -c SHA256SUMS); then pass; else fail "bundle: SHA256SUMS does not match the signed files"; fi
  if openssl cms -verify -binary -inform DER -in bundle/SHA256SUMS.sig -content bundle/SHA256SUMS \
    -CAfile cert.pem -purpose any -out /dev/null 2>/dev/null; then pass; else fail "bundle: SHA256SUMS.sig does not verify"; fi
  { cat bundle/SHA256SUMS; echo "0000  added.exe"; } >changed-sums
  if openssl cms -verify -binary -inform DER -in bundle/SHA256SUMS.sig -content changed-sums \
    -CAfile cert.pem -purpose any -out /dev/null 2>/dev/null; then fail "bundle: changed sums verify"; else pass; fi
  [ -z "$(find bundle -name '.sign.*')" ] && pass || fail "bundle: a temporary folder was left"
else
  fail "bundle: sign.sh failed: $log"
fi
bundle_of pem-bundle
LAUNCHER_SIGN_PASSWORD=$secret "$sign" --cert cert.pem --key encrypted.key --password-env LAUNCHER_SIGN_PASSWORD \
  --bundle pem-bundle >/dev/null 2>&1 &&
  openssl cms -verify -binary -inform DER -in pem-bundle/SHA256SUMS.sig -content pem-bundle/SHA256SUMS \
    -CAfile cert.pem -purpose any -out /dev/null 2>/dev/null && pass || fail "bundle: PEM pair with a password"
# A wrong password or no release folder: nothing in the folder changes.
bundle_of untouched
cp -R untouched untouched.before
status=0
log=$("$sign" --cert cert.p12 --password-file wrong.txt --bundle untouched 2>&1) || status=$?
[ "$status" -ne 0 ] && grep -q "the password is wrong" <<<"$log" && diff -r untouched untouched.before >/dev/null &&
  pass || fail "bundle with a wrong password: $status $log"
mkdir -p no-sums
status=0
log=$("$sign" --cert cert.p12 --password-file password.txt --bundle no-sums 2>&1) || status=$?
[ "$status" -eq 2 ] && grep -q "not a release folder (no SHA256SUMS): no-sums" <<<"$log" && pass ||
  fail "bundle without SHA256SUMS: $status $log"

# Each: the exit code, a text the message must hold, then the arguments.
refuses() {
  local code=$1 message=$2 log status=0
  shift 2
  rm -f out.exe
  log=$("$sign" "$@" 2>&1) || status=$?
  if [ "$status" -ne "$code" ]; then fail "$*: exit code $status, not $code: $log"; return; fi
  grep -qF "$message" <<<"$log" || { fail "$*: no '$message' in: $log"; return; }
  case "$log" in *"$secret"*) fail "$*: the password was printed" ;; esac
  [ ! -e out.exe ] || { fail "$*: an output file was left"; return; }
  [ -z "$(find . -name '.sign.*')" ] || { fail "$*: a temporary file was left"; return; }
  pass
}
printf 'not a program\r\n' >text.exe
refuses 2 "no such certificate file: missing.p12" --cert missing.p12 --password-file password.txt "$launcher" out.exe
refuses 1 "the password is wrong" --cert cert.p12 --password-file wrong.txt "$launcher" out.exe
LAUNCHER_SIGN_PASSWORD=wrong refuses 1 "the password is wrong" --cert cert.pem --key encrypted.key \
  --password-env LAUNCHER_SIGN_PASSWORD "$launcher" out.exe
refuses 2 "not a Windows executable (PE file): text.exe" --cert cert.p12 --password-file password.txt text.exe out.exe
refuses 2 "no such input file: nothing.exe" --cert cert.p12 --password-file password.txt nothing.exe out.exe
refuses 2 "is not set" --cert cert.p12 --password-env LAUNCHER_NO_SUCH_VARIABLE "$launcher" out.exe
refuses 2 "give the password with --password-file or --password-env" --cert cert.p12 --password "$secret" "$launcher" out.exe
refuses 1 "could not read the key or the certificate" --cert plain.key --key plain.key "$launcher" out.exe
refuses 2 "give one input and one output file" --cert cert.p12 "$launcher"
kill $server 2>/dev/null || true
refuses 1 "did not answer" --cert cert.p12 --password-file password.txt --timestamp "$tsa_url" "$launcher" out.exe

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ] && rm -rf "$work"
[ "$failures" -eq 0 ]
