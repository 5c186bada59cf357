#!/usr/bin/env bash
# A data folder that cannot be made or written: the game still runs, and says
# once which folder it is and how to choose another, instead of failing or
# logging a warning at every save.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
printf 'wait 5\nexpect menu.noProgressNote == true\nset totalCoin 50\nwait 5\nexpect totalCoin == 50\n' > "$work/run.lw"
printf 'wait 5\nexpect menu.noProgressNote == false\n' > "$work/kept.lw"
touch "$work/a-file"
# /proc takes no new files even from root, so this holds whoever runs it.
for store in "$work/a-file/laneway" /proc; do
  out=$("$game" --headless --store "$store" --script "$work/run.lw" 2>&1); code=$?
  lines=$(printf '%s\n' "$out" | grep -c .)
  if [ "$code" != 0 ] || [ "$lines" != 1 ] || [[ "$out" != *"$store"* ]] || [[ "$out" != *--store* ]] ||
     [[ "$out" != *XDG_DATA_HOME* ]]; then
    echo "FAIL: --store $store -> exit $code, $lines lines:"; echo "$out"; fail=1
  fi
done
# A usable folder: no note, and nothing said.
out=$("$game" --headless --store "$work/store" --script "$work/kept.lw" 2>&1) || { echo "FAIL: $out"; fail=1; }
[ -z "$out" ] || { echo "FAIL: a usable folder printed: $out"; fail=1; }
exit $fail
