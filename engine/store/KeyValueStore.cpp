// The store's file handling: a JSON load that keeps what it can of damaged or edited files,
// typed reads that take a hand edit's spellings, an atomic flush only of what changed, and a
// journal entry for every set and flush.
#include "engine/store/KeyValueStore.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"

namespace eng {

KeyValueStore& KeyValueStore::get() {
    static KeyValueStore store;
    return store;
}

namespace {

// The check's key. It sorts before every letter, but encode writes it last.
constexpr char kCheckKey[] = "#crc32";
// The line earlier versions wrote after the object: "#crc32 xxxxxxxx".
constexpr std::string_view kOldCheckLine = "#crc32 ";

// The standard reflected CRC-32: the table is built once, on the first call, and the register
// starts as all ones and is inverted at the end. The text "123456789" gives cbf43926.
uint32_t crc32(std::string_view text) {
    static const auto table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    uint32_t crc = 0xffffffffu;
    for (unsigned char b : text) crc = table[(crc ^ b) & 0xff] ^ (crc >> 8);
    return ~crc;
}

std::string hex8(uint32_t v) {
    // Eight digits and the terminator. The zero padding keeps the length fixed, so 0x2a becomes
    // "0000002a".
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

std::string compact(const nlohmann::json& v) {
    // Bytes that are not valid UTF-8 become the replacement character instead of making dump
    // throw. Line breaks inside strings are escaped, so a value stays on one line, which salvage
    // relies on.
    return v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Over the values, not their spelling: the same keys give the same check however they were
// spaced, ended or ordered.
std::string checkOf(const nlohmann::json& values) { return hex8(crc32(compact(values))); }

// Takes copies because it lowers both in place.
bool sameHex(std::string a, std::string b) {
    auto lower = [](std::string& s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    };
    lower(a);
    lower(b);
    return a == b;
}

// The result is a view into the argument's storage and must not outlive it.
std::string_view trimmed(std::string_view s) {
    const char* space = " \t\r\n\f\v";
    size_t a = s.find_first_not_of(space);
    if (a == std::string_view::npos) return {};
    return s.substr(a, s.find_last_not_of(space) - a + 1);
}

std::string_view withoutBom(std::string_view text) {
    return text.substr(0, 3) == "\xEF\xBB\xBF" ? text.substr(3) : text;
}

// A whole number an int holds: integers, and floats without a fraction.
std::optional<int> asInt(const nlohmann::json& v) {
    constexpr auto lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
    // Comes before the signed case because is_number_integer is also true for unsigned values, and
    // one above the int64 range would not survive that conversion.
    if (v.is_number_unsigned()) {
        auto n = v.get<uint64_t>();
        return n <= static_cast<uint64_t>(hi) ? std::optional<int>(static_cast<int>(n))
                                              : std::nullopt;
    }
    if (v.is_number_integer()) {
        auto n = v.get<int64_t>();
        return n >= lo && n <= hi ? std::optional<int>(static_cast<int>(n)) : std::nullopt;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The negated range test also turns away NaN, and it must come before the cast, which is
        // undefined for a value out of range. 41.0 gives 41, while 41.5 gives nothing.
        if (!(d >= lo && d <= hi) || d != std::floor(d)) return std::nullopt;
        return static_cast<int>(d);
    }
    return std::nullopt;
}

// A string holding a JSON number or flag, as a hand edit writes "41" or "true".
std::optional<nlohmann::json> unquoted(const nlohmann::json& v) {
    if (!v.is_string()) return std::nullopt;
    std::string_view s = trimmed(v.get_ref<const std::string&>());
    if (s.empty() || s.size() > 32) return std::nullopt;
    std::string text(s);
    // JSON knows only lower-case true and false, so this lets "TRUE" through as well.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    auto parsed = parseJson(text, nullptr);
    // Text that parses to something else, such as "null" or "[1]", does not count as a value in
    // quotes.
    if (!parsed || !(parsed->is_number() || parsed->is_boolean())) return std::nullopt;
    return parsed;
}

}  // namespace

// Writes one key a line and the check last. Since the check always follows, every other line can
// end in a comma, and an empty store still gives a valid object.
std::string KeyValueStore::encode(const nlohmann::json& values) {
    std::string text = "{\n";
    for (const auto& [key, value] : values.items()) {
        if (key == kCheckKey) continue;
        text += compact(nlohmann::json(key)) + ": " + compact(value) + ",\n";
    }
    // The check leaves out its own key, just as decode removes that key before comparing.
    nlohmann::json checked = values;
    checked.erase(kCheckKey);
    text += std::string("\"") + kCheckKey + "\": \"" + checkOf(checked) + "\"\n}\n";
    return text;
}

std::optional<nlohmann::json> KeyValueStore::decode(const uint8_t* data, size_t size,
                                                    std::string* error, std::string* note) {
    auto fail = [error](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    std::string_view text = withoutBom({reinterpret_cast<const char*>(data), size});
    // Earlier versions: the object, then a line "#crc32 xxxxxxxx" over the bytes before it.
    std::optional<std::string> oldCheck;
    std::string_view body = trimmed(text);
    // body has no trailing white space, so the text after its last line break is the last line
    // with something on it.
    if (size_t nl = body.find_last_of('\n'); nl != std::string_view::npos) {
        std::string_view last = trimmed(body.substr(nl + 1));
        if (last.substr(0, kOldCheckLine.size()) == kOldCheckLine) {
            oldCheck = std::string(trimmed(last.substr(kOldCheckLine.size())));
            // Keeps everything up to and including the line break, since the old check covers
            // those exact bytes. The subtraction works because body is a view into text.
            text = text.substr(0, static_cast<size_t>(body.data() + nl + 1 - text.data()));
        }
    }
    std::string why;
    auto parsed = parseJson(text, &why);
    if (!parsed) return fail("is not valid JSON (" + why + ")");
    if (!parsed->is_object()) return fail("is not a JSON object");
    bool matches = true;
    // A check inside the object takes precedence over an old check line. A file with neither
    // counts as matching, so one written by hand without a check gives no note.
    if (auto it = parsed->find(kCheckKey); it != parsed->end()) {
        // A check that is not a string becomes empty text, which can never equal eight hex digits.
        // The text is copied out before the erase, which destroys the original.
        std::string sum = it->is_string() ? it->get<std::string>() : std::string();
        parsed->erase(it);
        matches = sameHex(std::string(trimmed(sum)), checkOf(*parsed));
    } else if (oldCheck) {
        matches = sameHex(*oldCheck, hex8(crc32(text)));
    }
    // A mismatch is only noted; the keys are returned all the same.
    if (!matches && note) *note = "was changed outside the game (its check does not match)";
    return parsed;
}

// Each line is stripped of the object's outer punctuation and parsed as a small object of its own,
// so one damaged line costs only the keys on it. A first line {"a": 1, becomes "a": 1 and is kept,
// while a line cut short at "b": tr fails to parse and is skipped.
nlohmann::json KeyValueStore::salvage(const uint8_t* data, size_t size) {
    nlohmann::json keys = nlohmann::json::object();
    std::string_view text = withoutBom({reinterpret_cast<const char*>(data), size});
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = trimmed(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
        if (!line.empty() && line.front() == '{') line = trimmed(line.substr(1));
        // The brace is tested before the comma, so a line ending in }, loses only its comma and a
        // nested object keeps its closing brace.
        if (!line.empty() && line.back() == '}') line = trimmed(line.substr(0, line.size() - 1));
        if (!line.empty() && line.back() == ',') line = trimmed(line.substr(0, line.size() - 1));
        if (line.empty() || line.front() != '"') continue;
        auto pair = parseJson("{" + std::string(line) + "}", nullptr);
        if (!pair || !pair->is_object()) continue;
        // A key found twice takes the later line's value. The check is dropped because it covered
        // the whole file, not what is left of it.
        for (auto& [key, value] : pair->items())
            if (key != kCheckKey) keys[key] = value;
    }
    return keys;
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    open_ = true;
    changed_ = false;
    saving_ = true;
    toldNotSaving_ = false;
    values_ = nlohmann::json::object();
    if (int n = FileUtils::removeStaleTemporaries(path_))
        log("store: removed %d temporary file%s left by an interrupted write of %s", n,
            n == 1 ? "" : "s", path_.c_str());
    std::error_code ec;
    // Follows symbolic links, so a link whose target is missing counts as no file and the store
    // starts empty.
    auto status = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        log("store: %s is not a file; starting empty", path_.c_str());
        return;
    }
    std::string why, note;
    auto bytes = FileUtils::readFile(path_, &why);
    if (!bytes) {
        // Nothing was read, so the store stays empty and unchanged, and a flush writes no file
        // until a key is set.
        keepAside("cannot be read (" + why + ")", 0);
        return;
    }
    auto parsed = decode(bytes->data(), bytes->size(), &why, &note);
    if (!parsed) {
        values_ = salvage(bytes->data(), bytes->size());
        // The damaged file is about to move away, so the next flush must write the rescued keys
        // even if nothing is set in between.
        changed_ = true;
        keepAside(why, values_.size());
        return;
    }
    values_ = std::move(*parsed);
    if (!note.empty())
        log("store: %s %s; keeping its %zu key%s", path_.c_str(), note.c_str(), values_.size(),
            values_.size() == 1 ? "" : "s");
    // An edited or older file is written in the game's own form at the next flush.
    const std::string ours = encode(values_);
    // The sizes are compared first so that std::equal cannot run past the end of bytes. A file
    // with CRLF line ends, for example, reads normally but differs here and is rewritten.
    changed_ =
        ours.size() != bytes->size() || !std::equal(ours.begin(), ours.end(), bytes->begin());
}

namespace {
std::string keptText(size_t kept) {
    if (kept == 0) return "starting empty";
    return "keeping the " + std::to_string(kept) + " key" + (kept == 1 ? "" : "s") +
           " still readable";
}
}  // namespace

// The damaged file is never overwritten by the next flush: it moves to the first free
// "<path>.corrupt[.N]" so it can still be looked at.
// A symlinked store keeps its link: what the link names moves aside, and the next flush writes
// through the link again.
void KeyValueStore::keepAside(const std::string& reason, size_t kept) {
    std::string file = path_;
    std::error_code ec;
    // Renaming the link's own path would move the link rather than the file behind it, so the
    // target is resolved first. If that fails, the path is used as it stands.
    if (std::filesystem::is_symlink(path_, ec)) {
        auto real = std::filesystem::canonical(path_, ec);
        if (!ec) file = real.string();
    }
    std::string aside = file + ".corrupt";
    for (int n = 1; FileUtils::exists(aside) && n < 1000; ++n) {
        aside = file + ".corrupt." + std::to_string(n);
    }
    // Checked again because the loop also ends at its limit, with .corrupt.999 possibly taken, and
    // a rename could replace that file.
    if (!FileUtils::exists(aside) && std::rename(file.c_str(), aside.c_str()) == 0) {
        log("store: %s %s; kept as %s, %s", path_.c_str(), reason.c_str(), aside.c_str(),
            keptText(kept).c_str());
    } else {
        log("store: %s %s and cannot be moved aside; %s", path_.c_str(), reason.c_str(),
            keptText(kept).c_str());
    }
}

void KeyValueStore::ensureOpen() {
    // Methods that use the store's state call this first, so an explicit open has to come before
    // them to keep the default file from being loaded.
    if (!open_) open(FileUtils::get().writablePath("store.json"));
}

const std::string& KeyValueStore::path() {
    ensureOpen();
    return path_;
}

bool KeyValueStore::contains(const std::string& key) {
    ensureOpen();
    return values_.contains(key);
}

bool KeyValueStore::getBool(const std::string& key, bool def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    auto flag = [](const nlohmann::json& v) -> std::optional<bool> {
        if (v.is_boolean()) return v.get<bool>();
        // Only 0 and 1 count as flags, and 1.0 passes too because asInt accepts it. A 2 falls
        // through to def.
        if (auto n = asInt(v); n && (*n == 0 || *n == 1)) return *n == 1;
        return std::nullopt;
    };
    if (auto b = flag(*it)) return *b;
    if (auto v = unquoted(*it))
        if (auto b = flag(*v)) return *b;
    return def;
}

int KeyValueStore::getInt(const std::string& key, int def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (auto n = asInt(*it)) return *n;
    // A flag never reads as an integer: both true and "true" give def.
    if (auto v = unquoted(*it); v && !v->is_boolean())
        if (auto n = asInt(*v)) return *n;
    return def;
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    ensureOpen();
    // Journalled before the comparison, so a set that changes nothing is recorded too. The value
    // is copied here because it is moved into the store below.
    Journal::get().write("store", {{"op", "set"}, {"key", key}, {"value", value}});
    auto it = values_.find(key);
    // JSON numbers compare equal across types, so 41.0 equals 41. The type test makes setting 41
    // over a stored 41.0 count as a change.
    if (it != values_.end() && *it == value && it->type() == value.type()) return;
    values_[key] = std::move(value);
    changed_ = true;
}

void KeyValueStore::setSaving(bool on, std::string why) {
    // Must come before the switch is set: opening turns saving back on, so a later first use would
    // undo it.
    ensureOpen();
    saving_ = on;
    notSavingWhy_ = std::move(why);
    toldNotSaving_ = false;
}

bool KeyValueStore::flush() {
    ensureOpen();
    Journal::get().write("store", {{"op", "flush"}});
    // Tested before changed_, so with saving off the result is false even when there is nothing to
    // write. changed_ is left alone, and a flush after saving is switched on again writes what has
    // gathered.
    if (!saving_) {
        if (!toldNotSaving_ && !notSavingWhy_.empty())
            log("store: not saving %s (%s); keys are kept in memory only", path_.c_str(),
                notSavingWhy_.c_str());
        toldNotSaving_ = true;
        return false;
    }
    if (!changed_) return true;
    std::string text = encode(values_), why;
    // A file over the read limit could not be loaded at the next open, so the previous one is left
    // in place.
    if (text.size() > FileUtils::kMaxReadBytes) {
        log("store: not writing %s: %zu bytes is more than a read takes; memory keeps every key",
            path_.c_str(), text.size());
        return false;
    }
    if (!FileUtils::writeFileAtomic(path_, text.data(), text.size(), &why)) {
        log("store: cannot write %s (%s); memory keeps every key", path_.c_str(), why.c_str());
        return false;
    }
    // Cleared only after a successful write, so a failed flush is tried again by the next one.
    changed_ = false;
    return true;
}

}  // namespace eng
