/*
 * Turns the bytes of an XML property list into a flat PlistDict. parsePlist() lets pugixml build a
 * tree, checks its nesting, picks the top dictionary and passes it to readDict(), which pairs each
 * key with the element after it. The first failure ends the parse: its message goes up through the
 * error pointer, and what was read so far is dropped. Lookups on the finished dictionary don't
 * fail; a missing key or a value of the wrong type gives the caller's fallback.
 */
#include "engine/particles/PlistParser.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>

namespace eng {

double PlistDict::number(const std::string& key, double fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const Value& v = it->second;
    return v.type == Value::Type::Number || v.type == Value::Type::Bool ? v.number : fallback;
}

std::string PlistDict::string(const std::string& key, const std::string& fallback) const {
    auto it = values_.find(key);
    return it != values_.end() && it->second.type == Value::Type::String ? it->second.text
                                                                         : fallback;
}

namespace {

bool fail(std::string* error, std::string why) {
    if (error) *error = std::move(why);
    return false;
}

bool parseNumber(const char* text, double* out) {
    while (*text == ' ' || *text == '\t' || *text == '\n' || *text == '\r') ++text;
    // strtod leaves end at the start of empty text, which would pass the check below as 0.
    if (!*text) return false;
    char* end = nullptr;
    errno = 0;
    double v = std::strtod(text, &end);
    while (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r') ++end;
    // The number must fill the text: "12px" stops at p and fails. isfinite turns away "inf" and
    // "nan", which strtod accepts, and ERANGE catches "1e999"; errno was cleared first because
    // strtod does not reset it.
    if (*end || errno == ERANGE || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

bool readDict(const pugi::xml_node& dict, PlistDict* out, std::string* error) {
    for (pugi::xml_node n = dict.first_child(); n; n = n.next_sibling()) {
        if (n.type() != pugi::node_element) continue;
        if (std::strcmp(n.name(), "key") != 0)
            return fail(error, std::string("<") + n.name() + "> where a <key> was expected");
        std::string key = n.child_value();
        pugi::xml_node v = n.next_sibling();
        while (v && v.type() != pugi::node_element) v = v.next_sibling();
        if (!v || std::strcmp(v.name(), "key") == 0)
            return fail(error, "key \"" + key + "\" has no value");
        PlistDict::Value value;
        const char* tag = v.name();
        if (!std::strcmp(tag, "real") || !std::strcmp(tag, "integer")) {
            value.type = PlistDict::Value::Type::Number;
            if (!parseNumber(v.child_value(), &value.number))
                return fail(error,
                            "key \"" + key + "\" has no number: \"" + v.child_value() + "\"");
        } else if (!std::strcmp(tag, "string")) {
            value.type = PlistDict::Value::Type::String;
            value.text = v.child_value();
        } else if (!std::strcmp(tag, "true") || !std::strcmp(tag, "false")) {
            value.type = PlistDict::Value::Type::Bool;
            value.number = tag[0] == 't' ? 1 : 0;
        }
        // A tag not handled above is stored as Other, so has() finds the key while number() and
        // string() give their fallbacks. A repeated key replaces the earlier value.
        out->set(key, std::move(value));
        // Continues from the value, so the loop's step reaches the next key; otherwise the value
        // itself would be taken for a misplaced key.
        n = v;
    }
    return true;
}

// Deepest element nesting below node, walked without recursion (pugixml parses and frees without
// recursion too, so a deep file costs no stack anywhere). Stops counting once past limit.
int depthOf(pugi::xml_node node, int limit) {
    int depth = 0, deepest = 0;
    pugi::xml_node n = node.first_child();
    if (n) depth = 1;
    while (n && deepest <= limit) {
        // Text nodes sit one level below their element but do not count: plist, dict, key gives 3,
        // though the key's text is at 4.
        if (n.type() == pugi::node_element) deepest = std::max(deepest, depth);
        if (n.first_child()) {
            n = n.first_child();
            ++depth;
            continue;
        }
        while (n && !n.next_sibling() && n != node) {
            n = n.parent();
            --depth;
        }
        if (!n || n == node) break;
        n = n.next_sibling();
    }
    return deepest;
}

}  // namespace

std::optional<PlistDict> parsePlist(const char* data, size_t size, std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(data, size);
    if (!parsed) {
        fail(error, std::string("not XML: ") + parsed.description() + " at byte " +
                        std::to_string(parsed.offset));
        return std::nullopt;
    }
    if (depthOf(doc, kMaxPlistDepth) > kMaxPlistDepth) {
        fail(error, "nested deeper than " + std::to_string(kMaxPlistDepth) + " levels");
        return std::nullopt;
    }
    pugi::xml_node root = doc.document_element();
    pugi::xml_node dict = std::strcmp(root.name(), "dict") == 0 ? root : root.child("dict");
    // A bare dict root is accepted as it is; a dict inside any root other than plist is refused.
    if (std::strcmp(root.name(), "plist") != 0 && root != dict) dict = {};
    if (!dict) {
        fail(error, "no top-level <dict>");
        return std::nullopt;
    }
    PlistDict out;
    if (!readDict(dict, &out, error)) return std::nullopt;
    return out;
}

}  // namespace eng
