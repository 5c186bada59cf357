#!/usr/bin/env bash
# Two headless games race through a laneway-rooms started on a free loopback
# port. Modes:
#   race     the first autoplays, the second is left alone and crashes first:
#            "win" for the first, "lose" for the second; meanwhile a third
#            client sprays the service with junk, which the race never sees;
#            the winner's next ordinary run posts the win to a laneway-score;
#   peer     both autoplay and the second game is killed mid-race: the first wins;
#   rooms    a named room through the room list: made, joined, the guest
#            kicked and back, the race started by the master;
#   service  both autoplay and the service is killed mid-race: both count the
#            broken race and end in no room;
#   together both press Online at the same moment, through a relay (the fifth
#            argument) that holds each datagram long enough for both random
#            joins to fail: they still end in one room and race;
#   offsets  the same for a few pairs, the second a little after the first;
#   crowd    four press Online at once and race in two rooms of two.
set -euo pipefail
source "$(dirname "$0")/../support/service_port.sh"
game=$1 server=$2 scripts=$3 mode=$4 noise=${5:-} scores=${6:-}
work=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

"$server" --listen 127.0.0.1:0 2>"$work/server.log" &
server_pid=$!
pids+=("$server_pid")
port=$(service_port "$work/server.log" listening laneway-rooms)
rooms_port=$port

score_url=()
if [[ $mode == race && -n $scores ]]; then
    "$scores" --listen 127.0.0.1:0 --db "$work/score.db" --quiet 2>"$work/scores.log" &
    pids+=($!)
    score_port=$(service_port "$work/scores.log" 'serving .*' laneway-score)
    score_url=(--score-url "http://127.0.0.1:$score_port/")
fi

