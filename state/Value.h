// A small variant value: nothing, an int, a float or a text. The makeover choices map holds
// these (only ints in practice), so a screen can store a number and read it back as any type.
#pragma once

#include <string>
#include <variant>

namespace app {

// double -> int, truncated toward zero. Values beyond the int range saturate at INT_MIN or
// INT_MAX; a NaN gives `ifNaN`. (A plain static_cast is undefined behaviour for both.)
int truncateToInt(double v, int ifNaN = 0);

class Value {
  public:
    enum class Type { None, Int, Float, String };

    Value() = default;
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(const char* v) : v_(std::string(v ? v : "")) {}

    Type getType() const { return static_cast<Type>(v_.index()); }
    bool isNull() const { return getType() == Type::None; }

    // Int as stored; Float truncated (see truncateToInt); String by its leading decimal integer
    // (0 when it has none, saturated when too long); None 0.
    int asInt() const;
    // Int converted; String by its leading number (0 when none); None 0.
    float asFloat() const;
    // Int and Float as printf's %d and %g would write them; None "".
    std::string asString() const;

    bool operator==(const Value&) const = default;

  private:
    std::variant<std::monostate, int, float, std::string> v_;
};

}  // namespace app
