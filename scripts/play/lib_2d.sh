# Shared by the 2D clients' scripts in scripts/play: sourced, never run.
# The caller's current folder is the repository's top folder and lib.sh is
# sourced.

# play_2d PROGRAM SECONDS: PROGRAM from build/games/PROGRAM against the fake
# game server in demo mode (any user ID and password log in). With a display
# the client opens its window until you close it, and you play; the server
# waits for you longer than the client's own timers. Without one it runs
# under Xvfb for RUN_SECONDS (default SECONDS) and saves the back buffer of
# each screen it reaches, and one every two seconds, as PNG files in
# build/screens/PROGRAM/, while the server's tour walks it into the channel,
# the waiting room and room 1, and answers for it after two seconds.
play_2d() {
  local program=$1 seconds=$2 demo_options=() launch shots
  if [ -n "${DISPLAY:-}" ]; then
    demo_options=(--no-tour)
  else
    demo_options=(--quick-answers)
  fi
  play_log=$(mktemp)
  start_peer "$play_log" build/peers/fake-gameserver --settings "build/games/$program/2d-client.ini" --demo \
    "${demo_options[@]}"
  trap 'stop_peer "$peer_pid"; rm -f "$play_log"' EXIT
  launch="127.0.0.1,$peer_port,${DEMO_USER:-demo},${DEMO_PASSWORD:-demo}"
  echo "fake game server on 127.0.0.1:$peer_port; starting $program"

  if [ -n "${DISPLAY:-}" ]; then
    (cd "build/games/$program" && "./$program" "$launch")
    exit 0
  fi
  shots=$(fresh_shots "$program")
  RUN_SECONDS=${RUN_SECONDS:-$seconds} headless_env "$shots"
  (cd "build/games/$program" && on_display "./$program" "$launch")
  echo "what the server did:"
  grep -v "^listening" "$play_log" | head -40 || true
  echo "screens of the running client saved into $shots:"
  ls "$shots"
}
