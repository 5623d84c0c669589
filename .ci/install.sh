# shellcheck shell=bash
# Sourced by the CI scripts: `need PACKAGE...` installs with apt-get those of
# the Debian packages that are not installed yet, and does nothing when all
# are.  Recommended packages are left out, unless the first argument is
# --with-recommends (a browser wants its fonts).  It also gives `step`,
# `project_version` and `lint_deb`, below.
need() {
  local missing=() pkg recommends=--no-install-recommends
  if [ "${1:-}" = --with-recommends ]; then
    recommends=
    shift
  fi
  for pkg in "$@"; do
    dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'ok installed' || missing+=("$pkg")
  done
  if ((${#missing[@]})); then
    echo "installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $recommends \
      "${missing[@]}" </dev/null
  fi
}

# `step NAME` prints the step's heading and how long the step before took.
step_start=
step_name=
step() {
  local now=$SECONDS
  if [ -n "$step_name" ]; then
    echo "-- $step_name: $((now - step_start)) s"
  fi
  step_name=$1
  step_start=$now
  [ -n "$step_name" ] && echo "== $step_name"
  return 0
}

# `project_version` prints the version of project(merivane VERSION ...) in
# CMakeLists.txt, which every file of a release is named by.
project_version() {
  local version
  version=$(sed -n 's/^project(merivane VERSION \([0-9][0-9.]*\)[ )].*/\1/p' CMakeLists.txt)
  [ -n "$version" ] || { echo "no project(merivane VERSION ...) in CMakeLists.txt" >&2; return 1; }
  echo "$version"
}

# `lint_deb DEB` runs lintian on the package as a packager would, with
# every tag shown, and fails on any tag that the package does not override:
# of what lintian prints, only notes (N:) and overridden tags (O:) pass.
# lintian's own status tells only whether it ran (with --show-overrides,
# --fail-on info would count the overridden tags too).
lint_deb() {
  local report status=0
  report=$(lintian --pedantic -I --show-overrides --fail-on none "$1") || status=$?
  printf '%s\n' "$report"
  if grep -vE '^(N|O):' <<<"$report" | grep -E '^[A-Z]:'; then
    echo "lintian reports tags on $1 that are not overridden"
    return 1
  fi
  if ((status)); then
    echo "lintian failed on $1: status $status"
    return 1
  fi
}
