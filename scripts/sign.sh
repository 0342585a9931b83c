#!/usr/bin/env bash
# Signs a Windows executable (launcher.exe, launcher-preview.exe, any PE
# file) with Authenticode, using osslsigncode.
#   scripts/sign.sh --cert FILE [--key FILE] [--password-file FILE | --password-env NAME]
#                   [--timestamp URL] [--name TEXT] [--url URL] IN OUT
# --cert alone is a PKCS#12 file (.p12, .pfx) holding certificate and key;
# with --key, --cert is a PEM certificate (chain) and --key its PEM key. The
# password of either comes from a file or from the environment variable
# named, never from the command line, and is never printed. OUT appears only
# when the signing succeeded.
set -euo pipefail

usage() {
  cat >&2 <<'TEXT'
usage: scripts/sign.sh --cert FILE [--key FILE] [--password-file FILE | --password-env NAME]
                       [--timestamp URL] [--name TEXT] [--url URL] IN OUT
TEXT
}
fail() { echo "sign.sh: $*" >&2; exit 2; }

cert="" key="" password_file="" password_env="" timestamp="" name="" url=""
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cert | --key | --password-file | --password-env | --timestamp | --name | --url)
      [ $# -ge 2 ] || { usage; fail "$1 needs a value"; }
      case "$1" in
        --cert) cert=$2 ;;
        --key) key=$2 ;;
        --password-file) password_file=$2 ;;
        --password-env) password_env=$2 ;;
        --timestamp) timestamp=$2 ;;
        --name) name=$2 ;;
        --url) url=$2 ;;
      esac
      shift 2
      ;;
    -h | --help) usage; exit 0 ;;
    --password | --pass) usage; fail "$1: give the password with --password-file or --password-env" ;;
    -*) usage; fail "unknown option: $1" ;;
    *) files+=("$1"); shift ;;
  esac
done
[ ${#files[@]} -eq 2 ] || { usage; fail "give one input and one output file"; }
in=${files[0]}
out=${files[1]}
[ -n "$cert" ] || { usage; fail "no certificate: give --cert FILE"; }
[ -f "$cert" ] && [ -r "$cert" ] || fail "no such certificate file: $cert"
[ -z "$key" ] || { [ -f "$key" ] && [ -r "$key" ]; } || fail "no such key file: $key"
[ -z "$password_file" ] || [ -z "$password_env" ] || fail "give --password-file or --password-env, not both"
[ -z "$password_file" ] || [ -f "$password_file" ] || fail "no such password file: $password_file"
if [ -n "$password_env" ]; then
  [[ "$password_env" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || fail "not a variable name: $password_env"
  [ -n "${!password_env+set}" ] || fail "the environment variable $password_env is not set"
fi
[ -f "$in" ] || fail "no such input file: $in"
# A PE file: "MZ", and at the offset stored at 0x3C, "PE" and two zero bytes.
pe_offset=$(od -An -t u4 -j 60 -N 4 "$in" 2>/dev/null | tr -d ' ' || true)
if [ "$(head -c 2 "$in")" != "MZ" ] || [ -z "$pe_offset" ] ||
  [ "$(od -An -c -j "$pe_offset" -N 4 "$in" 2>/dev/null | tr -d ' ' || true)" != 'PE\0\0' ]; then
  fail "not a Windows executable (PE file): $in"
fi
out_dir=$(dirname "$out")
[ -d "$out_dir" ] || fail "no such folder for the output: $out_dir"
command -v osslsigncode >/dev/null || fail "osslsigncode is not installed (scripts/install-deps.sh installs it)"

args=(sign -h sha256 -in "$in")
if [ -n "$key" ]; then
  args+=(-certs "$cert" -key "$key")
else
  args+=(-pkcs12 "$cert")
fi
[ -z "$name" ] || args+=(-n "$name")
[ -z "$url" ] || args+=(-i "$url")
[ -z "$timestamp" ] || args+=(-ts "$timestamp")

# Signed beside OUT and moved into place only when whole.
work=$(mktemp -d "$out_dir/.sign.XXXXXX")
trap 'rm -rf "$work"' EXIT
args+=(-out "$work/signed")
status=0
if [ -n "$password_file" ]; then
  osslsigncode "${args[@]}" -readpass "$password_file" >"$work/log" 2>&1 || status=$?
elif [ -n "$password_env" ]; then
  # The password reaches osslsigncode on a pipe, not on any command line.
  printf '%s' "${!password_env}" | osslsigncode "${args[@]}" -readpass /dev/stdin >"$work/log" 2>&1 ||
    status=$?
else
  osslsigncode "${args[@]}" >"$work/log" 2>&1 </dev/null || status=$?
fi
if [ $status -ne 0 ] || [ ! -s "$work/signed" ]; then
  if grep -qiE 'mac verify|wrong password|bad decrypt' "$work/log"; then
    echo "sign.sh: could not read the key: the password is wrong" >&2
  elif grep -qiE 'Failed to read key|No certificate|unable to load' "$work/log"; then
    echo "sign.sh: could not read the key or the certificate: --cert alone must be a PKCS#12 file, --cert with --key a PEM certificate and its PEM key" >&2
  elif [ -n "$timestamp" ] && grep -qiE 'timestamp|curl|connect' "$work/log"; then
    echo "sign.sh: the time-stamp server $timestamp did not answer as expected" >&2
  else
    echo "sign.sh: osslsigncode could not sign $in" >&2
  fi
  sed 's/^/  osslsigncode: /' "$work/log" >&2
  exit 1
fi
chmod --reference="$in" "$work/signed" 2>/dev/null || true
mv "$work/signed" "$out"
echo "signed: $out"
