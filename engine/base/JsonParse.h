// JSON from files the game did not write itself (content, the store, configurations): nesting is
// limited while parsing, before anything recursive (a dump, a copy, a comparison) can meet a value
// deep enough to overflow the stack.
#pragma once

#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

// Levels of arrays and objects, the outermost one counting as the first.
constexpr int kMaxJsonDepth = 64;

// Nullopt with *error (when given) on text that is not JSON ("bad JSON at byte N") or nests
// deeper than kMaxJsonDepth ("nested deeper than 64 levels"). Never throws.
std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error);
std::optional<nlohmann::json> parseJson(const uint8_t* data, size_t size, std::string* error);

}  // namespace eng
