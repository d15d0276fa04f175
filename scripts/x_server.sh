# shellcheck shell=bash
# The X server the scripts start where they need a display of their own:
# the demos' (on_display in scripts/play/lib.sh) and scripts/test's, for its
# gl and display tests. Sourced, never run.

# x_server_options: xvfb-run's options for it: the first free display
# number, one screen of 1024 x 768 at 24 bits, and -noreset. An X server
# resets when its last client leaves, unless told not to, and its reset
# closes every connection still in its handshake: the installer that a
# fresh install's launcher starts just before it ends, or a program started
# right after the script's own look at the display, would lose its
# connection whenever the other's leaving came first. Without the reset a
# connection is served however the others come and go.
x_server_options=(-a -s "-screen 0 1024x768x24 -noreset")
