// The engine's log: printf-style lines to stderr. A sink (the runner's journal) may listen.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Same with a tag in front ("tag: text"), for the native entry and the plug-ins.
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

// bytes with everything but printable ASCII written as \xNN (and '\' as \\), for messages that
// echo what came from outside.
std::string printable(std::string_view bytes);

// Called with every logged line (without the newline). Pass nullptr to remove.
void setLogSink(std::function<void(const std::string&)> sink);
// When false, lines go only to the sink (tests keep their output quiet).
void setLogToStderr(bool on);

}  // namespace eng
