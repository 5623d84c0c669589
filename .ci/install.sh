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

# `lint_deb DEB` runs lintian on the package as a packager would, and fails
# on any error or warning that the package does not override.
lint_deb() {
  local report
  report=$(lintian --pedantic -I --show-overrides "$1") || true
  printf '%s\n' "$report"
  if grep -E '^(E|W):' <<<"$report"; then
    echo "lintian reports errors or warnings on $1"
    return 1
  fi
}