# Each script ends with the given lines, run once both runs are under way.
play() {
    local name=$1 seed=$2 script=$3 tail=$4 autoplay=${5:-}
    { cat "$scripts/$script"; printf '%s\n' "$tail"; } >"$work/$name.lw"
    "$game" --headless --seed "$seed" --store "$work/$name" --rooms "127.0.0.1:$rooms_port" "${score_url[@]}" $autoplay \
        --script "$work/$name.lw" --dump "$work/$name.json" >"$work/$name.out" 2>&1 &
    pids+=($!)
    printf -v "${name}_pid" '%s' $!
}
field() { sed -n "s/^ *\"$2\": \(.*\),\$/\1/p" "$work/$1.json"; }
show() {
    echo "--- service"; cat "$work/server.log"
    for out in "$work"/*.out; do echo "--- $(basename "$out" .out)"; cat "$out"; done
}
# Both pressed Online, met and counted down: the race runs on both.
racing='wait 540
expect startViewOnline == true
expect statusGame == 2'

case $mode in
race)
    play first 3 race_first.lw "wait 1500
expect online.raceResult == win
expect winNow == 1
expect statusGame == 7
expect online.refusedProcedures == 0
expect page.heroShown == win
click ButtonResultOkay
wait 30
expect statusGame == 0
expect online.inRoom == false
expect page.heroShown == none
$([[ -n $scores ]] && cat "$scripts/after_race_post.lw")" --autoplay
    play second 4 race_second.lw "wait 1500
expect online.raceResult == lose
expect loseNow == 1
expect winNow == 0
expect online.refusedProcedures == 0
expect page.heroShown == lose"
    if [[ -n $noise ]]; then
        sleep 6
        "$noise" 127.0.0.1 "$port" 10 >"$work/noise.out" 2>&1 || { cat "$work/noise.out"; echo "the noise client failed"; exit 1; }
        cat "$work/noise.out"
    fi
    wait "$first_pid" || { show; echo "the first player's script failed"; exit 1; }
    wait "$second_pid" || { show; echo "the second player's script failed"; exit 1; }
    if [[ -n $scores ]]; then
        # The multiplayer list ranks players by their posted wins.
        exec 3<>"/dev/tcp/127.0.0.1/$score_port"
        body="table=useTravona&limit=30"
        printf 'POST /GetDataMultiplayerKQ.php HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %d\r\nConnection: close\r\n\r\n%s' \
            "${#body}" "$body" >&3
        wins=$(sed '1,/^\r$/d' <&3)
        exec 3<&-
        echo "multiplayer list: $wins"
        grep -q ';1$' <<<"$wins" || { echo "the winner's win did not reach the score service"; exit 1; }
    fi
    ;;
peer)
    play first 3 race_first.lw "$racing
wait 2400
expect online.raceResult == win
expect winNow == 1
expect failNow == 0" --autoplay
    play second 4 race_second.lw "$racing
wait 100000" --autoplay
    sleep 17
    kill -KILL "$second_pid"
    wait "$first_pid" || { show; echo "the remaining player did not win"; exit 1; }
    ;;
rooms)
    play first 3 room_master.lw "" --autoplay
    sleep 1
    play second 4 room_guest.lw ""
    wait "$first_pid" || { show; echo "the master's script failed"; exit 1; }
    wait "$second_pid" || { show; echo "the guest's script failed"; exit 1; }
    ;;
service)
    for name in first second; do
        play "$name" $([[ $name == first ]] && echo 3 || echo 4) "race_$name.lw" "$racing
wait 2400
expect failNow == 1
expect online.connected == false
expect online.inRoom == false
expect online.players == 0
expect online.raceResult == lose" --autoplay
    done
    sleep 17
    kill -KILL "$server_pid"
    wait "$first_pid" || { show; echo "the first player did not count the broken race"; exit 1; }
    wait "$second_pid" || { show; echo "the second player did not count the broken race"; exit 1; }
    ;;
together|offsets|crowd)
    relay=$noise
    "$relay" "$port" 500 2>"$work/relay.log" &
    pids+=($!)
    rooms_port=$(service_port "$work/relay.log" relaying delay_relay)
    # Pressed Online at the script's first second: by now in a room of two,
    # racing. The state is kept then, while every game still races.
    met() { printf 'wait %s\nexpect online.players == 2\nexpect startViewOnline == true\nexpect statusGame == 2\ndump %s\nwait 300\n' \
        "$1" "$work/$2.met.json"; }
    room_of() { field "$1.met" online.roomName; }
    if [[ $mode == crowd ]]; then
        # Four at once: the rooms pair up over a few moves.
        for n in 1 2 3 4; do play "p$n" $((10 + n)) race_together.lw "$(met 2400 "p$n")" --autoplay; done
        for n in 1 2 3 4; do pid="p${n}_pid"; wait "${!pid}" || { show; echo "player $n did not race"; exit 1; }; done
        pairs=$(for n in 1 2 3 4; do room_of "p$n"; done | sort | uniq -c)
        echo "rooms raced in:" $pairs
        [[ $(awk '$1 == 2 && $2 != "\"\""' <<<"$pairs" | wc -l) == 2 ]] || { show; echo "the four did not race in two rooms"; exit 1; }
        exit 0
    fi
    # Seconds between the two starts; the search checks once a second.
    if [[ $mode == together ]]; then offsets=(0); else offsets=(0.08 0.23 0.41); fi
    for offset in "${offsets[@]}"; do
        play first 3 race_together.lw "$(met 1500 first)" --autoplay
        sleep "$offset"
        play second 4 race_together.lw "$(met 1500 second)" --autoplay
        wait "$first_pid" || { show; echo "offset $offset: the first player did not race"; exit 1; }
        wait "$second_pid" || { show; echo "offset $offset: the second player did not race"; exit 1; }
        room=$(room_of first)
        [[ $room != '""' && $room == "$(room_of second)" ]] ||
            { show; echo "offset $offset: the two raced in different rooms"; exit 1; }
        echo "offset $offset: both raced in $room; rooms made so far: $(grep -c 'created by' "$work/server.log" || true)"
    done
    exit 0
    ;;
*) echo "unknown mode $mode"; exit 2 ;;
esac
echo "$mode: first $(field first online.raceResult), second $( [[ -f $work/second.json ]] && field second online.raceResult || echo killed)"
