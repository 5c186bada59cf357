#!/usr/bin/env bash
# The built-in player runs the real track for minutes of game time without
# crashing, and the object count stays flat: chunks are recycled, not made.
set -euo pipefail
game=$1 minutes=${2:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=$((minutes * 3600))
cat > "$work/soak.lw" <<LW
wait 100
set gameGuide NO
click ButtonPlay
wait 600
dump $work/early.json
wait $frames
expect statusGame == 2
expect scorePlayer > 1000
dump $work/late.json
LW
"$game" --headless --autoplay --seed 3 --store "$work/store" --device-id SOAKDEVICE01 --script "$work/soak.lw"
early=$(grep '"engine.objectCount"' "$work/early.json" | tr -dc 0-9)
late=$(grep '"engine.objectCount"' "$work/late.json" | tr -dc 0-9)
echo "objects after 10 s: $early, after $minutes more minutes: $late"
# Sky-coin and effect pools may top up a little; the track itself must not grow.
if [ "$late" -gt $((early + early / 20)) ]; then
  echo "object count grew from $early to $late"; exit 1
fi
