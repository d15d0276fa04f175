# Shared by the scripts in scripts/play: sourced, never run.
# The caller's current folder is the repository's top folder.

play_lib=$(realpath "${BASH_SOURCE[0]}")
source "$(dirname "$play_lib")/../x_server.sh"

# parent_pid PID: the pid of PID's parent (empty once PID has gone).
parent_pid() { sed 's/^.*) //' "/proc/$1/stat" 2>/dev/null | cut -d' ' -f2; }

# A demo stops when it is told to: SIGINT, SIGTERM or SIGHUP, to the script
# or to its process group (Ctrl-C, a closed terminal), at any moment. It
# ends everything it started (stop_demo), says so and by what, prints the
# closing lines of what had happened by then (demo_closing) and ends with
# 128 + the signal's number, starting nothing more. What a demo starts
# carries SUITE_DEMO_RUN, the demo's own mark (its script's pid and start),
# in its environment wherever it goes: the game a launcher starts, an
# installer still running after its launcher ended, the X server of
# xvfb-run, none of which the script's own children lead to. The script
# that first sources this file (scripts/run, then the play script it
# becomes) marks them and stops them; the scripts run under it (on_display's
# and headless_billiards' shells) find its mark among their ancestors and
# leave the stop to it.
# demo_owns_mark: this shell or one it runs under set the mark.
demo_owns_mark() {
  local pid=$$
  while [ "${pid:-0}" -gt 1 ]; do
    [ "$pid" = "${SUITE_DEMO_RUN%%:*}" ] && return 0
    pid=$(parent_pid "$pid")
  done
  return 1
}
if [ -z "${SUITE_DEMO_RUN:-}" ] || ! demo_owns_mark; then
  export SUITE_DEMO_RUN="$$:$EPOCHREALTIME"
fi

# demo_processes [--programs]: the pids of what this demo started and still
# runs, one a line, but this shell and the script's; with --programs, its X
# servers (xvfb-run and its Xvfb) left out too.
demo_processes() {
  local file pid comm stat ppid
  # grep itself does not carry the mark; the shell that runs it for this
  # one, a child of this one, may.
  while IFS= read -r file; do
    pid=${file#/proc/}
    pid=${pid%/environ}
    stat=""
    read -r stat 2>/dev/null <"/proc/$pid/stat" || continue
    ppid=${stat##*) }
    ppid=${ppid#* }
    ppid=${ppid%% *}
    if [ "$pid" = $$ ] || [ "$pid" = "$BASHPID" ] || [ "$ppid" = "$BASHPID" ]; then
      continue
    fi
    if [ "${1:-}" = --programs ]; then
      comm=""
      read -r comm 2>/dev/null <"/proc/$pid/comm" || true
      case $comm in xvfb-run | Xvfb) continue ;; esac
    fi
    echo "$pid"
  done < <(env -u SUITE_DEMO_RUN grep -lsFxz "SUITE_DEMO_RUN=$SUITE_DEMO_RUN" /proc/[0-9]*/environ)
}

# end_started: ends what this demo started: SIGTERM to its programs, then
# to what is left: the X servers they ran on (an xvfb-run whose command has
# ended ends its Xvfb and takes its files with it); what still runs two
# seconds after its SIGTERM is killed.
end_started() {
  local which pid left=""
  for which in --programs ""; do
    for pid in $(demo_processes $which); do kill -TERM "$pid" 2>/dev/null || true; done
    for _ in $(seq 1 20); do
      left=$(demo_processes $which)
      [ -n "$left" ] || break
      sleep 0.1
    done
  done
  for pid in $left; do kill -KILL "$pid" 2>/dev/null || true; done
}

# stoppable COMMAND...: COMMAND, waited for in the background, so that a stop
# comes at once (bash runs a trap only once a command in the foreground has
# ended, but at once while it waits for one in the background); its status.
stoppable() {
  "$@" &
  wait "$!"
}

# demo_title NAME: the title of the demo NAME's closing lines, one for the
# demo whether it was stopped in its build, its set-up or its programs' run.
demo_title() {
  case $1 in
    road) echo "the road of a billiards game" ;;
    billiards) echo "the billiards client's demo" ;;
    launcher)
      if [ "${DEMO_FRESH:-0}" = 1 ]; then
        echo "the launcher's fresh install of the billiards client"
      else
        echo "the launcher's upgrade of a game"
      fi
      ;;
    setup) echo "the installer's demo" ;;
    *) echo "the $1 demo" ;;
  esac
}

