# Sourced by the scripts that build: the number of jobs a build runs,
# CMAKE_BUILD_PARALLEL_LEVEL's when it is set (as cmake --build takes it),
# else 8, as the presets build.
#   jobs=$(build_jobs) || exit 2
build_jobs() {
  local jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-8}
  case "$jobs" in
    # cmake --build -j takes no more than an int holds: nine digits at most.
    '' | *[!0-9]* | 0* | ??????????*)
      echo "${0##*/}: CMAKE_BUILD_PARALLEL_LEVEL must be a number of jobs from 1 to 999999999, not '$jobs'" >&2
      return 2
      ;;
  esac
  echo "$jobs"
}
