// The engine's log: printf-style lines to stderr. A sink (the runner's journal) may listen.
//
// Two kinds of line: log() for what a player or a developer must see (errors, warnings, a file
// that could not be loaded), always on stderr; debug() for diagnostics (touch positions, sizes,
// choices, what went as it should), on stderr only when verbose (off by default: the desktop
// host's --verbose or FROSTELLA_VERBOSE=1). The sink gets both kinds, always.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Same with a tag in front ("tag: text"), for the native entry and the plug-ins.
void logTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

void debug(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void debugTagged(const char* tag, const char* fmt, ...) __attribute__((format(printf, 2, 3)));
void setLogVerbose(bool on);
bool logVerbose();

// bytes with everything but printable ASCII written as \xNN (and '\' as \\), for messages that
// echo what came from outside.
std::string printable(std::string_view bytes);

// Called with every logged line (without the newline). Pass nullptr to remove.
void setLogSink(std::function<void(const std::string&)> sink);
// When false, lines go only to the sink (tests keep their output quiet).
void setLogToStderr(bool on);

}  // namespace eng
