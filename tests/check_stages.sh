#!/usr/bin/env bash
# Checks the stage bookkeeping of scripts/test: every stage gets its line, a stage that breaks
# off counts as failed without stopping the others, and the closing line and the status add
# up what the stages counted. The stages here are fakes with a stand-in for ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/bin" "$scratch/good" "$scratch/bad"
# The stand-in prints the closing lines ctest prints for the folder it is given.
cat >"$scratch/bin/ctest" <<'FAKE'
#!/usr/bin/env bash
case "$2" in
  */good) printf '100%% tests passed, 0 tests failed out of 3\n\nThe following tests did not run:\n\t  3 - wayland (Skipped)\n'; exit 0 ;;
  */bad) printf '67%% tests passed, 1 tests failed out of 3\n'; exit 8 ;;
  *) echo 'No tests were found!!!'; exit 0 ;;
esac
FAKE
chmod +x "$scratch/bin/ctest"
PATH=$scratch/bin:$PATH

fail=0
expect() { # WHAT EXPECTED ACTUAL
  [ "$2" = "$3" ] || { printf '%s:\n  expected: %s\n  actual:   %s\n' "$1" "$2" "$3"; fail=1; }
}

run() { # STAGE-FUNCTION...: runs the named fake stages in a fresh shell, prints the summary
  bash -c '
    set -euo pipefail
    STAGE_RESULT=$1/result; shift
    source "'"$root"'/scripts/stages.sh"
    good()    { run_ctest "'"$scratch"'/good"; }
    bad()     { run_ctest "'"$scratch"'/bad"; }
    empty()   { mkdir -p "'"$scratch"'/empty"; run_ctest "'"$scratch"'/empty"; }
    broken()  { false; touch "'"$scratch"'/went-on"; }
    counted() { record 5 0 0 "17 runs"; }
    for s in "$@"; do stage "$s stage" "$s"; done
    finish_stages' run "$scratch" "$@" | sed -n '/^== summary$/,$p'
  return "${PIPESTATUS[0]}"
}

status=0
out=$(run good broken bad counted) || status=$?
expect "lines after a mixed run" "== summary
good stage       2 passed, 0 failed, 1 skipped
broken stage     0 passed, 1 failed (stopped with status 1)
bad stage        2 passed, 1 failed
counted stage    5 passed, 0 failed (17 runs)
9 passed, 2 failed, 1 skipped" "$out"
expect "status after a mixed run" 1 "$status"
[ ! -e "$scratch/went-on" ] || { echo "a stage went on past its failing command"; fail=1; }

status=0
out=$(run good counted) || status=$?
expect "closing line of a good run" "7 passed, 0 failed, 1 skipped" "$(tail -n 1 <<<"$out")"
expect "status of a good run" 0 "$status"

status=0
out=$(run empty) || status=$?
expect "a run that counted no test" "empty stage      0 passed, 1 failed (ctest counted no test)" "$(sed -n 2p <<<"$out")"
expect "status of a run that counted no test" 1 "$status"

[ $fail -eq 0 ] && echo "stage summary adds up"
exit $fail
