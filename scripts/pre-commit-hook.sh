#!/usr/bin/env bash
# The pre-commit hook: checks, for every locale, each folder that holds one
# of the launcher_settings.cfg files given, all in one call of the
# launcher-preview that LAUNCHER_PREVIEW names or the one on PATH.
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
  *" --fail-on "* | *" --fail-on="* | *" --strict "*) ;;
  *) options+=(--fail-on warning) ;;
esac
# Each folder once, in a stable order; folder names may hold any byte but
# NUL, a newline too.
given=()
while IFS= read -r -d '' folder; do
  [ -n "$folder" ] && given+=("$folder")
done < <(printf '%s\0' "${folders[@]+"${folders[@]}"}" | LC_ALL=C sort -zu)
[ ${#given[@]} -ne 0 ] || exit 0
# All of them in one call: the checker reports each and exits with the worst
# code. After "--" a name that begins with '-' is a folder too.
output=$("$checker" --all-locales --path-base . "${options[@]}" --format text -- "${given[@]}" 2>&1)
status=$?
# The findings and one count a folder, without the tables of locales. With
# one folder the count names none: the hook names it.
while IFS= read -r line; do
  case "$line" in
    "Check: "*)
      if [ ${#given[@]} -eq 1 ]; then
        printf '%s: %s\n' "${given[0]}" "${line#Check: }"
      else
        printf '%s\n' "${line#Check: }"
      fi
      ;;
    *) printf '%s\n' "$line" ;;
  esac
done < <(grep -iE '^(.*/)?launcher_settings\.cfg(:[0-9]+)?: |^Check: |^launcher-preview: ' <<<"$output")
exit "$status"
