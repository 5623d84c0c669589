# Sourced by the CI scripts: `need PACKAGE...` installs with apt-get those of
# the Debian packages that are not installed yet, and does nothing when all
# are.  Recommended packages are left out, unless the first argument is
# --with-recommends (a browser wants its fonts).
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
