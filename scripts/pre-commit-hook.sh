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
for argument in "$@"; do
  case "$argument" in
    launcher_settings.cfg | */launcher_settings.cfg) folders+=("$(dirname "$argument")") ;;
    *) options+=("$argument") ;;
  esac
done
case " ${options[*]-} " in
  *" --fail-on "* | *" --strict "*) ;;
  *) options+=(--fail-on warning) ;;
esac
status=0
while IFS= read -r folder; do
  [ -n "$folder" ] || continue
  output=$("$checker" "$folder" --all-locales --path-base . "${options[@]}" --format text 2>&1)
  code=$?
  # The findings and the count, without the table of locales.
  grep -E '^(.*/)?launcher_settings\.cfg(:[0-9]+)?: |^Check: |^launcher-preview: ' <<<"$output" |
    sed "s|^Check: |$folder: |"
  [ "$code" -le "$status" ] || status=$code
done < <(printf '%s\n' "${folders[@]+"${folders[@]}"}" | LC_ALL=C sort -u)
exit "$status"
