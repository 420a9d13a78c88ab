// Skeleton JSON loader and cache (see SkeletonData.h).
#include "engine/skeleton/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "engine/base/FileUtils.h"
#include "engine/base/JsonParse.h"
#include "engine/base/Log.h"

namespace eng {
namespace {

using nlohmann::json;

// Reads one part of the file; the first problem is kept in error_ and every later call fails.
class Parser {
  public:
    // The atlas has to be in place before run(), because slots() looks its regions up there. The
    // parser only borrows out, which must outlive it.
    Parser(const std::string& file, std::shared_ptr<const Atlas> atlas, SkeletonData* out)
        : out_(out) {
        out_->file = file;
        out_->atlas = std::move(atlas);
    }

    bool run(const json& root);
    const std::string& error() const { return error_; }

  private:
    // Returns false so that a check can report and leave in one statement; the false then travels
    // up through the callers to run().
    bool fail(std::string what) {
        error_ = std::move(what);
        return false;
    }
    // The number at key, or def when the key is absent. where names the owner in messages.
    bool number(const json& obj, const char* key, float def, float* out, const std::string& where);
    bool string(const json& obj, const char* key, std::string* out, const std::string& where);
    bool transform(const json& obj, BoneTransform* t, const std::string& where);
    bool bones(const json& list);
    bool slots(const json& list);
    bool animation(const std::string& name, const json& obj);
    bool timeline(int bone, const std::string& kind, const json& keys, const std::string& where,
                  AnimationData* anim);

