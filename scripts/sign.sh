#!/usr/bin/env bash
# Signs a Windows executable (launcher.exe, launcher-preview.exe, any PE
# file) with Authenticode, using osslsigncode.
#   scripts/sign.sh --cert FILE [--key FILE] [--password-file FILE | --password-env NAME]
#                   [--timestamp URL] [--name TEXT] [--url URL] IN OUT
#   scripts/sign.sh --cert FILE ... --bundle DIR
# --bundle signs every .exe of a release folder in place, writes its
# SHA256SUMS again and, beside them, SHA256SUMS.sig: a detached CMS signature
# (DER) of SHA256SUMS made with openssl and the same certificate.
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
       scripts/sign.sh --cert FILE ... --bundle DIR
TEXT
}
fail() { echo "sign.sh: $*" >&2; exit 2; }

cert="" key="" password_file="" password_env="" timestamp="" name="" url="" bundle=""
given=("$@")
files=()
while [ $# -gt 0 ]; do
  case "$1" in
    --cert | --key | --password-file | --password-env | --timestamp | --name | --url | --bundle)
      [ $# -ge 2 ] || { usage; fail "$1 needs a value"; }
      case "$1" in
        --cert) cert=$2 ;;
        --key) key=$2 ;;
        --password-file) password_file=$2 ;;
        --password-env) password_env=$2 ;;
        --timestamp) timestamp=$2 ;;
        --name) name=$2 ;;
        --url) url=$2 ;;
        --bundle) bundle=$2 ;;
      esac
      shift 2
      ;;
    -h | --help) usage; exit 0 ;;
    --password | --pass) usage; fail "$1: give the password with --password-file or --password-env" ;;
    -*) usage; fail "unknown option: $1" ;;
    *) files+=("$1"); shift ;;
  esac
done
if [ -n "$bundle" ]; then
  [ ${#files[@]} -eq 0 ] || { usage; fail "--bundle signs the folder in place: give no other file"; }
else
  [ ${#files[@]} -eq 2 ] || { usage; fail "give one input and one output file"; }
fi
[ -n "$cert" ] || { usage; fail "no certificate: give --cert FILE"; }
[ -f "$cert" ] && [ -r "$cert" ] || fail "no such certificate file: $cert"
[ -z "$key" ] || { [ -f "$key" ] && [ -r "$key" ]; } || fail "no such key file: $key"
[ -z "$password_file" ] || [ -z "$password_env" ] || fail "give --password-file or --password-env, not both"
[ -z "$password_file" ] || [ -f "$password_file" ] || fail "no such password file: $password_file"
if [ -n "$password_env" ]; then
  [[ "$password_env" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] || fail "not a variable name: $password_env"
  [ -n "${!password_env+set}" ] || fail "the environment variable $password_env is not set"
fi

# The bundle: each program signed as alone, then the sums and their
# signature, every file moved into place only when all are made.
if [ -n "$bundle" ]; then
  [ -d "$bundle" ] && [ -f "$bundle/SHA256SUMS" ] || fail "not a release folder (no SHA256SUMS): $bundle"
  command -v openssl >/dev/null || fail "openssl is not installed (scripts/install-deps.sh installs it)"
  options=()
  for ((i = 0; i < ${#given[@]}; i++)); do
    if [ "${given[$i]}" = --bundle ]; then i=$((i + 1)); else options+=("${given[$i]}"); fi
  done
  work=$(mktemp -d "$bundle/.sign.XXXXXX")
  trap 'rm -rf "$work"' EXIT
  mapfile -t programs < <(cd "$bundle" && find . -path ./.sign.\* -prune -o -type f -iname '*.exe' -print | sed 's|^\./||' | LC_ALL=C sort)
  [ ${#programs[@]} -gt 0 ] || fail "no .exe in $bundle"
  for program in "${programs[@]}"; do
    mkdir -p "$work/signed/$(dirname "$program")"
    "$0" "${options[@]}" "$bundle/$program" "$work/signed/$program" >/dev/null
  done
  (cd "$bundle" && find . -path ./.sign.\* -prune -o -type f ! -name SHA256SUMS ! -name SHA256SUMS.sig -print |
    sed 's|^\./||' | LC_ALL=C sort) >"$work/files"
  while IFS= read -r file; do
    if [ -f "$work/signed/$file" ]; then (cd "$work/signed" && sha256sum "$file"); else (cd "$bundle" && sha256sum "$file"); fi
  done <"$work/files" >"$work/SHA256SUMS"
  # openssl reads the key as PEM: a PKCS#12 file is opened into the work
  # folder, readable by this user alone, and removed with it.
  passin=()
  [ -z "$password_file" ] || passin=(-passin "file:$password_file")
  [ -z "$password_env" ] || passin=(-passin "env:$password_env")
  if [ -n "$key" ]; then
    signer=(-signer "$cert" -inkey "$key")
  else
    (umask 077 && openssl pkcs12 -in "$cert" -nodes "${passin[@]}" -out "$work/signer.pem" 2>"$work/log") || {
      grep -qiE 'mac verify|invalid password' "$work/log" && fail "could not read the key: the password is wrong"
      fail "could not read the certificate and key of $cert with openssl"
    }
    signer=(-signer "$work/signer.pem")
    passin=()
  fi
  openssl cms -sign -binary -md sha256 -nosmimecap -in "$work/SHA256SUMS" "${signer[@]}" "${passin[@]}" \
    -outform DER -out "$work/SHA256SUMS.sig" 2>"$work/log" || {
    sed 's/^/  openssl: /' "$work/log" >&2
    fail "openssl could not sign SHA256SUMS"
  }
  for program in "${programs[@]}"; do
    chmod --reference="$bundle/$program" "$work/signed/$program" 2>/dev/null || true
    mv "$work/signed/$program" "$bundle/$program"
  done
  chmod --reference="$bundle/SHA256SUMS" "$work/SHA256SUMS" "$work/SHA256SUMS.sig" 2>/dev/null || true
  mv "$work/SHA256SUMS" "$bundle/SHA256SUMS"
  mv "$work/SHA256SUMS.sig" "$bundle/SHA256SUMS.sig"
  echo "signed: ${programs[*]}, SHA256SUMS.sig in $bundle"
  exit 0
fi
in=${files[0]}
out=${files[1]}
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
