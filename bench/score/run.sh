#!/usr/bin/env bash
# Loads laneway-score on loopback with wrk (world list and posts, 64 and 512
# connections, SQLite and PostgreSQL, 100,000 stored players) beside two
# references: a fixed-answer libmicrohttpd server and redis-benchmark.
# Usage: bench/score/run.sh   (env: BUILD dir, DURATION seconds, PLAYERS)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
build=${BUILD:-$repo/build-bench}
duration=${DURATION:-8}
players=${PLAYERS:-100000}
pgbin=/usr/lib/postgresql/15/bin
for tool in wrk redis-server redis-benchmark redis-cli "$pgbin/initdb"; do
  command -v "$tool" >/dev/null || { echo "missing $tool: run tools/install-deps bench" >&2; exit 1; }
done

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" --target laneway-score laneway-score-fixed laneway-score-seed >/dev/null

work=$(mktemp -d /tmp/laneway-bench-XXXXXX)
pids=()
pg_started=
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "$pg_started" ]; then $as "$pgbin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
as=
if [ "$(id -u)" -eq 0 ]; then chown postgres "$work"; chmod 755 "$work"; as="runuser -u postgres --"; fi

wait_port() {
  for _ in $(seq 100); do (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null && return 0; sleep 0.1; done
  echo "nothing listens on $1" >&2; exit 1
}

rows=()
# wrk_row LABEL CONNECTIONS URL SCRIPT
wrk_row() {
  local out rps p99
  out=$(BENCH_PLAYERS=$players wrk -t8 -c"$2" -d"${duration}s" --latency -s "$here/$4" "$3")
  rps=$(awk '/^Requests\/sec:/ {print $2}' <<<"$out")
  p99=$(awk '$1 == "99%" {print $2}' <<<"$out")
  errors=$(awk '/Non-2xx|Socket errors/ {$1=$1; print}' <<<"$out" | tr '\n' ' ')
  rows+=("$(printf '%-34s %5s %12s %10s  %s' "$1" "$2" "$rps" "$p99" "$errors")")
}
# redis_row LABEL CONNECTIONS COMMAND...
redis_row() {
  local label=$1 conns=$2 line
  shift 2
  line=$(redis-benchmark -p "$redis_port" -c "$conns" -n 400000 -r "$players" --threads 4 --csv "$@" | tail -1)
  IFS=, read -r _ rps _ _ _ _ p99 _ <<<"$(tr -d '"' <<<"$line")"
  rows+=("$(printf '%-34s %5s %12s %10s' "$label" "$conns" "$rps" "${p99}ms")")
}

serve_flags=(--quiet --rate 0 --per-address-connections 2048 --max-connections 8192 --offers "$repo/content/online/offers.json")

echo "seeding $players players (sqlite)"
"$build/bench/score/laneway-score-seed" --db "$work/score.db" --players "$players" >/dev/null
"$build/server/score/laneway-score" --listen 127.0.0.1:18181 --db "$work/score.db" "${serve_flags[@]}" &
pids+=($!)
wait_port 18181
for c in 64 512; do wrk_row "sqlite  world list" $c http://127.0.0.1:18181/GetScoreKQ.php list.lua; done
for c in 64 512; do wrk_row "sqlite  post" $c http://127.0.0.1:18181/PostScoreKQ.php post.lua; done

echo "starting postgresql"
$as "$pgbin/initdb" -D "$work/pg" -A trust -U laneway >/dev/null
$as "$pgbin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w -o "-k $work -c listen_addresses= -c max_connections=50" start >/dev/null
pg_started=1
conninfo="host=$work user=laneway dbname=postgres"
echo "seeding $players players (postgres)"
"$build/bench/score/laneway-score-seed" --pg "$conninfo" --players "$players" >/dev/null
"$build/server/score/laneway-score" --listen 127.0.0.1:18182 --pg "$conninfo" "${serve_flags[@]}" &
pids+=($!)
wait_port 18182
for c in 64 512; do wrk_row "postgres world list" $c http://127.0.0.1:18182/GetScoreKQ.php list.lua; done
for c in 64 512; do wrk_row "postgres post" $c http://127.0.0.1:18182/PostScoreKQ.php post.lua; done

"$build/bench/score/laneway-score-fixed" 18183 &
pids+=($!)
wait_port 18183
for c in 64 512; do wrk_row "ceiling: fixed 30-line list" $c http://127.0.0.1:18183/ list.lua; done

redis_port=18184
redis-server --port $redis_port --save '' --appendonly no --daemonize no >/dev/null &
pids+=($!)
wait_port $redis_port
for i in $(seq 0 $((players - 1))); do echo "ZADD lb $((i * 7919 % 5000000)) player$i"; done | redis-cli -p $redis_port --pipe >/dev/null
for c in 64 512; do redis_row "redis ZREVRANGE 0 29 WITHSCORES" $c ZREVRANGE lb 0 29 WITHSCORES; done
for c in 64 512; do redis_row "redis ZADD" $c ZADD lb __rand_int__ player__rand_int__; done

echo
printf '%-34s %5s %12s %10s\n' "case" "conns" "requests/s" "p99"
printf '%s\n' "${rows[@]}"
