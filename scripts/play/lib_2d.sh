# Shared by the 2D clients' scripts in scripts/play: sourced, never run.
# The caller's current folder is the repository's top folder and lib.sh is
# sourced.

# What the demo game server's log says of each game (showed_2d): the line
# of the player's seat at a table, of a deal and of a result.
game_lines_2d() {
  case $1 in
    poker) seated='^seated the player with ' dealt='^hand [0-9]* dealt$' result='^hand [0-9]* won by ' unit=hand ;;
    gostop) seated='^go-stop: the player sits down ' dealt='^go-stop: hand [0-9]*, ' result="^go-stop: hand [0-9]*'s result: "
            unit=hand ;;
    *) seated=' sits at seat 0 with ' dealt='^game [0-9]* starts ' result='^result: .* wins .* won$' unit=game ;;
  esac
}

# showed_2d PROGRAM SERVER_LOG CLIENT_LOG USER: what the demo game server's
# log tells of USER's visit, into `showed`: the login, the table, how many
# hands or games were dealt and the last result as the server's log says it.
# Returns 1 when what the demo was to show did not happen: the client never
# logged in (what the client said in its boxes is told then), the game
# server went away before the client ended (`gone`, from peer_gone), or,
# with nobody at the screen, it was never dealt in or no hand came to its
# result.
showed_2d() {
  local program=$1 log=$2 client_log=$3 user=$4 seated dealt result unit deals last unattended=1 said
  [ -z "${DISPLAY:-}" ] || unattended=0
  game_lines_2d "$program"
  said=$(boxes_said "$client_log")
  if ! grep -Fqx "\"$user\" logged in" "$log"; then
    showed="the client never logged in to the game server"
    told_gone "the game server" || true
    [ -z "$said" ] || showed+="; it said:"$'\n'"$said"
    told_instance_2d "$program" "$client_log" || true
    return 1
  fi
  showed="\"$user\" logged in to the game server"
  if ! grep -q "$seated" "$log"; then
    showed+=" and never sat at a table"
    server_went_away_2d && return 1
    [ "$unattended" = 0 ]
    return
  fi
  showed+=", sat at a table ($(grep -m1 "$seated" "$log" | sed 's/^go-stop: //'))"
  deals=$(grep -c "$dealt" "$log" || true)
  showed+=$'\n'"and was dealt into $deals $unit(s)"
  last=$(grep "$result" "$log" | tail -1)
  if [ -n "$last" ]; then
    showed+="; the last result, in the server's log:"$'\n'"$last"
  elif [ -z "$gone" ]; then
    showed+="; none came to its result"
    # A demo that was stopped was given no time to.
    [ "$unattended" = 0 ] || [ -n "$stopped_by" ] ||
      showed+=" in $((SUITE_EXIT_AFTER_MS / 1000)) seconds (a longer RUN_SECONDS gives it time)"
    [ "$unattended" = 0 ]
    return
  fi
  ! server_went_away_2d
}

# server_went_away_2d: for showed_2d, when the game server went away, that
# and what the client said in its boxes then, appended to `showed`.
server_went_away_2d() {
  told_gone "the game server" || return 1
  [ -z "$said" ] || showed+="; the client said:"$'\n'"$said"
}

# The 2D clients' single instance: one of the four runs at a time in a
# runtime folder, whatever checkout it comes from, while it holds this lock
# (the name is the clients' own, in framework2d/shell/shell_state.h); a
# second one says instance_box_2d and ends.
instance_lock_2d() { echo "$XDG_RUNTIME_DIR/velkor-2d-client.lock"; }
instance_box_2d="Velkor 게임이 이미 실행 중입니다"
# What claim_folders says of a second clone, whose 2D client still meets
# this one's in a runtime folder they share.
clone_note=", but its 2D client meets this one's where they share XDG_RUNTIME_DIR, as at a desktop"

# lock_holder FILE: the pid of the program that holds the lock on FILE
# (flock), as /proc/locks names it and confirmed by that program having
# FILE open, then its name, read in the same look: the holder may end a
# moment later, while the demo is still telling of it. Nothing when no
# program this user can see holds it.
lock_holder() {
  local file inode pid fd name
  file=$(realpath -e "$1" 2>/dev/null) || return 0
  inode=$(stat -c %i "$file")
  while read -r pid; do
    for fd in "/proc/$pid/fd/"*; do
      if [ "$(readlink "$fd" 2>/dev/null)" = "$file" ] && read -r name 2>/dev/null <"/proc/$pid/comm"; then
        echo "$pid $name"
        return 0
      fi
    done
  done < <(awk -v inode="$inode" '$2 == "FLOCK" { split($6, id, ":"); if (id[3] == inode) print $5 }' /proc/locks)
}

