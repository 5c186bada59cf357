#!/usr/bin/env bash
# Recorded runs replay exactly: a headless run's record played back twice
# gives byte-identical dumps equal to the original's, and a windowed run
# (under the X display ctest runs in) replays headless to the same end.
# Usage: record_replay_test.sh LANEWAY
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The tutorial's gestures, the head start, lanes and a jump: menu to crash.
play() {  # first-wait
  cat <<LW
wait $1
click ButtonPlay
wait 100
swipe left
wait 40
swipe right
wait 40
swipe up
wait 70
swipe down
wait 50
doubletap
wait 100
click PanelShowBuyItems
wait 300
swipe left
wait 200
swipe right
wait 150
LW
}
same() {  # a.json b.json what
  cmp -s "$1" "$2" && return 0
  echo "FAIL: $3"; diff "$1" "$2" | head -20; exit 1
}
field() { jq -r ".$2" "$1"; }

# Uneven time steps stand in for a window's real frame times; the run
# starts from the keyboard.
{ play 5 | sed 's/^click ButtonPlay$/key enter/'; printf 'step 0.021\nwait 30\nstep 0.0137\nwait 45\nstep 0.016666666666666666\nwait 2000\n'; } >"$work/headless.lw"
mkdir -p "$work/original"
"$game" --headless --seed 9 --store "$work/original" --device-id REPLAY01 --script "$work/headless.lw" \
  --record "$work/headless-record.lw" --dump "$work/original.json"
[ "$(field "$work/original.json" statusGame)" = 5 ] || { echo "FAIL: the scripted run did not end in a crash"; exit 1; }
grep -q '^step 0.0137$' "$work/headless-record.lw" || { echo "FAIL: the record lost the time steps"; exit 1; }
grep -q '^key enter$' "$work/headless-record.lw" || { echo "FAIL: the record lost the Enter key"; exit 1; }
for replay in a b; do
  mkdir -p "$work/$replay"
  "$game" --headless --store "$work/$replay" --device-id REPLAY01 --script "$work/headless-record.lw" \
    --dump "$work/$replay.json"
done
same "$work/a.json" "$work/b.json" "two replays of one record differ"
same "$work/original.json" "$work/a.json" "the replay differs from the recorded run"

# A second run starts from the progress the first left; its record carries
# that progress, so it replays the same in a new store, or in a scratch one
# without --store, and never over a store that holds progress.
"$game" --headless --seed 9 --store "$work/original" --device-id REPLAY01 --script "$work/headless.lw" \
  --record "$work/second-record.lw" --dump "$work/second.json"
grep -q '^progress {.*}$' "$work/second-record.lw" || { echo "FAIL: the record lacks its starting progress"; exit 1; }
"$game" --headless --store "$work/second-replay" --device-id REPLAY01 --script "$work/second-record.lw" \
  --dump "$work/second-replay.json"
same "$work/second.json" "$work/second-replay.json" "a run from earlier progress replays differently"
mkdir -p "$work/xdg"
XDG_DATA_HOME="$work/xdg" "$game" --headless --device-id REPLAY01 --script "$work/second-record.lw" \
  --dump "$work/scratch-replay.json"
same "$work/second.json" "$work/scratch-replay.json" "the replay without --store differs"
[ -z "$(ls -A "$work/xdg")" ] || { echo "FAIL: a replay without --store wrote into the data folder"; exit 1; }
if "$game" --headless --store "$work/original" --script "$work/second-record.lw" 2>"$work/refused.log"; then
  echo "FAIL: a replay overwrote a store holding progress"; exit 1
fi
grep -q 'already holds progress' "$work/refused.log" || { cat "$work/refused.log"; echo "FAIL: no reason given"; exit 1; }
echo "headless: record replays to the same end (score $(field "$work/a.json" scorePlayer), coins $(field "$work/a.json" coinPlayer))"

if [ -z "${DISPLAY:-}" ]; then
  echo "SKIP: no display for the windowed run; run under xvfb-run (tools/test does)"
  exit 77
fi
# Windowed runs start at the loading scene, which fills the track pool before
# the menu (slow sanitizer frames under load need the margin); nothing
# answers on port 9, so no list or offer from a live service can reach the run.
play 420 >"$work/windowed.lw"
mkdir -p "$work/window" "$work/replay"
# The desktop's libraries (D-Bus through SDL, the GL driver) keep a few
# allocations at exit that a sanitizer build reports as leaks; the game's own
# code is leak-checked by the headless runs above.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" LIBGL_ALWAYS_SOFTWARE=1 "$game" --mute --seed 9 --store "$work/window" --device-id REPLAY01 \
  --score-url http://127.0.0.1:9/ --script "$work/windowed.lw" --dump "$work/window.json" 2>"$work/window.log" ||
  { cat "$work/window.log"; echo "FAIL: the windowed run failed"; exit 1; }
[ -s "$work/window/last-run.lw" ] || { echo "FAIL: the windowed run kept no record in its data folder"; exit 1; }
grep -q '^start Loading$' "$work/window/last-run.lw" || { echo "FAIL: the record does not start where the window did"; exit 1; }
"$game" --headless --store "$work/replay" --device-id REPLAY01 --script "$work/window/last-run.lw" \
  --dump "$work/replay.json"
for key in scorePlayer coinPlayer statusGame frame; do
  [ "$(field "$work/window.json" $key)" = "$(field "$work/replay.json" $key)" ] ||
    { echo "FAIL: $key: window $(field "$work/window.json" $key), replay $(field "$work/replay.json" $key)"; exit 1; }
done
# Everything but the service addresses, which the window was given, and the
# score client's state: the window's refused connection answers on a frame
# that real time decides, the offline replay's at once.
for run in window replay; do
  jq 'with_entries(select((.key | startswith("link")) or (.key | startswith("online.")) | not))' \
    "$work/$run.json" >"$work/$run.state.json"
done
same "$work/window.state.json" "$work/replay.state.json" "the headless replay of the windowed run ends elsewhere"
[ "$(field "$work/replay.json" scorePlayer | cut -d. -f1)" -gt 0 ] || { echo "FAIL: the windowed run scored nothing"; exit 1; }
echo "windowed: replayed headless to score $(field "$work/replay.json" scorePlayer), coins $(field "$work/replay.json" coinPlayer)"
