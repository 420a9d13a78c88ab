// The store's file handling: JSON load with a safe fallback for damaged files, atomic flush,
// and a journal entry for every set and flush.
#include "engine/store/KeyValueStore.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <limits>

#include "engine/base/FileUtils.h"
#include "engine/base/Journal.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"

namespace eng {

// The store is built on the first call and touches no file then; loading waits for open() or for
// the first accessor that calls ensureOpen().
KeyValueStore& KeyValueStore::get() {
    static KeyValueStore store;
    return store;
}

namespace {

constexpr char kChecksumTag[] = "#crc32 ";

// Table-driven CRC-32 over the reflected polynomial, one table lookup per byte. The table is built
// once, on the first call. Starting from all ones and inverting at the end gives the common
// variant: the nine bytes "123456789" yield cbf43926, and empty input yields 0.
uint32_t crc32(const uint8_t* data, size_t size) {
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
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

// Zero-padded to a fixed width, because decode() finds the checksum by counting back from the end
// of the file: 0x1f becomes "0000001f". The ninth byte of buf holds the terminator.
std::string hex8(uint32_t v) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", v);
    return buf;
}

}  // namespace

std::string KeyValueStore::encode(const nlohmann::json& values) {
    // With the replace handler, a string that is not valid UTF-8 is written with replacement
    // characters; the default handler would throw out of flush(). The newline added here is part
    // of the checksummed text.
    std::string text = values.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    auto bytes = reinterpret_cast<const uint8_t*>(text.data());
    return text + kChecksumTag + hex8(crc32(bytes, text.size())) + "\n";
}

std::optional<nlohmann::json> KeyValueStore::decode(const uint8_t* data, size_t size,
                                                    std::string* error) {
    auto fail = [error](std::string why) -> std::optional<nlohmann::json> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    // "<json>\n#crc32 xxxxxxxx\n"; a file without the last line (written by hand or by an earlier
    // version) is read as plain JSON, and any damage to that line leaves text after the JSON.
    const size_t tag = sizeof kChecksumTag - 1, trailer = tag + 9;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The trailer is 16 bytes: 7 of tag, 8 digits and a newline. For "{}" the file has 19 bytes,
    // so the newline before the tag is at index 2, the tag starts at 3 and the digits at 10. The
    // size test comes first because it keeps these indexes in range.
    if (size > trailer && text.back() == '\n' && text[size - trailer - 1] == '\n' &&
        text.substr(size - trailer, tag) == kChecksumTag) {
        std::string_view sum = text.substr(size - 9, 8);
        if (sum.find_first_not_of("0123456789abcdef") == std::string_view::npos) {
            // Checked before parsing, so that damage which still leaves valid JSON, such as a
            // changed digit, is caught too.
            if (hex8(crc32(data, size - trailer)) != sum) return fail("fails its checksum");
            text = text.substr(0, size - trailer);
        }
    }
    std::string why;
    auto parsed = parseJson(text, &why);
    if (!parsed) return fail("is not valid JSON (" + why + ")");
    if (!parsed->is_object()) return fail("is not a JSON object");
    return parsed;
}

void KeyValueStore::open(const std::string& path) {
    path_ = path;
    open_ = true;
    // Emptied before anything can fail, so each early return below leaves an open, empty store.
    values_ = nlohmann::json::object();
    if (int n = FileUtils::removeStaleTemporaries(path_))
        log("store: removed %d temporary file%s left by an interrupted write of %s", n,
            n == 1 ? "" : "s", path_.c_str());
    std::error_code ec;
    auto status = std::filesystem::status(path_, ec);
    if (!std::filesystem::exists(status)) return;
    if (!std::filesystem::is_regular_file(status)) {
        log("store: %s is not a file; starting empty", path_.c_str());
        return;
    }
    std::string why;
    auto bytes = FileUtils::readFile(path_, &why);
    if (!bytes) {
        keepAside("cannot be read (" + why + ")");
        return;
    }
    auto parsed = decode(bytes->data(), bytes->size(), &why);
    // The reason from decode() is worded to follow the path in the log line, as in "store.json
    // fails its checksum".
    if (!parsed) {
        keepAside(why);
        return;
    }
    values_ = std::move(*parsed);
}

// The damaged file is never overwritten by the next flush: it moves to the first free
// "<path>.corrupt[.N]" so it can still be looked at.
// A symlinked store keeps its link: what the link names moves aside, and the next flush writes
// through the link again.
void KeyValueStore::keepAside(const std::string& reason) {
    std::string file = path_;
    std::error_code ec;
    if (std::filesystem::is_symlink(path_, ec)) {
        auto real = std::filesystem::canonical(path_, ec);
        if (!ec) file = real.string();
    }
    std::string aside = file + ".corrupt";
    // Tries ".corrupt", then ".corrupt.1" up to ".corrupt.999".
    for (int n = 1; FileUtils::exists(aside) && n < 1000; ++n) {
        aside = file + ".corrupt." + std::to_string(n);
    }
    // Tested again because the loop also ends when all the names are taken, and a POSIX rename
    // would replace the file already there.
    if (!FileUtils::exists(aside) && std::rename(file.c_str(), aside.c_str()) == 0) {
        log("store: %s %s; kept as %s, starting empty", path_.c_str(), reason.c_str(),
            aside.c_str());
    } else {
        log("store: %s %s and cannot be moved aside; starting empty", path_.c_str(),
            reason.c_str());
    }
}

void KeyValueStore::ensureOpen() {
    if (!open_) open(FileUtils::get().writablePath("store.json"));
}

const std::string& KeyValueStore::path() {
    ensureOpen();
    return path_;
}

// No conversion between types: a stored 1 is not read as true but gives def.
bool KeyValueStore::getBool(const std::string& key, bool def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_boolean()) return def;
    return it->get<bool>();
}

int KeyValueStore::getInt(const std::string& key, int def) {
    ensureOpen();
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    // The JSON library parses non-negative integers as unsigned, while setInt() stores a signed
    // one, so both forms occur. Unsigned is tested first because is_number_integer() is true for
    // it as well. A stored 3000000000 exceeds the int range and gives def, as does a fraction such
    // as 2.5.
    if (it->is_number_unsigned()) {
        auto v = it->get<uint64_t>();
        return v <= static_cast<uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(v)
                                                                           : def;
    }
    if (it->is_number_integer()) {
        auto v = it->get<int64_t>();
        bool fits = v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max();
        return fits ? static_cast<int>(v) : def;
    }
    return def;
}

void KeyValueStore::setBool(const std::string& key, bool value) { set(key, value); }
void KeyValueStore::setInt(const std::string& key, int value) { set(key, value); }

void KeyValueStore::set(const std::string& key, nlohmann::json value) {
    ensureOpen();
    // The journal entry comes first because value is moved from on the next line.
    Journal::get().write("store", {{"op", "set"}, {"key", key}, {"value", value}});
    values_[key] = std::move(value);
}

bool KeyValueStore::flush() {
    // Loads an existing file before writing, so a flush that is the first use of the store does
    // not replace saved keys with an empty object.
    ensureOpen();
    // Records the request, before the outcome of the write is known.
    Journal::get().write("store", {{"op", "flush"}});
    std::string text = encode(values_), why;
    if (!FileUtils::writeFileAtomic(path_, text.data(), text.size(), &why)) {
        log("store: cannot write %s (%s); memory keeps every key", path_.c_str(), why.c_str());
        return false;
    }
    return true;
}

}  // namespace eng
