// The action description document the host's script editor shows for the plugin.
#pragma once
#include <string_view>

// The whole XML text: CR LF line breaks, no line break after the root's end tag.
std::string_view ActionDocument() noexcept;
