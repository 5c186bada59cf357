#!/usr/bin/env bash
# The painted interface pictures: an entry that would draw a letter, or a
# symbol the icon font lacks (a missing-glyph box), stops the start with the
# entry named, before any window opens.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r content "$work/content"
fail=0
check() {  # sprite-entry expected-text
  printf '{"size": 64, "sprites": [%s]}\n' "$1" > "$work/content/ui/sprites.json"
  out=$("$game" --headless --content "$work/content" --store "$work/s" --frames 1 2>&1); code=$?
  if [ "$code" != 2 ] || [[ "$out" != *"$2"* ]]; then
    echo "FAIL: $1 -> exit $code, output: $out (wanted 2 and '$2')"; fail=1
  fi
}
check '{"name": "iconAvatarNull", "colour": "#90A4AE", "label": "☺"}' '/sprites/0/label: unknown field'
check '{"name": "iconAvatarNull", "colour": "#90A4AE", "icon": "263a"}' '/sprites/0/icon: the icon font has no glyph 263a'
check '{"name": "iconCoin", "picture": "dollar"}' '/sprites/0/picture: unknown picture "dollar"'
check '{"name": "iconCoin"}' '/sprites/0: needs a "colour", an "icon" or a "picture"'
exit $fail