    SkeletonData* out_;
    std::string error_;
};

std::string inQuotes(const std::string& s) { return "\"" + s + "\""; }

bool Parser::number(const json& obj, const char* key, float def, float* out,
                    const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end()) {
        *out = def;
        return true;
    }
    if (!it->is_number()) return fail(where + ": " + inQuotes(key) + " is not a number");
    *out = it->get<float>();
    // JSON numbers can be larger than a float holds: 1e300 is a valid double but not a finite
    // float. Refusing it here keeps infinities out of the transforms and key times.
    if (!std::isfinite(*out)) return fail(where + ": " + inQuotes(key) + " is out of range");
    return true;
}

bool Parser::string(const json& obj, const char* key, std::string* out, const std::string& where) {
    auto it = obj.find(key);
    // The order matters: get_ref throws on a value that is not a string, so the type is tested
    // first. A missing, mistyped or empty text gives the same message.
    if (it == obj.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
        return fail(where + " needs a " + inQuotes(key) + " text");
    *out = it->get<std::string>();
    return true;
}

// Absent values give the identity: position 0, rotation 0, scale 1. The chain stops at the first
// bad value, so its message is the one that is kept.
bool Parser::transform(const json& obj, BoneTransform* t, const std::string& where) {
    return number(obj, "x", 0, &t->x, where) && number(obj, "y", 0, &t->y, where) &&
           number(obj, "rotation", 0, &t->rotation, where) &&
           number(obj, "scaleX", 1, &t->scaleX, where) &&
           number(obj, "scaleY", 1, &t->scaleY, where);
}

bool Parser::run(const json& root) {
    if (!root.is_object()) return fail("the file is not a JSON object");
    auto b = root.find("bones");
    if (b == root.end() || !b->is_array()) return fail("no \"bones\" list");
    // Bones go first, because slots and animations name bones and these names are turned into
    // indices at once. Slots and animations may be missing; the bone list may not, though it can
    // be empty.
    if (!bones(*b)) return false;
    if (auto s = root.find("slots"); s != root.end()) {
        if (!s->is_array()) return fail("\"slots\" is not a list");
        if (!slots(*s)) return false;
    }
    if (auto a = root.find("animations"); a != root.end()) {
        if (!a->is_object()) return fail("\"animations\" is not an object");
        for (auto& [name, anim] : a->items())
            if (!animation(name, anim)) return false;
    }
    return true;
}

bool Parser::bones(const json& list) {
    for (const json& j : list) {
        BoneData bone;
        if (!j.is_object()) return fail("a bone is not an object");
        if (!string(j, "name", &bone.name, "a bone")) return false;
        std::string where = "bone " + inQuotes(bone.name);
        // Names have to be unique, since findBone() returns the first match and a second bone of
        // that name could never be reached.
        if (out_->findBone(bone.name) >= 0) return fail(where + " is defined twice");
        if (j.contains("parent")) {
            std::string parent;
            if (!string(j, "parent", &parent, where)) return false;
            // The bone itself is not in the list yet, so it cannot be its own parent. Parent
            // indices are therefore smaller than the child's own, which lets updatePose() go
            // through the bones in a single pass.
            bone.parent = out_->findBone(parent);
            // Parents come first in the file, so a later bone is as unknown as a missing one.
            if (bone.parent < 0) return fail(where + " has unknown parent " + inQuotes(parent));
        }
        if (!transform(j, &bone.setup, where)) return false;
        out_->bones.push_back(std::move(bone));
    }
    return true;
}

bool Parser::slots(const json& list) {
    for (const json& j : list) {
        SlotData slot;
        if (!j.is_object()) return fail("a slot is not an object");
        if (!string(j, "name", &slot.name, "a slot")) return false;
        std::string where = "slot " + inQuotes(slot.name);
        std::string bone, region;
        if (!string(j, "bone", &bone, where) || !string(j, "region", &region, where)) return false;
        slot.bone = out_->findBone(bone);
        if (slot.bone < 0) return fail(where + " has unknown bone " + inQuotes(bone));
        // Stored as an index into the atlas's regions, so the slot is only valid together with
        // this atlas. SkeletonData holds both.
        slot.region = out_->atlas->findRegion(region);
        if (slot.region < 0)
            return fail(where + ": region " + inQuotes(region) + " is not in the atlas");
        if (!transform(j, &slot.offset, where)) return false;
        // List order is kept because draw() paints in it: a later slot covers an earlier one.
        out_->slots.push_back(std::move(slot));
    }
    return true;
}

bool Parser::animation(const std::string& name, const json& obj) {
    std::string where = "animation " + inQuotes(name);
    if (!obj.is_object()) return fail(where + " is not an object");
    AnimationData anim;
    anim.name = name;
    if (auto b = obj.find("bones"); b != obj.end()) {
        if (!b->is_object()) return fail(where + ": \"bones\" is not an object");
        for (auto& [boneName, timelines] : b->items()) {
            // Looked up once here, so that posing works with an index and needs no search by name
            // in each frame.
            int bone = out_->findBone(boneName);
            if (bone < 0) return fail(where + " animates unknown bone " + inQuotes(boneName));
            if (!timelines.is_object())
                return fail(where + ": bone " + inQuotes(boneName) + " is not an object");
            for (auto& [kind, keys] : timelines.items())
                if (!timeline(bone, kind, keys, where + ", bone " + inQuotes(boneName), &anim))
                    return false;
        }
    }
    float last = 0;
    // back() needs at least one key, which timeline() makes sure of by refusing empty lists.
    for (const Timeline& t : anim.timelines) last = std::max(last, t.keys.back().time);
    // The last key's time is only the default. Keys up to 1.5 give 1.5; a "duration" of 2 holds
    // the last key for another half second, and a "duration" of 1 ends the animation before its
    // last key.
    if (!number(obj, "duration", last, &anim.duration, where)) return false;
    if (anim.duration < 0) return fail(where + ": \"duration\" is negative");
    out_->animations.push_back(std::move(anim));
    return true;
}

bool Parser::timeline(int bone, const std::string& kind, const json& keys, const std::string& where,
                      AnimationData* anim) {
    Timeline t;
    t.bone = bone;
    if (kind == "rotate")
        t.kind = Timeline::Rotate;
    else if (kind == "translate")
        t.kind = Timeline::Translate;
    else if (kind == "scale")
        t.kind = Timeline::Scale;
    else
        return fail(where + ": unknown timeline " + inQuotes(kind));
    std::string at = where + ", " + kind;
    if (!keys.is_array() || keys.empty()) return fail(at + " is not a list of keys");
    // What a missing x or y stands for: no offset for a translation, factor 1 for a scale. With 0,
    // a scale key that gives only x would flatten the bone.
    float neutral = t.kind == Timeline::Scale ? 1.0f : 0.0f;
    for (const json& j : keys) {
        if (!j.is_object()) return fail(at + ": a key is not an object");
        Key k;
        if (!j.contains("time")) return fail(at + ": a key has no \"time\"");
        if (!number(j, "time", 0, &k.time, at)) return false;
        if (k.time < 0) return fail(at + ": \"time\" is negative");
        // Equal times are allowed and make a jump: with two keys at 1.0, times just before it head
        // for the first one, and from 1.0 on the second one counts. sample() searches by time, so
        // going backwards is refused.
        if (!t.keys.empty() && k.time < t.keys.back().time)
            return fail(at + ": keys are not in time order");
        // A rotation has one value, in a; b goes unused, and applyEntry() does not read it for
        // this kind.
        bool ok = t.kind == Timeline::Rotate
                      ? number(j, "angle", 0, &k.a, at)
                      : number(j, "x", neutral, &k.a, at) && number(j, "y", neutral, &k.b, at);
        if (!ok) return false;
        // The curve belongs to the stretch from this key to the next, so on the last key it has no
        // effect. A value that is not a string equals neither word and ends in the error, which
        // quotes only short texts; the replace handler keeps dump() from throwing on invalid
        // UTF-8.
        if (auto c = j.find("curve"); c != j.end()) {
            if (*c == "stepped")
                k.curve = Curve::Stepped;
            else if (*c != "linear")
                return fail(at + ": unknown curve" +
                            (c->is_string() && c->get_ref<const std::string&>().size() <= 40
                                 ? " " + c->dump(-1, ' ', false, json::error_handler_t::replace)
                                 : std::string(" (not \"linear\" or \"stepped\")")));
        }
        t.keys.push_back(k);
    }
    anim->timelines.push_back(std::move(t));
    return true;
}

// A null value records a load that failed, which is different from a key that is absent.
std::unordered_map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::unordered_map<std::string, std::shared_ptr<const SkeletonData>> skeletons;
    return skeletons;
}

}  // namespace

