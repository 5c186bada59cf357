#!/usr/bin/env bash
# Bad command lines and script lines exit 2 with a clear message; a failed
# expectation exits 1 naming the field, its value and the line.
set -uo pipefail
game=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail=0
check() {  # expected-code expected-text args...
  local code=$1 text=$2; shift 2
  out=$("$game" "$@" 2>&1); got=$?
  if [ "$got" != "$code" ] || [[ "$out" != *"$text"* ]]; then
    echo "FAIL: laneway $* -> exit $got, output: $out (wanted $code and '$text')"; fail=1
  fi
}
printf 'wait 1\nfly away\n' > "$work/bad.lw"
printf 'wait 2\nexpect totalCoin > 5\n' > "$work/expect.lw"
printf 'click NoSuchWidget\n' > "$work/click.lw"
printf 'wait 1\nscreenshot x.png\n' > "$work/shot.lw"
check 2 "$work/bad.lw:2: unknown command fly" --headless --store "$work/s" --script "$work/bad.lw"
check 1 "$work/expect.lw:2: expect totalCoin > 5 failed: totalCoin is 0" --headless --store "$work/s" --script "$work/expect.lw"
check 2 "$work/click.lw:1: no active widget" --headless --store "$work/s" --script "$work/click.lw"
check 2 "screenshots need a window" --headless --store "$work/s" --script "$work/shot.lw"
check 2 "unknown option --nope" --nope
check 2 "--seed needs a whole number" --seed x
check 2 "cannot open the script" --headless --store "$work/s" --script "$work/missing.lw"
check 0 "usage: laneway" --help
exit $fail
