/*
 * Formats printf-style messages into one string and hands it to stderr and to a replaceable sink.
 * The variadic entry points only choose a tag and a debug flag; emit() does the rest.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace eng {
namespace {

// A function-local static is built on first use, so a line logged during another file's static
// initialisation still finds a constructed sink.
std::function<void(const std::string&)>& sink() {
    static std::function<void(const std::string&)> s;
    return s;
}
bool g_toStderr = true;
bool g_verbose = false;

void emit(const char* tag, bool isDebug, const char* fmt, va_list args) {
    va_list copy;
    // Measuring consumes a va_list, so it works on a copy and leaves args for the second pass.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (tag) line = std::string(tag) + ": ";
    // An empty or failed format skips this block, yet the line still goes out, with just its tag
    // if it has one.
    if (n > 0) {
        // n leaves out the terminating NUL: "ab" gives 2, needs 3 bytes and appends 2.
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.append(buf.data(), static_cast<size_t>(n));
    }
    if (g_toStderr && (!isDebug || g_verbose)) std::fprintf(stderr, "%s\n", line.c_str());
    if (sink()) sink()(line);
}

}  // namespace

void log(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(nullptr, false, fmt, args);
    va_end(args);
}

void debug(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(nullptr, true, fmt, args);
    va_end(args);
}

void logTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(tag, false, fmt, args);
    va_end(args);
}

void debugTagged(const char* tag, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    emit(tag, true, fmt, args);
    va_end(args);
}

std::string printable(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (unsigned char c : bytes) {
        // Doubled so that a literal \x41 in the input can't be mistaken for an escaped byte.
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            char buf[5];
            std::snprintf(buf, sizeof buf, "\\x%02x", c);
            out += buf;
        }
    }
    return out;
}

void setLogSink(std::function<void(const std::string&)> s) { sink() = std::move(s); }
void setLogToStderr(bool on) { g_toStderr = on; }
void setLogVerbose(bool on) { g_verbose = on; }
bool logVerbose() { return g_verbose; }

}  // namespace eng
