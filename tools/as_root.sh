#!/bin/sh
# Runs a command as root: as it is for root, through sudo for anyone else.
# Where there is no sudo, or sudo will not let this user be root, prints the
# command quoted for a root shell, to paste there.
#   sh tools/as_root.sh cmake --install build-install
set -eu
[ "$(id -u)" = 0 ] && exec "$@"
if ! command -v sudo >/dev/null 2>&1; then
  why="there is no sudo here"
elif sudo -v; then # asks for the password once; fails for a user sudo refuses
  exec sudo "$@"
else
  why="sudo would not run it"
fi
quoted=""
for word in "$@"; do
  quoted="$quoted '$(printf '%s' "$word" | sed "s/'/'\\\\''/g")'"
done
echo "tools/as_root.sh: this needs root, and $why; as root, run:" >&2
echo " $quoted" >&2
exit 1
