-- wrk: the game's world-list request.
wrk.method = "POST"
wrk.body = "table=useTravona&limit=30"
wrk.headers["Content-Type"] = "application/x-www-form-urlencoded"
