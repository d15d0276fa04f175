# Shared by the scripts in scripts/play: sourced, never run.
# The caller's current folder is the repository's top folder.

# start_peer LOG COMMAND...: starts a fake server in the background with its
# output in LOG, waits until it prints "listening on 127.0.0.1:PORT", and sets
# peer_pid and peer_port. Stops the script with the server's output when it
# does not start.
start_peer() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 &
  peer_pid=$!
  peer_port=""
  for _ in $(seq 1 100); do
    peer_port=$(grep -o -m1 'listening on 127\.0\.0\.1:[0-9]*' "$log" | sed 's/.*://' || true)
    [ -n "$peer_port" ] && return 0
    kill -0 "$peer_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "$1 did not start:" >&2
  cat "$log" >&2
  exit 1
}

# stop_peer PID: ends a server started by start_peer.
stop_peer() {
  kill "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}

# fresh_shots NAME: an empty build/screens/NAME, its absolute path printed.
fresh_shots() {
  local shots
  shots="$(pwd)/build/screens/$1"
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "$shots"
}

# headless_env SHOTS: the environment of a timed run without a display:
# a PNG every two seconds into SHOTS, the end after RUN_SECONDS (default 30).
headless_env() {
  local seconds=${RUN_SECONDS:-30}
  export SUITE_SCREENSHOT_DIR="$1" SUITE_SCREENSHOT_EVERY_MS=2000 SUITE_EXIT_AFTER_MS=$((seconds * 1000))
  export ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
}

# billiards_demo_hand SERVER_LOG: for the background of an X session that
# runs the billiards client in the demo's tour, a person's hand through the
# X server. Once the billiards server's log says that the client entered its
# waiting room: a click on the button of the login's notice box (which
# otherwise covers the waiting room and the table for 60 seconds). Once the
# tour has taken it to a table: F1, which hides the help panel over the
# table's right half. The client's 800 x 600 picture is centred in its window.
billiards_demo_hand() {
  local log=$1 window="" geometry x y
  wait_for_line() {
    for _ in $(seq 1 300); do
      grep -q "$1" "$log" 2>/dev/null && return 0
      sleep 0.1
    done
    return 1
  }
  # One value of the window's geometry (X, Y, WIDTH or HEIGHT).
  geometry_value() { sed -n "s/^$1=//p" <<<"$geometry"; }
  wait_for_line '" entered$' || return 0
  sleep 0.8
  window=$(xdotool search --onlyvisible --name '^Tovacue$' 2>/dev/null | head -1) || true
  [ -n "$window" ] || return 0
  geometry=$(xdotool getwindowgeometry --shell "$window")
  x=$(( $(geometry_value X) + ($(geometry_value WIDTH) - 800) / 2 + 282 ))
  y=$(( $(geometry_value Y) + ($(geometry_value HEIGHT) - 600) / 2 + 110 ))
  xdotool mousemove $((x - 3)) $((y - 2))
  sleep 0.1
  xdotool mousemove "$x" "$y"
  sleep 0.1
  xdotool mousedown 1
  sleep 0.1
  xdotool mouseup 1
  # The hand leaves the room it would otherwise light up.
  xdotool mousemove_relative -- 118 338
  wait_for_line '^the tour takes ' || return 0
  sleep 1.5
  xdotool key F1
}

# headless_billiards SERVER_LOG COMMAND...: COMMAND under Xvfb, with the
# demo's hand (billiards_demo_hand) at its billiards client.
headless_billiards() {
  local log=$1
  shift
  # shellcheck disable=SC2016  # the inner script expands its own arguments
  xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
    source scripts/play/lib.sh
    log=$1
    shift
    billiards_demo_hand "$log" >/dev/null 2>&1 &
    hand=$!
    status=0
    "$@" || status=$?
    kill "$hand" 2>/dev/null
    wait "$hand" 2>/dev/null
    exit "$status"' headless-billiards "$log" "$@"
}