// Needs at least one key, in time order. Before the first key the first value holds, and from the
// last key on the last one. upper_bound finds the first key later than t, so a time exactly on a
// key uses that key's own value.
void Timeline::sample(float t, float* a, float* b) const {
    auto next = std::upper_bound(keys.begin(), keys.end(), t,
                                 [](float time, const Key& k) { return time < k.time; });
    if (next == keys.begin() || next == keys.end()) {
        const Key& k = next == keys.begin() ? keys.front() : keys.back();
        *a = k.a;
        *b = k.b;
        return;
    }
    const Key& k0 = *(next - 1);
    const Key& k1 = *next;  // k1.time > t >= k0.time
    if (k0.curve == Curve::Stepped) {
        *a = k0.a;
        *b = k0.b;
        return;
    }
    // The divisor is above zero even where keys share a time, because k1 is strictly later than t.
    // Angles are blended as plain numbers: from 350 to 10, halfway is 180, so a short turn across
    // zero has to be written as 350 to 370.
    float f = (t - k0.time) / (k1.time - k0.time);
    *a = k0.a + (k1.a - k0.a) * f;
    *b = k0.b + (k1.b - k0.b) * f;
}

int SkeletonData::findBone(const std::string& name) const {
    for (size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

// The pointer goes into the animations list, so it is valid only while this data lives and the
// list is not changed.
const AnimationData* SkeletonData::findAnimation(const std::string& name) const {
    for (const AnimationData& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

namespace {

std::shared_ptr<const SkeletonData> buildSkeleton(const json& root, const std::string& file,
                                                  std::shared_ptr<const Atlas> atlas,
                                                  std::string* error) {
    // Filled in place by the parser. On failure the half-filled object is dropped with this
    // pointer, so callers see either complete data or null.
    auto data = std::make_shared<SkeletonData>();
    Parser parser(file, std::move(atlas), data.get());
    if (!parser.run(root)) {
        *error = parser.error();
        return nullptr;
    }
    return data;
}

}  // namespace

std::shared_ptr<const SkeletonData> parseSkeletonData(std::string_view text,
                                                      const std::string& file,
                                                      std::shared_ptr<const Atlas> atlas,
                                                      std::string* error) {
    // Goes past the skeleton cache, so each call builds new data. The atlas must not be null if
    // the text has slots, since their regions are looked up in it.
    auto root = parseJson(text, error);
    if (!root) return nullptr;
    return buildSkeleton(*root, file, std::move(atlas), error);
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile) {
    auto& skeletons = cache();
    // The line break keeps the two names apart: without it "ab" with "c" and "a" with "bc" would
    // share one entry. The key uses the atlas name as given, so an empty name and the same atlas
    // named outright are two entries, though both get their atlas from the atlas cache.
    std::string key = jsonFile + '\n' + atlasFile;
    if (auto it = skeletons.find(key); it != skeletons.end()) return it->second;
    // The entry exists before any of the returns below, so a failed pair is found as null next
    // time and is neither read nor logged again until the cache is cleared.
    auto& slot = skeletons[key];  // stays null when loading fails

    std::string error;
    auto bytes = FileUtils::readFile(FileUtils::get().contentPath(jsonFile), &error);
    if (!bytes) {
        log("skeleton: cannot load %s: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    auto root = parseJson(bytes->data(), bytes->size(), &error);
    if (!root) {
        log("skeleton: cannot load %s: %s", jsonFile.c_str(), error.c_str());
        return nullptr;
    }
    std::string atlasName = atlasFile;
    // A name passed by the caller wins over the one in the file. The file's own "atlas" text is
    // used as it stands, without the folder of the JSON file in front.
    if (atlasName.empty()) {
        auto a = root->is_object() ? root->find("atlas") : root->end();
        if (!root->is_object() || a == root->end() || !a->is_string()) {
            log("skeleton: cannot load %s: no atlas given and no \"atlas\" text in the file",
                jsonFile.c_str());
            return nullptr;
        }
        atlasName = a->get<std::string>();
    }
    std::shared_ptr<const Atlas> atlas = loadAtlas(atlasName, &error);
    if (!atlas) {
        // Names the atlas and not the JSON file, because the fault lies there and loadAtlas()
        // leaves the file name out of its error.
        log("skeleton: cannot load %s: %s", atlasName.c_str(), error.c_str());
        return nullptr;
    }
    slot = buildSkeleton(*root, jsonFile, atlas, &error);
    if (!slot) log("skeleton: cannot load %s: %s", jsonFile.c_str(), error.c_str());
    return slot;
}

void clearSkeletonCache() {
    // Skeletons still on screen share ownership of their data, and through it of the atlas, so
    // they go on working. Atlases are cleared as well, so the next load reads both files again.
    cache().clear();
    clearAtlasCache();
}

}  // namespace eng
