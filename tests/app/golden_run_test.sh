#!/usr/bin/env bash
# A fixed seed and autoplayed run of the real track must replay exactly as recorded:
# every field of the recorded dumps keeps its value. Fields added later are
# ignored; engine.objectCount is left out because new pages add objects
# without changing the run. A deliberate change of behaviour or content
# re-records with --update, in the same commit, saying why.
set -euo pipefail
game=$1 golden=$2 update=${3:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
frames=(700 1800 3600 7200 10800)
{
  echo "wait 100"
  echo "set gameGuide NO"
  echo "click ButtonPlay"
  at=100
  for f in "${frames[@]}"; do
    echo "wait $((f - at))"
    echo "dump $work/at$f.json"
    at=$f
  done
} > "$work/run.lw"
"$game" --headless --autoplay --seed 7 --store "$work/store" --device-id GOLDENDEVICE1 --script "$work/run.lw"
dumps=()
for f in "${frames[@]}"; do dumps+=("$work/at$f.json"); done
jq -S -s 'map(del(."engine.objectCount"))' "${dumps[@]}" > "$work/now.json"
if [ "$update" = "--update" ]; then
  cp "$work/now.json" "$golden"
  echo "recorded $golden"
  exit 0
fi
# Compare only the fields the record holds.
jq -S -s '.[0] as $g | .[1] as $n | [range(0; $g|length) as $i | $g[$i] | to_entries[] |
  select($n[$i][.key] != .value) | {frame: $g[$i].frame, field: .key, recorded: .value, now: $n[$i][.key]}]' \
  "$golden" "$work/now.json" > "$work/diff.json"
count=$(jq length "$work/diff.json")
if [ "$count" -ne 0 ]; then
  echo "the golden run changed in $count fields (first 20):"
  jq -c '.[:20][]' "$work/diff.json"
  exit 1
fi
echo "golden run identical over ${#frames[@]} dumps"
