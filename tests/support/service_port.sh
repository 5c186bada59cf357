# Sourced by the tests that start a service on port 0: prints the loopback
# port the service announces in LOG on a line "<WORDS> on 127.0.0.1:PORT",
# or shows the log and fails after 5 s.
#   port=$(service_port LOG 'serving .*' laneway-score)
service_port() {
    local log=$1 words=$2 name=$3 port=
    for _ in $(seq 100); do
        port=$(sed -n "s/.*$words on 127\.0\.0\.1:\([0-9]*\).*/\1/p" "$log")
        [[ -n $port ]] && { echo "$port"; return 0; }
        sleep 0.05
    done
    echo "$name did not start:" >&2
    cat "$log" >&2
    return 1
}
