# shellcheck shell=bash
# Sourced by the CI scripts: `need PACKAGE...` installs with apt-get those of
# the Debian packages that are not installed yet, and does nothing when all
# are.  Recommended packages are left out, unless the first argument is
# --with-recommends (a browser wants its fonts).  Scripts that run side by
# side install one at a time: apt-get runs under a lock on this file.  It
# also gives `step`, `project_version`, `lint_deb`, `run_doc_block`,
# `cache_setting`, `warnings_as_errors` and `native_program`, below.
ci_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export ci_dir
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
    # Other clones' CI may hold apt's locks: apt-get waits for them.
    (
      flock 9
      apt-get update -qq -o DPkg::Lock::Timeout=900 ||
        { sleep 20 && apt-get update -qq -o DPkg::Lock::Timeout=900; }
      DEBIAN_FRONTEND=noninteractive apt-get install -y -qq -o DPkg::Lock::Timeout=900 \
        $recommends "${missing[@]}" </dev/null
    ) 9<"$ci_dir/install.sh"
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

# `lint_deb ARGUMENT...` runs lintian with those arguments (the README's
# are --pedantic -I --show-overrides DEB), and fails on any tag that the
# package does not override: of what lintian prints, only notes (N:) and
# overridden tags (O:) pass.  lintian's own status tells only whether it ran
# (with --show-overrides, --fail-on info would count the overridden tags
# too).
lint_deb() {
  local report status=0
  report=$(command lintian "$@" --fail-on none) || status=$?
  printf '%s\n' "$report"
  if grep -vE '^(N|O):' <<<"$report" | grep -E '^[A-Z]:'; then
    echo "lintian reports tags that are not overridden: lintian $*"
    return 1
  fi
  if ((status)); then
    echo "lintian failed: status $status: lintian $*"
    return 1
  fi
}

# `run_doc_block FILE NAME` runs the ```sh block of FILE named NAME
# (.ci/doc_blocks.sh), as it stands, in the current folder: a shell of its
# own that stops at the first failing command, with nothing on its standard
# input, stopped after 20 minutes (a DOSBox that never exits).  Each block has one such call in CI, which .ci/docs.sh checks.
# CI runs as root, and a block's `sudo` is the function below: `sudo
# apt-get install PACKAGE...` is `need`, and any other command is refused,
# so that no block installs anything else on the machine.  A script whose
# block asks more defines a `sudo` of its own after sourcing this file.
sudo() {
  if [ "${1:-}" = apt-get ] && [ "${2:-}" = install ] && [[ $* != */* ]]; then
    shift 2
    need "$@"
  else
    echo "CI runs no \`sudo $*\` on this machine" >&2
    return 1
  fi
}
run_doc_block() {
  local block lines
  block=$("$ci_dir/doc_blocks.sh" "$1" "$2")
  mapfile -t lines <<<"$block"
  echo "${1##*/} $2:"
  printf '  $ %s\n' "${lines[@]}"
  export -f sudo need
  timeout 1200 bash -euo pipefail -c "$block" </dev/null
}

# `cache_setting FOLDER NAME:TYPE=VALUE` makes the build in FOLDER take that
# setting once a block of the docs configures it as it shows: its cache
# holds it before that, which configuring keeps.
cache_setting() {
  local folder=$1 setting=$2
  mkdir -p "$folder"
  if grep -q "^${setting%%:*}:" "$folder/CMakeCache.txt" 2>/dev/null; then
    sed -i "s|^${setting%%:*}:.*|$setting|" "$folder/CMakeCache.txt"
  else
    echo "$setting" >>"$folder/CMakeCache.txt"
  fi
}
# `warnings_as_errors FOLDER...` makes the builds in FOLDERs treat warnings
# as errors.
warnings_as_errors() {
  local folder
  for folder in "$@"; do cache_setting "$folder" MERIVANE_WERROR:BOOL=ON; done
}

# `native_program` prints the path of the native merivane that the DOS
# program and the page are compared with: $MERIVANE_NATIVE when it is set
# (.ci/run sets it to the build/merivane that its build and test made),
# else build/merivane, built first.
native_program() {
  if [ -z "${MERIVANE_NATIVE:-}" ]; then
    [ -f build/CMakeCache.txt ] || cmake -S . -B build >&2
    cmake --build build -j"$(nproc)" --target merivane >&2
    MERIVANE_NATIVE=$PWD/build/merivane
  fi
  echo "$MERIVANE_NATIVE"
}

# The files of the release's zips, in the order they are stored, each under
# the zip's one folder (.ci/release.sh makes them, .ci/distcheck.sh checks
# them): the programs first, and in the Windows zip the page, whose name
# its README.txt gives; then the text files, CR LF.
# shellcheck disable=SC2034 # used by the scripts that source this one
windows_zip_files=(merivane.exe merivane-export.exe "merivane-$(project_version).html" README.txt
  example.txt LICENSE.txt)
# shellcheck disable=SC2034
dos_zip_files=(MERIVANE.COM README.TXT EXAMPLE.TXT LICENSE.TXT)
