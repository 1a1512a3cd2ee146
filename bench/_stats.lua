-- Shared by the benchmark scripts.
local S = {}

function S.median(values)
  local sorted = {}
  for i, v in ipairs(values) do sorted[i] = v end
  table.sort(sorted)
  return sorted[math.floor((#sorted + 1) / 2)]
end

-- The smallest and the largest value.
function S.range(values)
  local low, high = math.huge, -math.huge
  for _, v in ipairs(values) do
    if v < low then low = v end
    if v > high then high = v end
  end
  return low, high
end

return S
