#!/usr/bin/env bash
# The leaderboard page in a real browser (headless Chromium): the best score
# on top, a hostile name shown as text, the country picker's choice changing
# the list, and screenshots in English and right-to-left Arabic.
# Usage: leaderboard_browser_test.sh LANEWAY_SCORE SHOT_DIR
set -euo pipefail
server=$1
shots=$2
browser=$(command -v chromium || command -v chromium-browser || true)
if [ -z "$browser" ]; then
  echo "SKIP: Chromium is not installed (tools/install-deps test installs it)"
  exit 77
fi
work=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$shots"

"$server" --listen 127.0.0.1:0 --db "$work/score.db" --offers content/online/offers.json --quiet 2>"$work/log" &
pid=$!
for _ in $(seq 50); do
  grep -q 'serving' "$work/log" && break
  sleep 0.1
done
port=$(sed -n 's/.* on 127\.0\.0\.1:\([0-9]*\) .*/\1/p' "$work/log")
[ -n "$port" ] || { cat "$work/log"; echo "FAIL: the service did not start"; exit 1; }
base="http://127.0.0.1:$port"

post() {  # id name score country wins
  local answer
  answer=$(curl -sS --data-urlencode table=useTravona --data-urlencode "idUser=$1" --data-urlencode "name=$2" \
    --data-urlencode avatar=Null --data-urlencode "score=$3" --data-urlencode "country=$4" \
    --data-urlencode "win=$5" --data-urlencode lose=0 --data-urlencode fail=0 "$base/PostScoreKQ.php")
  [ "$answer" = Done ] || { echo "FAIL: post for $1 answered $answer"; exit 1; }
}
# 25 + 1 + 6 code points are kept of this name; the service cuts the rest.
hostile=$(printf '<script>alert(1)</script>\u202eevil名字-cut-here')
kept=$(printf '&lt;script&gt;alert(1)&lt;/script&gt;\u202eevil名字')
post low "Lowest" 100 CN 0
post best "Champion" 98765 CN 2
post mid "$hostile" 5000 CN 9
post viet "Vietnam Only" 4321 VN 0

sandbox=()
[ "$(id -u)" -eq 0 ] && sandbox=(--no-sandbox)
browse() {  # out-flag URL [language]
  timeout 90 "$browser" --headless "${sandbox[@]}" --disable-gpu --hide-scrollbars --user-data-dir="$work/profile" \
    --lang="${3:-en-US}" --accept-lang="${3:-en-US}" --window-size=412,915 "$1" "$2" 2>>"$work/browser.log"
}
dom() { browse --dump-dom "$1" "${2:-en-US}" >"$work/dom.html"; }
fail() { echo "FAIL: $*"; echo "--- page as the browser parsed it:"; cat "$work/dom.html"; exit 1; }

dom "$base/"
# The browser's own serialisation: a row is one <tr> and cells hold text.
first_world=$(grep -o '<section id="world">.*</section><section id="country">' "$work/dom.html" |
  grep -o '<tbody><tr[^>]*><td class="n">1</td><td class="name"><bdi>[^<]*</bdi></td><td class="n">[0-9]*</td>')
[[ $first_world == *'<bdi>Champion</bdi></td><td class="n">98765</td>' ]] || fail "the top world row is not the best score"
grep -q "<bdi>$kept</bdi>" "$work/dom.html" || fail "the hostile name is not shown as its 32 characters of text"
if grep -q '<script' "$work/dom.html"; then fail "a name became markup"; fi
grep -q '<form method="get" action="leaderboard">' "$work/dom.html" || fail "no picker form"
grep -q '<select name="country">.*<option value="VN">VN</option>' "$work/dom.html" || fail "the picker cannot pick VN"
country=$(grep -o '<section id="country">.*</section><section id="multiplayer">' "$work/dom.html")
[[ $country == *Champion* && $country != *'Vietnam Only'* ]] || fail "the default country list is not CN's"

# What submitting the picker with VN chosen asks for.
dom "$base/leaderboard?lang=EN&country=VN&name="
country=$(grep -o '<section id="country">.*</section><section id="multiplayer">' "$work/dom.html")
[[ $country == *'<bdi>Vietnam Only</bdi>'* && $country != *Champion* ]] || fail "picking VN did not change the country list"
grep -q '<option value="VN" selected="">' "$work/dom.html" || fail "the picker does not show the chosen country"

# The browser's language picks the page's; the lang argument overrides it.
dom "$base/" "ar"
grep -q '<html lang="ar" dir="rtl">' "$work/dom.html" || fail "an Arabic browser did not get the right-to-left page"
dom "$base/?lang=DE" "ar"
grep -q '<html lang="de" dir="ltr">' "$work/dom.html" || fail "the language picker did not override the browser's language"

# The player's own row, found by name.
dom "$base/leaderboard?name=champion"
grep -q '<tr class="me" id="me-world"><td class="n">1</td><td class="name"><bdi>Champion</bdi>' "$work/dom.html" ||
  fail "the searched name is not marked in the world list"

browse --screenshot="$shots/leaderboard_en.png" "$base/?lang=EN&name=Champion" >/dev/null
browse --screenshot="$shots/leaderboard_ar.png" "$base/?lang=SA&name=Champion" >/dev/null
[ -s "$shots/leaderboard_en.png" ] && [ -s "$shots/leaderboard_ar.png" ] || fail "no screenshots"
echo "leaderboard page checked in $("$browser" --version 2>/dev/null | head -1); screenshots in $shots"
