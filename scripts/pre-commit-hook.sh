#!/usr/bin/env bash
# The pre-commit hook: checks, for every locale, each folder that holds one
# of the launcher_settings.cfg files given, with the launcher-preview that
# LAUNCHER_PREVIEW names or the one on PATH.
#   pre-commit-hook.sh [CHECKER OPTIONS...] FILE...
# Options are the arguments that are not settings files; without --fail-on
# or --strict among them, a warning or an error fails the commit.
set -uo pipefail
checker=${LAUNCHER_PREVIEW:-$(command -v launcher-preview || true)}
[ -n "$checker" ] && [ -x "$checker" ] || {
  echo "launcher-preview hook: no launcher-preview: put it on PATH or name it in LAUNCHER_PREVIEW" >&2
  exit 2
}
options=()
folders=()
# The launcher finds its settings file in any case of letters.
shopt -s nocasematch
for argument in "$@"; do
  case "$argument" in
    launcher_settings.cfg | */launcher_settings.cfg) folders+=("$(dirname -- "$argument")") ;;
    *) options+=("$argument") ;;
  esac
done
shopt -u nocasematch
case " ${options[*]-} " in
  *" --fail-on "* | *" --strict "*) ;;
  *) options+=(--fail-on warning) ;;
esac
status=0
# Folder names may hold any byte but NUL: a newline too.
while IFS= read -r -d '' folder; do
  [ -n "$folder" ] || continue
  # A name that begins with '-' is no option of the checker's.
  given=$folder
  [ "${folder#-}" = "$folder" ] || given=./$folder
  output=$("$checker" "$given" --all-locales --path-base . "${options[@]}" --format text 2>&1)
  code=$?
  # The findings and the count, without the table of locales.
  while IFS= read -r line; do
    case "$line" in
      "Check: "*) printf '%s: %s\n' "$folder" "${line#Check: }" ;;
      *) printf '%s\n' "$line" ;;
    esac
  done < <(grep -iE '^(.*/)?launcher_settings\.cfg(:[0-9]+)?: |^Check: |^launcher-preview: ' <<<"$output")
  [ "$code" -le "$status" ] || status=$code
done < <(printf '%s\0' "${folders[@]+"${folders[@]}"}" | LC_ALL=C sort -zu)
exit "$status"