# demo_above PID: the demo script PID runs under, the outermost one among
# the programs that started it (a script's subshells show its command line
# too): into holder_demo its name, holder_demo_pid, and holder_checkout the
# checkout it runs in (a demo's own folder is its checkout's top folder),
# when that folder holds the script; each empty when none is found.
demo_above() {
  local pid=$1 args name folder
  holder_demo="" holder_demo_pid="" holder_checkout=""
  while [ "${pid:-0}" -gt 1 ] && mapfile -d "" -t args 2>/dev/null <"/proc/$pid/cmdline"; do
    name=${args[1]:-}
    name=${name##*/}
    if [[ ${args[0]:-} == *bash && -n $name && -f scripts/play/$name && $name != lib*.sh ]]; then
      holder_demo=$name
      holder_demo_pid=$pid
      folder=$(readlink "/proc/$pid/cwd" 2>/dev/null || true)
      holder_checkout=""
      [ -z "$folder" ] || [ ! -f "$folder/scripts/play/$name" ] || holder_checkout=$folder
    fi
    pid=$(parent_pid "$pid")
  done
}

# told_instance_2d PROGRAM CLIENT_LOG: when the client did not start for
# another 2D client holding the single instance (its box in CLIENT_LOG, or,
# at a display, where the box was shown and not printed, a holder of the
# lock), which program holds it, appended to `showed`, and what to do
# instead, into instead_2d; 1 otherwise.
told_instance_2d() {
  local program=$1 client_log=$2 lock shown_lock holder holder_name="" held=is exe run_here=""
  lock=$(instance_lock_2d)
  read -r holder holder_name < <(lock_holder "$lock") || true
  shown_lock=$(here "$lock")
  [ -n "$holder" ] || grep -qF "$instance_box_2d" "$client_log" || return 1
  showed+=$'\n'"the 2D clients run one at a time per runtime folder, and the lock of this one,"
  if [ -z "$holder" ]; then
    showed+=$'\n'"$shown_lock,"
    showed+=$'\n'"was held, but no program this demo can see holds it now (the one that did may have ended)"
    instead_2d="run this demo again"
  else
    demo_above "$holder"
    # A holder gone before its demo was found ended while this demo looked.
    [ -n "$holder_demo" ] || [ -d "/proc/$holder" ] || held=was
    showed+=$'\n'"$shown_lock,"
    showed+=$'\n'"$held held by $holder_name (pid $holder)"
    if [ -n "$holder_demo" ]; then
      showed+=", started by the $holder_demo demo (scripts/play/$holder_demo, pid $holder_demo_pid)"
      if [ "$holder_checkout" = "$(pwd -P)" ]; then
        showed+=$'\n'"of this checkout"
      elif [ -n "$holder_checkout" ]; then
        showed+=$'\n'"of the checkout $holder_checkout"
      fi
      instead_2d="once the $holder_demo demo has ended (or its client is closed), run this demo again"
    elif [ "$held" = was ]; then
      showed+=", which has ended since"
      instead_2d="run this demo again"
    else
      exe=$(readlink "/proc/$holder/exe" 2>/dev/null || true)
      showed+=", ${exe:+$exe, }which no demo started"
      instead_2d="close that client, then run this demo again"
    fi
  fi
  # A runtime folder of the checkout's own (lib.sh's, when none is set)
  # frees this demo from the lock of the one given; without a display
  # nothing else of the session's is needed from it.
  if [ "$XDG_RUNTIME_DIR" != "$(pwd)/build/runtime" ]; then
    [ -z "${DISPLAY:-}" ] || run_here="DISPLAY= "
    instead_2d+=";"$'\n'"or run it without a display in this checkout's own runtime folder (build/runtime):"
    instead_2d+=$'\n'"${run_here}XDG_RUNTIME_DIR= scripts/run $program"
  else
    instead_2d+=";"$'\n'"or run it from another clone: with XDG_RUNTIME_DIR unset, the 2D demos of each clone"
    instead_2d+=$'\n'"have a runtime folder of their own (build/runtime)"
  fi
}

# play_2d PROGRAM SECONDS NEXT [RUNNER]: PROGRAM from build/games/PROGRAM
# against the fake game server in demo mode (any user ID and password log
# in), then the demos' closing lines, NEXT the line of what to try next,
# and the script's end (demo_end).
# With a display the client opens its window until you close it, and you
# play; the server waits for you longer than the client's own timers.
# Without one it runs under Xvfb for RUN_SECONDS (default SECONDS) and saves
# the back buffer of each screen it reaches, and one every two seconds, as
# PNG files in build/screens/PROGRAM/, while the server's tour walks it into
# the channel, the waiting room and room 1, and answers for it after two
# seconds; RUNNER, a command run in the client's folder with the launch
# line, runs it there instead of on_display (and play_2d_tour=0 keeps the
# server's tour away). The server's log and what the client prints stay in
# build/demo/PROGRAM/. A second run of PROGRAM in the same checkout while
# one runs stops, saying so (claim_folders); a client that meets another
# 2D client in its runtime folder ends at once, and the closing lines name
# the one that holds it and what to do (told_instance_2d). A server that
# ends while the client runs ends the demo (watched); a stopped demo ends
# with what the logs tell so far (stop_demo).
play_2d() {
  local program=$1 seconds=$2 next=$3 runner=${4:-on_display} demo_options=() launch demo shots="" status=0 gone=""
  local user=${DEMO_USER:-demo} run=()
  claim_folders "build/demo/$program" "build/screens/$program"
  demo=$(lay_out_afresh "build/demo/$program")
  if [ -n "${DISPLAY:-}" ] || [ "${play_2d_tour:-1}" = 0 ]; then
    demo_options=(--no-tour)
  fi
  # Nobody plays an unattended run: there the server answers for the player
  # after two seconds instead of waiting past the client's turn timer.
  [ -n "${DISPLAY:-}" ] || demo_options+=(--quick-answers)
  local server_log="$demo/server.log" client_log="$demo/client.log"
  start_peer "$server_log" build/peers/fake-gameserver --settings "build/games/$program/2d-client.ini" --demo \
    "${demo_options[@]}"
  local server_pid=$peer_pid port=$peer_port
  # shellcheck disable=SC2064  # the server is known now
  trap "stop_peer $server_pid" EXIT
  launch="127.0.0.1,$port,$user,${DEMO_PASSWORD:-demo}"
  echo "fake game server on 127.0.0.1:$port; starting $program as \"$user\"; what it prints goes to $(here "$client_log")"

  if [ -z "${DISPLAY:-}" ]; then
    shots=$(fresh_shots "$program")
    RUN_SECONDS=${RUN_SECONDS:-$seconds} headless_env "$shots"
    echo "no display: running under Xvfb for $((SUITE_EXIT_AFTER_MS / 1000)) seconds"
    run=("$runner")
  fi
  # A stop from here on ends with what the server's log tells so far.
  # shellcheck disable=SC2317  # called by stop_demo and demo_end
  demo_closing() { closing_2d; }
  # A server that ends before the client does ends the demo, told as such,
  # not taken for a slow hand.
  watched "$server_pid" in_folder "build/games/$program" "${run[@]}" "./$program" "$launch" >"$client_log" 2>&1 ||
    true
  # The server's last lines (the client's leave) are in its log once it has
  # ended.
  peer_gone "$server_pid"
  stop_peer "$server_pid"
  trap - EXIT
  demo_end
}

# closing_2d: play_2d's closing lines, from what its server's log and its
# client's output tell; `status` 1 when what the demo was to show did not
# happen.
closing_2d() {
  # What to do when another 2D client held the single instance comes first.
  local instead_2d=""
  # shellcheck disable=SC2034  # play_2d's, which demo_end ends with
  showed_2d "$program" "$server_log" "$client_log" "$user" || status=$?
  [ -z "$instead_2d" ] || next="$instead_2d;"$'\n'"$next"
  closing_lines "$demo_title" "the $program client against the fake game server in demo mode (127.0.0.1:$port)" \
    "$showed" "$shots" "NN-SCREEN.png: each screen the client reached, NN-SCREEN-Ns.png: one every two seconds" \
    "$next
$(other_demos "$program")" \
    "$server_log" "the game server: the login, the table, each deal, play and result" \
    "$client_log" "what the client printed"
}
