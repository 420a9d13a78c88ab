/*
 * Converts a stored value to the type the caller asks for: each accessor switches on the held
 * alternative and ends at 0 or an empty string when nothing is held. The switches rely on the Type
 * enumerators having the same order as the variant's alternatives.
 */
#include "state/Value.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace app {

int truncateToInt(double v, int ifNaN) {
    // Tested first, because comparisons with NaN are false and it would otherwise reach the cast.
    if (std::isnan(v)) return ifNaN;
    // Both bounds are exact doubles; anything at or past them saturates.
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

int Value::asInt() const {
    switch (getType()) {
        case Type::Int:
            return std::get<int>(v_);
        case Type::Float:
            return truncateToInt(std::get<float>(v_));
        case Type::String: {
            errno = 0;
            long long n = std::strtoll(std::get<std::string>(v_).c_str(), nullptr, 10);
            // strtoll clamps to its own range, so even a digit string too long for it lands past
            // one of these bounds.
            if (n > INT_MAX) return INT_MAX;
            if (n < INT_MIN) return INT_MIN;
            return static_cast<int>(n);
        }
        case Type::None:
            break;
    }
    return 0;
}

float Value::asFloat() const {
    switch (getType()) {
        case Type::Int:
            return static_cast<float>(std::get<int>(v_));
        case Type::Float:
            return std::get<float>(v_);
        case Type::String:
            return std::strtof(std::get<std::string>(v_).c_str(), nullptr);
        case Type::None:
            break;
    }
    return 0;
}

std::string Value::asString() const {
    char buf[32];
    switch (getType()) {
        case Type::Int:
            std::snprintf(buf, sizeof buf, "%d", std::get<int>(v_));
            return buf;
        case Type::Float:
            // %g keeps six significant digits, so 0.1234567f becomes "0.123457".
            std::snprintf(buf, sizeof buf, "%g", static_cast<double>(std::get<float>(v_)));
            return buf;
        case Type::String:
            return std::get<std::string>(v_);
        case Type::None:
            break;
    }
    return {};
}

}  // namespace app