# demo_name: the demo's name for scripts/run (the play script's own by
# default), demo_title its title; demo_stage: what is under way until its
# programs start. demo_closing, the closing lines of a stopped demo, says
# that none of them had started; each demo gives its own once they start.
# closing_file: where the closing lines of the demo's last run stay, beside
# the demos' folders (a demo stopped in its build has none of its own yet).
demo_name=${demo_name:-$(basename "$0")}
demo_title=$(demo_title "$demo_name")
demo_stage="its set-up"
closing_file="$(pwd)/build/demo/$demo_name-closing.txt"
demo_closing() {
  closing_lines "$demo_title" "$demo_stage; none of the demo's programs had started" "nothing yet" "" "" \
    "scripts/run $demo_name to run it again; docs/demos.md"
}

# tell FD TEXT [TTY_TEXT]: TEXT, and a newline, on FD (1 or 2), the demo's
# output, while it can be written. Once it cannot (it went through a pipe
# whose reader has ended: a tee the same Ctrl-C ended), TTY_TEXT (TEXT by
# default) at the terminal, where the person still sees it; without one,
# TEXT on standard error (when FD is not standard error itself). Never
# bash's "write error": SIGPIPE is ignored then, so that a write into such
# a pipe fails instead of ending the script.
tell() {
  # (FD before the error's 2>/dev/null: FD may be 2.)
  # shellcheck disable=SC2261  # FD is taken before the error goes
  printf '%s\n' "$2" >&"$1" 2>/dev/null && return 0
  { printf '%s\n' "${3-$2}" >/dev/tty; } 2>/dev/null && return 0
  [ "$1" = 2 ] || printf '%s\n' "$2" >&2 2>/dev/null || true
}

# show_closing: the closing lines (demo_closing), written into closing_file
# and then told (tell) on the script's standard output.
show_closing() {
  mkdir -p "$(dirname "$closing_file")"
  demo_closing >"$closing_file"
  tell 1 "$(<"$closing_file")"
}

