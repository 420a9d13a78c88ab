// What the standard library gives on the desktop but not in every toolchain the game is built
// with (the web build's libc++ 13 has no std::bit_cast and no floating-point std::to_chars).
#pragma once

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <version>

namespace eng {

template <class To, class From>
constexpr To bitCast(const From& from) {
#if defined(__cpp_lib_bit_cast)
    return std::bit_cast<To>(from);
#else
    return __builtin_bit_cast(To, from);
#endif
}

// The fewest significant digits (at most 9, always enough for a float) that read back as v.
inline void shortestTextBySearch(float v, char* buf, size_t size) {
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buf, size, "%.*g", digits, static_cast<double>(v));
        if (std::strtof(buf, nullptr) == v) break;
    }
}

// The shortest decimal text that reads back as v, NUL-terminated in buf (at least 32 bytes).
inline void shortestText(float v, char* buf, size_t size) {
#if defined(__cpp_lib_to_chars) || !defined(_LIBCPP_VERSION)
    auto res = std::to_chars(buf, buf + size - 1, v);
    *res.ptr = '\0';
#else
    shortestTextBySearch(v, buf, size);
#endif
}

}  // namespace eng
