# Sourced by the script runners: a stand-in xdg-open first on PATH, so a
# script that opens a page reaches no real browser. It writes its arguments
# to $store/xdg-open.log.
stub=$(mktemp -d)
printf '#!/bin/sh\nprintf "%%s\\n" "$@" >> "%s/xdg-open.log"\n' "$store" > "$stub/xdg-open"
chmod +x "$stub/xdg-open"
export PATH="$stub:$PATH"
