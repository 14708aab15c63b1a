#!/bin/sh
# The README's commands, run as a newcomer runs them, in a clean clone of
# the current commit: the first (build classify and start it), the second
# (build everything and run every test), the first again, then a test
# added, and the command that runs the tests again after a change, which
# must build that test and run it. A first command that turned the tests
# off in the folder they share once let that command rebuild classify
# alone and pass on stale tests. The two commands are read from the
# README's first sh block, one a line, and the rerun command from the
# sentence that gives it.
#   sh tools/readme_loop.sh
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/classify-readme-loop.XXXXXX)
trap 'rm -rf "$work"' EXIT

git clone --quiet "$root" "$work/clone"
git -C "$work/clone" checkout --quiet --detach "$(git -C "$root" rev-parse HEAD)"
cd "$work/clone"

commands=$(sed -n '/^```sh$/,/^```$/{/^```/d;p;}' README.md | sed -n '1,2p')
first=$(printf '%s\n' "$commands" | sed -n 1p)
second=$(printf '%s\n' "$commands" | sed -n 2p)
# "To run the tests again after a change:" and the command in backquotes,
# on that line or the next.
third=$(tr '\n' ' ' <README.md | sed -n 's/.*To run the tests again after a change: *`\([^`]*\)`.*/\1/p')
[ -n "$second" ] && [ -n "$third" ] || { echo "readme_loop: the README's two commands or its rerun command not found" >&2; exit 1; }

step() { # name, command, [input for the command]
  echo "readme_loop: $1: $2"
  if ! printf "${3:-}" | sh -c "$2" >"$work/$1.log" 2>&1; then
    tail -n 30 "$work/$1.log"
    echo "readme_loop: $1 failed" >&2
    exit 1
  fi
}

step first "$first" 'aB\n'
grep -q 'Single lowercase letter' "$work/first.log" || { echo "readme_loop: classify did not answer" >&2; exit 1; }
step second "$second"
step first-again "$first" 'aB\n'

# A new test that fails: the rerun command must compile it, run it and fail.
cat >>tests/tables_test.cpp <<'TEST'

TEST(ReadmeLoop, ANewTestIsBuiltAndRun) { FAIL() << "the new test ran"; }
TEST
echo "readme_loop: a test added; again: $third"
if sh -c "$third" >"$work/third.log" 2>&1; then
  tail -n 30 "$work/third.log"
  echo "readme_loop: the rerun command passed without the new, failing test" >&2
  exit 1
fi
if ! grep -q 'ReadmeLoop.ANewTestIsBuiltAndRun.*Failed' "$work/third.log"; then
  tail -n 30 "$work/third.log"
  echo "readme_loop: the rerun command failed, but not on the new test" >&2
  exit 1
fi
echo "readme_loop: the rerun command built the new test, ran it and reported its failure"
