# Shared by the install checks: a check that names what failed and goes on, and the verdict.
# Sourced, not run.

failures=0

# check DESCRIPTION COMMAND...: runs COMMAND; a failure is counted and named.
check() {
  local what=$1
  shift
  if ! "$@"; then
    echo "FAILED: $what" >&2
    failures=$((failures + 1))
  fi
}

# contains TEXT PART: whether PART occurs in TEXT; says what was missing when not.
contains() {
  [[ $1 == *"$2"* ]] && return 0
  printf 'missing %q in:\n%s\n' "$2" "$1" >&2
  return 1
}

# lacks TEXT PART: whether PART occurs nowhere in TEXT; says where it was when it does.
lacks() {
  [[ $1 != *"$2"* ]] && return 0
  printf 'unexpected %q in:\n%s\n' "$2" "$1" >&2
  return 1
}

# same EXPECTED ACTUAL
same() {
  [[ $1 == "$2" ]] && return 0
  diff <(printf '%s\n' "$1") <(printf '%s\n' "$2") >&2
  return 1
}

finish() {
  if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed" >&2
    exit 1
  fi
  echo "all checks passed"
}

# The report of the last 30 days as CSV from KORVANI (a path) against the sample service
# SERVICE; fails unless it ends with status 0 and prints the CSV header.
report_against_sample_service() {
  local korvani=$1 service=$2 source_dir=$3 out
  out=$("$source_dir/scripts/with-sample-service" "$service" -- \
    "$korvani" report --period last-30 --format csv) || { echo "status $?: $out" >&2; return 1; }
  contains "$out" $'\ndate,hours,details\n'
}
