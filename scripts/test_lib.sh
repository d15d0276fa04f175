# shellcheck shell=bash
# Shared by scripts/test and its tests: sourced, never run.

# phase TEXT: a phase's heading, with the seconds since the start, so that a
# slow phase shows in the log.
phase() { echo "== $* (${SECONDS}s)"; }

# ctest_phase DIR CTEST_OPTIONS...: the tests of DIR's build that the
# options select, their output shown when they fail. A phase that finds no
# test fails: ctest alone ends 0 on "No tests were found".
ctest_phase() {
  local dir=$1
  shift
  ctest --test-dir "$dir" --output-on-failure --no-tests=error "$@"
}

# background LOG COMMAND...: COMMAND in the background, in a session of its
# own, at the lowest priority, its output in LOG; sets background_pid, the
# process to await. Its session is ended with the run (end_background_jobs,
# from an EXIT trap). setsid forks and waits for the command, always: under
# job control a background process leads its group and setsid would fork
# anyway, and without --wait the command's status would be lost. The
# command writes its session's id (its process id) into LOG.session first.
background_sessions=()
background() {
  local log=$1 session=""
  shift
  rm -f "$log.session"
  # shellcheck disable=SC2016  # the inner script expands its own arguments
  setsid --fork --wait bash -c 'echo "$$" > "$0"; exec nice -n 19 "$@"' "$log.session" "$@" > "$log" 2>&1 &
  background_pid=$!
  for _ in $(seq 250); do
    session=$(cat "$log.session" 2>/dev/null || true)
    [ -n "$session" ] && break
    kill -0 "$background_pid" 2>/dev/null || break
    sleep 0.02
  done
  if [ -n "$session" ]; then
    background_sessions+=("$session")
    lower_group "$session"
  fi
}
end_background_jobs() {
  local session
  for session in "${background_sessions[@]}"; do
    kill -- -"$session" 2>/dev/null || true
  done
}
# A session of its own is a scheduling group of its own where the kernel
# groups by session, and the groups share the cores evenly whatever their
# processes' nice values: the group's own weight is lowered too, so that
# the tests come first (once the job is in its own group, not this one's).
lower_group() {
  local pid=$1 own
  [ -r "/proc/$$/autogroup" ] || return 0
  own=$(cut -d' ' -f1 "/proc/$$/autogroup")
  for _ in $(seq 50); do
    case "$(cut -d' ' -f1 "/proc/$pid/autogroup" 2>/dev/null)" in
      "") return 0 ;;
      "$own") sleep 0.02 ;;
      *) echo 19 > "/proc/$pid/autogroup" 2>/dev/null || true; return 0 ;;
    esac
  done
}
# await PID LOG LINES: waits for the background job PID; its log's last
# line when it passed, its log's last LINES lines and the end of the run
# when it failed.
await() {
  local pid=$1 log=$2 lines=$3
  if wait "$pid"; then
    tail -n 1 "$log"
  else
    tail -n "$lines" "$log"
    exit 1
  fi
}

# run_turn: a number that moves on by one a commit, which turns the checks
# that take one share of the tree a run: the commit count. A shallow
# checkout has the same count on every run; it turns by a number taken from
# the commit's hash instead, and says so on standard error. Without git, the
# day of the year.
run_turn() {
  local count
  if [ "$(git rev-parse --is-shallow-repository 2>/dev/null)" = true ]; then
    echo "a shallow checkout: its commit count stays the same, so the shares of the tree that turn a run turn by the commit's hash" >&2
    echo $((16#$(git rev-parse --short=7 HEAD)))
  elif count=$(git rev-list --count HEAD 2>/dev/null); then
    echo "$count"
  else
    date +%j
  fi
}
