#!/usr/bin/env bash
# Starts laneway-score on a free loopback port, seeds one rival, runs the game
# headless against it and checks that the run's score reached the service and
# that the result page and the room list's ranking show the lists from it.
set -euo pipefail
source "$(dirname "$0")/../support/service_port.sh"
game=$1 server=$2 script=$3
work=$(mktemp -d)
pid=
cleanup() {
    [[ -n $pid ]] && kill -TERM "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

"$server" --listen 127.0.0.1:0 --db "$work/score.db" --quiet 2>"$work/server.log" &
pid=$!
port=$(service_port "$work/server.log" 'serving .*' laneway-score)
base="http://127.0.0.1:$port/"

# A form POST over bash's own TCP, so the test needs no HTTP tool; prints the body.
form() {
    local script=$1 body=$2
    exec 3<>"/dev/tcp/127.0.0.1/$port"
    printf 'POST /%s HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
        "$script" "${#body}" "$body" >&3
    sed '1,/^\r$/d' <&3
    exec 3<&-
}
post() { form PostScoreKQ.php "table=useTravona&idUser=$1&name=$2&avatar=Null&score=$3&country=CN&win=$4&lose=0&fail=0"; }
[[ $(post RIVAL00001 Rival 9000 3) == Done ]] || { echo "seeding failed"; exit 1; }

"$game" --headless --seed 1 --store "$work/store" --device-id TESTDEVICE01 --score-url "$base" \
    --script "$script" --dump "$work/dump.json"

world=$(form GetScoreKQ.php "table=useTravona&limit=30")
echo "world list: $world"
grep -q ';Null;4321$' <<<"$world" || { echo "the run's score did not reach the service"; exit 1; }
# The dump is indented JSON: the list's entries follow its key, one a line.
shown=$(sed -n '/"online.worldNames": \[/,/\]/p' "$work/dump.json" | tr -d ' \n')
echo "result page shows: $shown"
[[ $shown == '"online.worldNames":["Rival","Noname"],' ]] || { echo "the result page lacks the world list"; exit 1; }
ranked=$(sed -n '/"online.roomRankingNames": \[/,/\]/p' "$work/dump.json" | tr -d ' \n')
echo "room ranking shows: $ranked"
[[ ${ranked%,} == '"online.roomRankingNames":["Rival"]' ]] || { echo "the room list lacks the multiplayer ranking"; exit 1; }
