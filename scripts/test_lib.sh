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
# await PID LOG LINES [PASSED_LINES]: waits for the background job PID;
# its log's last PASSED_LINES lines (default 1) when it passed, its log's
# last LINES lines and the end of the run when it failed.
await() {
  local pid=$1 log=$2 lines=$3 passed_lines=${4:-1}
  if wait "$pid"; then
    tail -n "$passed_lines" "$log"
  else
    tail -n "$lines" "$log"
    exit 1
  fi
}

# run_turn: a number that moves on by one an hour, which turns the checks
# that take one share of the tree (or one folder) a run: the hours since
# 1970 of the last commit. It moves on by one a run whatever the run lands
# (a commit count moves on by the run's commits, so runs of two commits
# each would only ever meet every other share), and reads the same in a
# shallow checkout. Runs in one hour share their turn. Without git, the
# hour of the clock.
run_turn() {
  local time
  if time=$(git log -1 --format=%ct HEAD 2>/dev/null) && [ -n "$time" ]; then
    echo $((time / 3600))
  else
    echo $(($(date +%s) / 3600))
  fi
}

# The shares that turn are prime in number, and neither divides a day: runs
# at a steady pace of whole hours (a day, eight hours, five) then meet
# every share within that many runs, where a count sharing a factor with
# the pace would meet only some of them for ever.
# include_share TURN: the include check's share of the tree, K/89.
include_shares=89
include_share() {
  echo "$(( 10#$1 % include_shares ))/$include_shares"
}
# sanitized_road TURN: the top folder whose integration tests also run
# sanitized this turn.
road_folders=(poker puzzle launcher setup testsupport platform gostop)
sanitized_road() {
  echo "${road_folders[$(( 10#$1 % ${#road_folders[@]} ))]}"
}
