// Shared by the fuzz targets: each defines LLVMFuzzerTestOneInput (libFuzzer's entry), which
// returns 0 for any input and aborts when a loader breaks one of its promises, so the fuzzer and
// the corpus replay both report it. Loaders log nothing to stderr here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/base/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace fuzz {

inline const bool kQuiet = (eng::setLogToStderr(false), true);

[[noreturn]] inline void broken(const char* what) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}

inline void check(bool ok, const char* what) {
    if (!ok) broken(what);
}

inline std::string_view text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz
