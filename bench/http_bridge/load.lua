-- wrk script: alternates a GET with query fields and a POST with a JSON body,
-- both carrying the "appId" header, as the portal's requests do.
local get_path = "/employees/17/basedata?dbAlias=demo&fields=name&fields=unit&q=%D0%98%D0%B2%D0%B0%D0%BD"
local post_body = '{"username":"ivan.petrov","password":"secret","dbAlias":"demo"}'
local counter = 0

request = function()
  counter = counter + 1
  local headers = { ["appId"] = "1", ["User-Agent"] = "wrk" }
  if counter % 2 == 0 then
    headers["Content-Type"] = "application/json; charset=utf-8"
    return wrk.format("POST", "/login", headers, post_body)
  end
  return wrk.format("GET", get_path, headers)
end

done = function(summary, latency, requests)
  local errors = summary.errors.connect + summary.errors.read + summary.errors.write +
                 summary.errors.status + summary.errors.timeout
  io.write(string.format("requests %d, errors %d, p50 %.0f us, p99 %.0f us\n",
                         summary.requests, errors,
                         latency:percentile(50), latency:percentile(99)))
end
