# Stages of scripts/test: each runs on when another failed, reports one line, and the last line
# sums them up as "N passed, N failed". Sourced, not run; the caller sets STAGE_RESULT to a
# scratch file of its own.

stageSummary=()
stagePassed=0 stageFailed=0 stageSkipped=0

# record PASSED FAILED [SKIPPED] [NOTE]: what the running stage counted.
record() {
  echo "$1 $2 ${3:-0} ${4:-}" >"$STAGE_RESULT"
}

# run_ctest DIR [CTEST ARGS...]: runs the tests of a build folder and records their counts.
run_ctest() {
  local dir=$1; shift
  local status=0
  ctest --test-dir "$dir" --output-on-failure -j "${JOBS:-2}" "$@" 2>&1 | tee "$dir/ctest.log" || status=$?
  local counts failed total skipped
  counts=$(sed -nE 's/.* ([0-9]+) tests? failed out of ([0-9]+)$/\1 \2/p' "$dir/ctest.log" | tail -n 1)
  if [ -z "$counts" ]; then
    record 0 1 0 "ctest counted no test"
    return 1
  fi
  read -r failed total <<<"$counts"
  skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .* \(Skipped\)$' "$dir/ctest.log" || true)
  record $((total - failed - skipped)) "$failed" "$skipped"
  return "$status"
}

# stage TITLE FUNCTION: runs one stage in a subshell that stops at its first failing command.
# A stage that fails without having recorded a failure (a build error, say) counts as one.
stage() {
  local title=$1 fn=$2 status passed failed skipped note
  echo "== $title"
  : >"$STAGE_RESULT"
  set +e
  (set -e; "$fn")
  status=$?
  set -e
  read -r passed failed skipped note <"$STAGE_RESULT" || true
  passed=${passed:-0} failed=${failed:-0} skipped=${skipped:-0}
  if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
    failed=1
    note="stopped with status $status${note:+; $note}"
  fi
  stagePassed=$((stagePassed + passed)) stageFailed=$((stageFailed + failed))
  stageSkipped=$((stageSkipped + skipped))
  local line
  line=$(printf '%-16s %s passed, %s failed' "$title" "$passed" "$failed")
  [ "$skipped" -eq 0 ] || line+=", $skipped skipped"
  [ -z "$note" ] || line+=" ($note)"
  stageSummary+=("$line")
}

# finish_stages: prints the stage lines and the closing line; fails when anything failed.
finish_stages() {
  echo "== summary"
  [ ${#stageSummary[@]} -eq 0 ] || printf '%s\n' "${stageSummary[@]}"
  local closing="$stagePassed passed, $stageFailed failed"
  [ "$stageSkipped" -eq 0 ] || closing+=", $stageSkipped skipped"
  echo "$closing"
  [ "$stageFailed" -eq 0 ] && [ "$stagePassed" -gt 0 ]
}
