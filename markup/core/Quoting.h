#pragma once

#include <string>
#include <string_view>

namespace tintwright {

// text quoted for a message on a terminal, as a shell would read it back: in single quotes,
// or, when it holds a control character, a quote or bytes that are not UTF-8, as $'...' with
// those written as backslash escapes (ESC as \033), so that no byte of it acts on the terminal
// or breaks the message's line.
std::string Quoted(std::string_view text);

}  // namespace tintwright
