-- Writes the action document of the loaded module, byte for byte, to the file named by arg[1].
local export = "velPlg_GetPluginActionXML"
local query, length = Host.PluginInfo(export, 0)
assert(query == -1 and length > 0, "the length query failed")
local result, _, text = Host.PluginInfo(export, length)
assert(result == length and #text == length, "the document did not come back whole")
local file = assert(io.open(assert(arg[1], "no output file given"), "wb"))
file:write(text)
file:close()
