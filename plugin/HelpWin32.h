// The help exports: open "<folder>\Tovelgrid.html" when it exists (1), else 0.
#pragma once

extern "C" {
int __cdecl velPlg_ShowHelpForAction(const char* action, const char* folder) noexcept;
int __cdecl velPlg_ShowHelpForPlugin(const char* folder) noexcept;
}
