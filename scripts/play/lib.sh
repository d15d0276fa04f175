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
