-- wrk: score posts for players spread over the seeded ids, so that posts
-- update existing rows as a real population would.
local counter = 0
local players = tonumber(os.getenv("BENCH_PLAYERS") or "100000")

function setup(thread)
  counter = counter + 1
  thread:set("seed", counter)
end

function init(args)
  math.randomseed(seed)
end

function request()
  local id = math.random(0, players - 1)
  local body = "table=useTravona&idUser=bench" .. id .. "&name=Player+" .. id ..
    "&avatar=Null&score=" .. math.random(0, 6000000) .. "&country=VN&win=0&lose=1&fail=0"
  return wrk.format("POST", nil, {["Content-Type"] = "application/x-www-form-urlencoded"}, body)
end
