#include "engine/base/JsonParse.h"

namespace eng {

std::optional<nlohmann::json> parseJson(std::string_view text, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    using Event = nlohmann::json::parse_event_t;
    bool tooDeep = false;
    // depth counts the containers open around the one starting. A deeper one is dropped (the
    // parser itself keeps its place without recursion) and the whole text refused afterwards.
    auto limit = [&tooDeep](int depth, Event event, nlohmann::json&) {
        if ((event == Event::object_start || event == Event::array_start) && depth >= kMaxJsonDepth)
            tooDeep = true;
        return !tooDeep;
    };
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.begin(), text.end(), limit);
    } catch (const nlohmann::json::parse_error& e) {
        return fail("bad JSON at byte " + std::to_string(e.byte));
    } catch (const nlohmann::json::exception&) {
        return fail("bad JSON");
    } catch (const std::bad_alloc&) {
        return fail("out of memory");
    }
    if (tooDeep) return fail("nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return doc;
}

std::optional<nlohmann::json> parseJson(const uint8_t* data, size_t size, std::string* error) {
    return parseJson(std::string_view(reinterpret_cast<const char*>(data), size), error);
}

}  // namespace eng
