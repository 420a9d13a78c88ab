// Reads the top-level dictionary of an XML property list (the particle description format):
// <plist><dict> <key>name</key> <real>|<integer>|<string>|<true/>|<false/> ... </dict></plist>.
//
// Only flat values are kept; nested <dict>, <array>, <data> and <date> values are skipped (the
// particle format's embedded texture data among them). Numbers are doubles whatever their tag.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>

namespace eng {

class PlistDict {
  public:
    struct Value {
        enum class Type { Number, String, Bool, Other } type = Type::Other;
        double number = 0;  // also 1 / 0 for a Bool
        std::string text;
    };

    bool has(const std::string& key) const { return values_.count(key) != 0; }
    // The value when the key holds a number (or a boolean), else fallback.
    double number(const std::string& key, double fallback) const;
    // The value when the key holds a string, else fallback.
    std::string string(const std::string& key, const std::string& fallback = {}) const;
    size_t size() const { return values_.size(); }

    void set(const std::string& key, Value v) { values_[key] = std::move(v); }

  private:
    std::unordered_map<std::string, Value> values_;
};

// Elements nested in one another, <plist> counting as the first level.
constexpr int kMaxPlistDepth = 64;

// Nullopt with *error (when given) for text that is not XML, nests deeper than kMaxPlistDepth,
// has no top-level dictionary, has a key without a value or a number that does not parse.
std::optional<PlistDict> parsePlist(const char* data, size_t size, std::string* error);

}  // namespace eng
