#!/usr/bin/env bash
# Without a usable sound card the game says so in one calm line; the sound
# libraries' own error lines stay out of the terminal. ALSA is pointed at a
# card that no machine has, so this holds with or without real hardware.
set -uo pipefail
game=$1
[ -n "${DISPLAY:-}" ] || { echo "no display; run under xvfb-run"; exit 0; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The X, GL and D-Bus libraries of a window keep allocations that leak
# checking cannot attribute, as in the other windowed checks.
out=$(ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  ALSOFT_DRIVERS=alsa ALSA_CARD=no_such_card LIBGL_ALWAYS_SOFTWARE=1 \
  "$game" --store "$work/s" --frames 5 2>&1); code=$?
if [ "$code" != 0 ] || [ "$(printf '%s\n' "$out" | grep -c .)" != 1 ] || [[ "$out" != *"no output device"* ]]; then
  echo "FAIL: exit $code, output:"; echo "$out"; exit 1
fi
