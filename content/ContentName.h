// The one way the game and its tools spell a numbered content name.
#pragma once

#include <cstdio>
#include <string>

namespace content {

// A content name from its printf pattern and numbers, e.g. fmt("Makeup_item_%d_%d.png", 3, 1).
// Names are short: longer ones are cut at 127 characters.
template <class... Numbers>
std::string fmt(const char* pattern, Numbers... numbers) {
    char buf[128];
    std::snprintf(buf, sizeof buf, pattern, numbers...);
    return buf;
}

}  // namespace content
