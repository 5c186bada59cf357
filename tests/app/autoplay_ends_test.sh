#!/usr/bin/env bash
# Seeds whose autoplayed runs once ended in a crash, each run a little past
# the moment it crashed: no end of the run may be recorded by then.
set -euo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# seed, seconds of play, what ended the run
cases=(
  "496 40 a lane change out of a roll under the high bar of A02 (sneakers on, a ramp ahead)"
  "281 245 the high bar of C12 too soon after the low barrier that ends C15 to roll at speed"
  "407 240 a jump at the ramp of B16 turned in the air into the train beside it"
  "107 155 a lane change in the air from the ramp of B05 into the train beside it"
  "294 140 a sneaker jump coming down on the low barrier of A16"
  "175 138 a fall onto the low barrier of A16 seen too late to turn before its trains"
  "621 102 the high bar of C12 met by a back crash"
  "125 222 the train of A17 met sideways"
)
failed=0
for c in "${cases[@]}"; do
  read -r seed seconds what <<<"$c"
  cat > "$work/$seed.lw" <<LW
wait 100
set gameGuide NO
click ButtonPlay
wait $((seconds * 60))
dump $work/$seed.json
LW
  "$game" --headless --mute --autoplay --seed "$seed" --store "$work/store-$seed" --device-id "ENDS$seed" \
    --script "$work/$seed.lw" >/dev/null
  if [ "$(jq '."hero.runEnd" == null' "$work/$seed.json")" != true ]; then
    echo "seed $seed: the run ended ($what): $(jq -c '."hero.runEnd"' "$work/$seed.json")"
    failed=1
  fi
done
exit $failed