# output_readers: the programs of this script's process group that read the
# pipe its output (standard output or error) goes into, a pid a line: a tee
# started with the demo at the same prompt, which the Ctrl-C that stops the
# demo ends too. None when the output goes into no pipe. (Three programs
# run for the look, whatever the group holds: on a busy machine each one
# started is tens of milliseconds.)
output_readers() {
  local pipes stat group folders=() link path pid fd key flags
  pipes=$(find /proc/$$/fd/1 /proc/$$/fd/2 -maxdepth 0 -lname 'pipe:*' -printf '%l\n' 2>/dev/null)
  [ -n "$pipes" ] || return 0
  read -r stat 2>/dev/null <"/proc/$$/stat" || return 0
  stat=${stat##*) }
  read -r _ _ group _ <<<"$stat"
  while read -r pid; do folders+=("/proc/$pid/fd"); done < <(pgrep -g "$group")
  while read -r link path; do
    [[ $'\n'$pipes$'\n' == *$'\n'"$link"$'\n'* ]] || continue
    pid=${path#/proc/}
    pid=${pid%%/*}
    fd=${path##*/}
    flags=""
    while read -r key flags; do [ "$key" != flags: ] || break; done 2>/dev/null <"/proc/$pid/fdinfo/$fd"
    # Read-only: the reader's end, not a writer's (the demo's programs).
    [ -z "$flags" ] || (( (8#$flags & 3) != 0 )) || echo "$pid"
  done < <(find "${folders[@]}" -mindepth 1 -maxdepth 1 -lname 'pipe:*' -printf '%l %p\n' 2>/dev/null)
}

# demo_end: the demo's closing lines (show_closing) and its end with
# `status`; a stop that comes meanwhile lets them finish, and the demo then
# ends by its signal.
demo_ending=""
demo_end() {
  demo_ending=1
  # (Output whose reader has gone fails its write, and tell goes elsewhere,
  # rather than ending the script.)
  trap '' PIPE
  show_closing
  if [ -n "$stopped_by" ]; then
    tell 2 "stopped by $stopped_by as it ended"
    exit $((128 + $(kill -l "${stopped_by#SIG}")))
  fi
  exit "$status"
}

# stop_demo SIGNAL: the stop (INT, TERM or HUP) as the top of this file says.
stopped_by=""
stop_demo() {
  # A second signal meanwhile does not cut the stop short, nor does the end
  # of what read the demo's output (a tee the same Ctrl-C ended).
  trap '' INT TERM HUP PIPE
  stopped_by=SIG$1
  [ -z "$demo_ending" ] || return 0
  set +eu
  # Where the script's own output went, not the log the interrupted command
  # wrote into.
  exec 1>&"$demo_stdout" 2>&"$demo_stderr"
  # A reader of that output that the same signal ends (a tee at the same
  # prompt) is given a second to go, so that what follows is told where the
  # person sees it rather than into a pipe nobody reads any more.
  local now=${EPOCHREALTIME//[!0-9]/} deadline
  deadline=$((now + 1000000))
  while [ -n "$(output_readers)" ] && [ "${EPOCHREALTIME//[!0-9]/}" -lt "$deadline" ]; do
    sleep 0.05
  done
  # (After the terminal's "^C", on a line of its own.)
  local line="stopped by $stopped_by: ending what the demo started" after_ctrl_c=""
  [ ! -t 2 ] || after_ctrl_c=$'\n'
  tell 2 "$after_ctrl_c$line" $'\n'"$line"
  end_started
  show_closing
  exit $((128 + $(kill -l "$1")))
}
if [ "${SUITE_DEMO_RUN%%:*}" = $$ ]; then
  exec {demo_stdout}>&1 {demo_stderr}>&2
  for signal in INT TERM HUP; do
    # shellcheck disable=SC2064  # each signal its own
    trap "stop_demo $signal" "$signal"
  done
else
  # A shell under the demo that the stop ends leaves quietly: no
  # "Terminated" from the shell that ran it, nor from this one for a program
  # it waits for (which it runs stoppable: bash tells of a program ended by
  # SIGTERM only when it waited for it in the foreground).
  trap 'exit 143' TERM
fi

# A DISPLAY that names no X server this user can reach would abort the
# toolkit (status 134) in the middle of the demo; a demo plays at the display
# only when one answers, and runs under an Xvfb of its own without DISPLAY.
if [ -n "${DISPLAY:-}" ] && ! timeout 10 xdotool getdisplaygeometry >/dev/null 2>&1; then
  echo "DISPLAY=$DISPLAY names no X server that answers this user: unset DISPLAY to run the demo" \
    "without a display (under an X server of its own), or start it at that display" >&2
  exit 1
fi

# The toolkit wants a private runtime folder; a session without one (a
# container, a CI job) gets one in the build tree instead of a warning from
# every program.
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  export XDG_RUNTIME_DIR="$(pwd)/build/runtime"
  mkdir -p "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
fi

# start_peer LOG COMMAND...: starts a fake server in the background with its
# output in LOG, waits until it prints "listening on 127.0.0.1:PORT", and sets
# peer_pid and peer_port. Stops the script with the server's output when it
# does not start. The server runs under a shell of its own whose status is
# the server's (128 + N when signal N ended it), its job in peer_job: bash's
# notice of a server killed ("Killed") goes nowhere, not to the terminal.
declare -A peer_job=() peer_status=()
start_peer() {
  local log=$1 job
  shift
  ( "$@" >"$log" 2>&1; exit ) 2>/dev/null &
  job=$!
  peer_pid=""
  peer_port=""
  for _ in $(seq 1 100); do
    # (The server may not have made its log yet.)
    peer_port=$(grep -o -m1 'listening on 127\.0\.0\.1:[0-9]*' "$log" 2>/dev/null | sed 's/.*://' || true)
    if [ -n "$peer_port" ]; then
      peer_pid=$(pgrep -P "$job" | head -1)
      peer_pid=${peer_pid:-$job}
      peer_job[$peer_pid]=$job
      return 0
    fi
    kill -0 "$job" 2>/dev/null || break
    sleep 0.1
  done
  echo "$1 did not start:" >&2
  cat "$log" >&2
  exit 1
}

# stop_peer PID: ends a server started by start_peer (or another program
# started in the background).
stop_peer() {
  kill "$1" 2>/dev/null || true
  wait "${peer_job[$1]:-$1}" 2>/dev/null || true
}

# peer_gone PID: how the server started by start_peer as PID ended, when it
# has ended while the demo still needed it (a demo's servers run until the
# script stops them), into `gone` ("killed by SIGKILL", "ended with status
# 3"); empty while it runs, in a demo that was stopped, and for a server
# other than the one watched saw go (the demo ended the others itself).
peer_gone() {
  local job=${peer_job[$1]:-$1} status state
  gone=""
  [ -z "$stopped_by" ] || return 0
  [ -z "$watched_gone" ] || [ "$watched_gone" = "$1" ] || return 0
  status=${peer_status[$job]:-}
  if [ -z "$status" ]; then
    # An ended server not yet waited for is a zombie, which kill -0 still finds.
    state=$(sed 's/^.*) //' "/proc/$job/stat" 2>/dev/null | cut -c1 || true)
    [ -z "$state" ] || [ "$state" = Z ] || return 0
    status=0
    wait "$job" 2>/dev/null || status=$?
    peer_status[$job]=$status
  fi
  if [ "$status" -gt 128 ]; then
    gone="killed by SIG$(kill -l $((status - 128)))"
  else
    gone="ended with status $status"
  fi
}

# watched SERVER[,SERVER...] COMMAND...: COMMAND (the client's run),
# stoppable, while the servers SERVER (start_peer's PIDs: the game server,
# the portal) are watched: when one ends first, its PID goes into
# watched_gone, the client is given a second to take it in (what it prints
# of it reaches its log), then it and everything else the demo started
# (the other servers too) are ended, demo_ended_programs is set, and
# peer_gone tells how that server ended. COMMAND's status.
watched_gone=""
demo_ended_programs=""
watched() {
  local servers=() jobs=() server client ended="" status=0 i
  IFS=, read -r -a servers <<<"$1"
  shift
  for server in "${servers[@]}"; do jobs+=("${peer_job[$server]:-$server}"); done
  "$@" &
  client=$!
  wait -n -p ended "$client" "${jobs[@]}" || status=$?
  for i in "${!jobs[@]}"; do
    [ "${jobs[i]}" != "$ended" ] || watched_gone=${servers[i]}
  done
  [ -n "$watched_gone" ] || return "$status"
  peer_status[$ended]=$status
  demo_ended_programs=1
  status=0
  for _ in $(seq 1 10); do
    kill -0 "$client" 2>/dev/null || break
    sleep 0.1
  done
  end_started
  wait "$client" || status=$?
  return "$status"
}

# in_folder FOLDER COMMAND...: COMMAND run in FOLDER (a program's own),
# stoppable (no "Terminated" from this shell when a stop ends it).
in_folder() (
  cd "$1" || exit
  shift
  stoppable "$@"
)

# told_gone WHAT: when the server WHAT went away (`gone`, from peer_gone), a
# line that says so and how appended to `showed`; 1 when it did not.
told_gone() {
  [ -n "$gone" ] || return 1
  showed+=$'\n'"then $1 went away ($gone) before the client ended"
}

# group_runs GROUP: a program of the process group GROUP still runs. Looked
# for in the background, as whole_group pauses (stoppable): a stop's SIGTERM
# ends what the demo runs at that moment, and a look or a pause waited for
# in the foreground would leave bash's "Terminated" in the programs' log.
group_runs() {
  pgrep -g "$1" >/dev/null &
  wait "$!"
}

# whole_group [--no-limit] [--as NAME] COMMAND...: COMMAND in a process
# group of its own, its status returned once it and every program it
# started (the game a launcher starts, the installer it runs) have ended.
# One still running 30 seconds after COMMAND is ended (SIGTERM), and named
# on standard error, as is COMMAND (NAME, the program a shell COMMAND runs);
# with --no-limit it is waited for however long it runs (a person at the
# display is still in it). A stop of the demo ends them all (stop_demo).
whole_group() {
  local leader status=0 left limit=300 stopped="" name=""
  while true; do
    case $1 in
      --no-limit) limit="" ;;
      --as) name=$2; shift ;;
      *) break ;;
    esac
    shift
  done
  name=${name:-$1}
  set -m
  "$@" &
  leader=$!
  set +m
  # Under the demo's own shell (on_display's), a stop's SIGTERM ends the
  # group, and this shell once the group has ended (three seconds at most):
  # the X server its programs run on goes after them, not before.
  if [ "${SUITE_DEMO_RUN%%:*}" != $$ ]; then
    # shellcheck disable=SC2064  # the group is known now
    trap "kill -TERM -- -$leader 2>/dev/null; stopped=1" TERM
  fi
  wait "$leader" || status=$?
  local looks=0
  while [ -z "$stopped" ] && group_runs "$leader"; do
    looks=$((looks + 1))
    [ -z "$limit" ] || [ "$looks" -le "$limit" ] || break
    stoppable sleep 0.1 || true
  done
  if [ -n "$stopped" ]; then
    for _ in $(seq 1 30); do
      group_runs "$leader" || break
      stoppable sleep 0.1 || true
    done
    return 143
  fi
  left=$(pgrep -g "$leader" -l | tr '\n' ' ' || true)
  if [ -n "$left" ]; then
    echo "still running 30 s after $name ended, now ended: $left" >&2
    kill -TERM -- "-$leader" 2>/dev/null || true
  fi
  return "$status"
}

# package_paths NAME: what the package NAME (poker, billiards) installs,
# one path a line relative to build/games (setup/package/NAME-files.txt
# without its comments); a line starting with "!" is a path left out.
package_paths() {
  grep -v '^[[:space:]]*\(#\|$\)' "setup/package/$1-files.txt"
}

# make_package NAME: the installer's package NAME in build/games, beside the
# setup program: the setup file from setup/package/NAME-setup.ini and an
# install list of the package's paths only (package_paths).
make_package() {
  local options=() path
  while IFS= read -r path; do
    case $path in
      '!'*) options+=(--exclude "${path#!}") ;;
      *) options+=(--only "$path") ;;
    esac
  done < <(package_paths "$1")
  build/tools/mkpackage --template "setup/package/$1-setup.ini" "${options[@]}" build/games
}

# package_files NAME: the files of the package NAME, each relative to
# build/games and ended by a NUL, sorted.
package_files() {
  local path
  local kept=() left=()
  while IFS= read -r path; do
    case $path in
      '!'*) left+=("${path#!}") ;;
      *) kept+=("$path") ;;
    esac
  done < <(package_paths "$1")
  (cd build/games && for path in "${kept[@]}"; do find "$path" -type f -print0; done) |
    while IFS= read -r -d '' path; do
      local skip=0 out
      for out in "${left[@]}"; do
        case $path in "$out" | "$out"/*) skip=1 ;; esac
      done
      [ "$skip" = 1 ] || printf '%s\0' "$path"
    done | sort -z
}

# on_display [--as NAME] COMMAND...: COMMAND (whole_group, NAME its name
# there) under a fresh Xvfb of 1024 x 768 (x_server_options: one that keeps
# a program's connection however the others come and go), which goes only
# after every program on it has ended: a program whose display goes first
# dies there, with the toolkit's "The X11 connection broke" and without
# closing its sound device. The X server runs in a session of its own, out
# of the terminal's reach: Ctrl-C there, which an X server obeys, would end
# it under its programs (the demo's stop ends it after them).
on_display() {
  setsid -w xvfb-run "${x_server_options[@]}" bash -c 'source "$1"; shift; whole_group "$@"' on-display \
    "$play_lib" "$@"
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
  on_display --as "$(basename "$1")" bash -c '
    source scripts/play/lib.sh
    log=$1
    shift
    billiards_demo_hand "$log" >/dev/null 2>&1 &
    hand=$!
    status=0
    stoppable "$@" || status=$?
    kill "$hand" 2>/dev/null
    wait "$hand" 2>/dev/null
    exit "$status"' headless-billiards "$log" "$@"
}

# demo_ports WHAT SERVER...: the ports of the demo's servers: portal_port
# (DEMO_PORTAL_PORT, default 4110, launch mode "1"'s port) and game_port
# (DEMO_GAME_PORT, default 7110, the billiards server's). 0 takes a free
# one: the portal any, the billiards server the first free one of its game
# type's band (7100 to 7199 for three-ball: the client reads the game type
# from the port), so that a demo runs beside another (the tests run them so).
# Stops the script, saying so, when the port of a SERVER it starts (portal,
# game) is given and taken; WHAT is what needs them ("the demo").
demo_ports() {
  local what=$1 server port
  shift
  portal_port=${DEMO_PORTAL_PORT:-4110}
  game_port=${DEMO_GAME_PORT:-7110}
  for server in "$@"; do
    port=${server}_port
    port=${!port}
    [ "$port" = 0 ] && continue
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "port $port on 127.0.0.1 is taken; $what needs it: stop what listens there and try again," \
        "or set DEMO_PORTAL_PORT=0 DEMO_GAME_PORT=0 for free ones" >&2
      exit 1
    fi
  done
}

# launcher_line SETTINGS PORT: the launcher's command line to the portal on
# 127.0.0.1:PORT as DEMO_USER (default "demo"), into launch_line, and the
# same with the special mode's word hidden into launch_line_shown. Launch
# mode "1", the portal's page's, names no port and reaches 4110; another
# port takes the special mode's line (host, port, id), its first word the
# settings' SpecialModeWord.
launcher_line() {
  local word
  if [ "$2" = 4110 ]; then
    launch_line="1 127.0.0.1 ${DEMO_USER:-demo} 0"
    launch_line_shown=$launch_line
    return 0
  fi
  word=$(sed -n 's/^SpecialModeWord=//p' "$1" | tr -d '\r')
  if [ -z "$word" ]; then
    echo "no SpecialModeWord in $1: the launcher reaches a portal on a port other than 4110 only in the special mode" >&2
    exit 1
  fi
  launch_line="$word 127.0.0.1 $2 ${DEMO_USER:-demo}"
  launch_line_shown="SpecialModeWord 127.0.0.1 $2 ${DEMO_USER:-demo}"
}

# claim_folders FOLDER...: this run's hold, for as long as the script runs,
# on the FOLDERs (or files) under the checkout that it lays out afresh or
# writes into. When another demo running in this checkout holds one, that
# demo is named and this one stops before it touches anything: laying the
# folder out afresh would delete the other's files under it. Each clone has
# a build/ of its own, so demos run side by side from two clones (the 2D
# clients but one at a time in a runtime folder: told_instance_2d). The holds
# are locks on files in build/demo-locks/, let go when the script and what
# it started have ended, however they end. clone_note, when set, adds to
# what is said of a second clone.
claimed_folders=()
claim_folders() {
  local folder lock fd holder
  mkdir -p build/demo-locks
  for folder in "$@"; do
    # A second hold of this run's own would wait for itself.
    [[ " ${claimed_folders[*]} " == *" $folder "* ]] && continue
    lock="build/demo-locks/${folder//\//-}"
    exec {fd}>>"$lock.lock"
    if ! flock -n "$fd"; then
      holder=$(cat "$lock.holder" 2>/dev/null || true)
      echo "scripts/play/$(basename "$0"): $folder belongs to ${holder:-another demo}, running in this checkout," \
        "and this run would delete its files: wait for it to end, or run this demo from a second clone of the" \
        "repository (each clone has a build/ of its own${clone_note:-})" >&2
      exit 1
    fi
    echo "scripts/play/$(basename "$0") (pid $$, started at $(date +%T))" >"$lock.holder"
    claimed_folders+=("$folder")
  done
}

# lay_out_afresh FOLDER: FOLDER emptied (a folder this run holds), its
# absolute path printed.
lay_out_afresh() {
  rm -rf "$1"
  mkdir -p "$1"
  echo "$(pwd)/$1"
}

# here PATH: PATH as seen from the checkout's top folder, where scripts/run
# is started.
here() { echo "${1#"$(pwd)/"}"; }

# closing_field LABEL TEXT: TEXT after "LABEL:", its later lines indented
# under the first.
closing_field() {
  local label="$1:" line
  while IFS= read -r line; do
    printf '%-10s%s\n' "$label" "$line"
    label=""
  done <<<"$2"
}

# closing_lines TITLE RAN SHOWED SHOTS NOTE NEXT [LOG WHAT]...: the lines
# every demo ends with: what ran, what it showed (the game's result, as the
# logs tell it), its pictures (the PNGs under SHOTS, which NOTE explains;
# none at a display, where SHOTS is empty), the logs that stay in build/
# (each LOG that holds anything, with WHAT it holds, and closing_file, where
# show_closing keeps these lines) and what to try next. A demo that was
# stopped says so and by what, in its first line and last under SHOWED.
closing_lines() {
  local title=$1 ran=$2 showed=$3 shots=$4 note=$5 next=$6 logs="" ended="has ended"
  shift 6
  while [ $# -ge 2 ]; do
    [ -s "$1" ] && logs+="${logs:+$'\n'}$(here "$1") ($2)"
    shift 2
  done
  logs+="${logs:+$'\n'}$(here "$closing_file") (these closing lines)"
  if [ -n "$stopped_by" ]; then
    ended="was stopped by $stopped_by"
    showed+=$'\n'"then the demo was stopped by $stopped_by before it ended"
  fi
  echo
  echo "== $title $ended"
  closing_field ran "$ran"
  closing_field showed "$showed"
  if [ -n "$shots" ]; then
    closing_field pictures "$(find "$shots" -name '*.png' | wc -l) PNGs in $(here "$shots")/${note:+$'\n'($note)}"
  elif [ -n "${DISPLAY:-}" ]; then
    closing_field pictures "none: at a display nothing is saved"
  else
    closing_field pictures "none"
  fi
  closing_field logs "$logs"
  closing_field next "$next"
}

# other_demos THIS: what to run for the other demos than THIS (two lines
# but for the road's).
other_demos() {
  local names=() name list=""
  for name in poker gostop beadfall hexa billiards launcher setup; do
    [ "$name" = "$1" ] || names+=("$name")
  done
  for name in "${names[@]::${#names[@]}-1}"; do
    list+="${list:+, }$name"
  done
  list="scripts/run $list or ${names[-1]} for the other programs"
  [ "$1" = road ] || list="scripts/run for the road of a billiards game;"$'\n'"$list"
  echo "$list"
}

# boxes_said LOG [SKIPPED]: the message boxes a run without anyone at the
# screen answered, as its programs' output in LOG tells them ("[caption]
# text -> answer"): "[caption] text", one a line, a box's own line breaks
# made blanks; boxes answered SKIPPED (yes: the questions that let the run
# go on) are left out.
boxes_said() {
  awk -v skipped="${2:-}" '
    /^\[[^]]*\] / { box = $0; open = 1 }
    open && !/^\[/ { box = box " " $0 }
    open && match($0, / -> (ok|yes|no|retry|cancel)/) {
      answer = substr($0, RSTART + 4, RLENGTH - 4)
      sub(/ -> (ok|yes|no|retry|cancel).*$/, "", box)
      if (answer != skipped) print box
      open = 0
    }' "$1" 2>/dev/null || true
}

# window_never_came LOG: the error in LOG (what a demo's programs printed)
# of a program that ended before its first window, its toolkit unable to
# reach the display (or to start on any platform), into `unstarted`: "line
# N of LOG:" and the error's first line on a line of its own; 1 when LOG
# tells of none. The error names no program: the demo knows which one came
# to that point.
window_never_came() {
  local found
  found=$(grep -n -m1 -e '^qt\.qpa\.xcb: could not connect to display' \
    -e 'no Qt platform plugin could be initialized' "$1" 2>/dev/null) || return 1
  unstarted="line ${found%%:*} of $(here "$1"):"$'\n'"${found#*:}"
}

# billiards_told LOG USER: the billiards server's log LOG but for what the
# demo's own end of the client caused there, when the demo ended it (a stop,
# or a server that went away: demo_ended_programs): USER's going away in the
# middle of a game, which gives the game up, and the robot's win by it. (A
# client that went away by itself would have ended the demo first: the demo
# runs for as long as its client does.)
billiards_told() {
  awk -v cut="${stopped_by}${demo_ended_programs}" -v went="\"$2\" went away in room " '
    cut != "" && index($0, went) == 1 && / before the game.s end: the game is given up$/ { won = 1; next }
    won && /" won in room [0-9]*$/ { won = 0; next }
    { won = 0; print }' "$1" 2>/dev/null || true
}

# billiards_showed LOG USER [SERVER [PROGRAMS_LOG]]: what the billiards
# server's log LOG tells of USER's visit, into `showed`: the login (or the server's refusal),
# the games against the robot and the last one's result with the line
# before it (the shot that won it, or the give-up of a client that went
# away), as far as the demo's own end of the client (billiards_told).
# Returns 1 when what the demo was to show did not happen: the client never
# came in, the server SERVER (the billiards server, or the portal the
# launcher logged in to) went away before the client ended (`gone`, from
# peer_gone), or, with nobody at the screen (where nothing declines), no
# game came to its result. A client that never came in because it ended
# before its first window is told so, with the line of PROGRAMS_LOG (what
# the programs printed) that holds its error (window_never_came).
billiards_showed() {
  local told user=$2 server=${3:-the billiards server} refused games shots result unattended=1
  [ -z "${DISPLAY:-}" ] || unattended=0
  told=$(billiards_told "$1" "$user")
  refused=$(grep -F -m1 "refused \"$user\"" <<<"$told" || true)
  if [ -n "$refused" ]; then
    showed="the billiards server refused the client's login, its log says: $refused"
    [ "$user" = "${DEMO_USER:-}" ] && showed+=$'\n'"(DEMO_USER=$user: give another name)"
    return 1
  fi
  if ! grep -Fqx "\"$user\" entered" <<<"$told"; then
    showed="the client never reached the billiards server"
    if [ -n "${4:-}" ] && window_never_came "$4"; then
      showed+=": it ended before its first window;"$'\n'"its error, $unstarted"
    fi
    told_gone "$server" || true
    return 1
  fi
  showed="\"$user\" logged in to the billiards server"
  games=$(grep -c '^a game started in room ' <<<"$told" || true)
  if [ "$games" -eq 0 ]; then
    showed+=" and reached its waiting room; no game began"
    told_gone "$server" && return 1
    [ "$unattended" = 0 ]
    return
  fi
  shots=$(grep -c ' shot in room [0-9]* and scored' <<<"$told" || true)
  showed+=" and played $games game(s) against the robot, $shots shot(s) settled"
  result=$(grep -B1 '" won in room [0-9]*$' <<<"$told" | tail -2 |
           grep ' shot in room \| given up$\| gave the game up \|" won in room ' | paste -sd ';' | sed 's/;/; /g')
  if [ -z "$result" ]; then
    told_gone "$server" && return 1
    showed+=$'\n'"no game came to its result"
    [ "$unattended" = 0 ]
    return
  fi
  showed+=";"$'\n'"the last result, in the server's log: $result"
  told_gone "$server" && return 1
  if grep -Fqx "\"$user\" quits" <<<"$told"; then
    if [ "$unattended" = 1 ]; then
      showed+=$'\n'"then the client quit when its time was up"
    else
      showed+=$'\n'"then you quit the game"
    fi
  fi
}
