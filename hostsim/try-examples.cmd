@"%~dp0hostsim\hostsim.exe" "%~dp0Tovelgrid.lmd" "%~dp0hostsim\try.lua" %*
