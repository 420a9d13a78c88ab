// Skeleton data read from our JSON format: bones, slots with atlas regions, named animations.
// Immutable once loaded and shared by every SkeletonAnimation made from the same files.
//
// Units are those of the file, at load scale 1: points, y up, degrees counter-clockwise. Animated
// values are offsets from the setup pose: an angle is added, a translation is added, a scale
// multiplies. Format details are in content/README.md.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/skeleton/Atlas.h"

namespace eng {

// A local transform: translate (x, y), then rotate, then scale, applied to a child's points.
struct BoneTransform {
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct BoneData {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for a root
    BoneTransform setup;
};

struct SlotData {
    std::string name;
    int bone = 0;
    int region = 0;  // index into the atlas's regions
    // Where the region's centre sits in the bone's space, and how it is turned and scaled there.
    BoneTransform offset;
};

enum class Curve : uint8_t { Linear, Stepped };

// One key of a timeline. Rotate keys use a (the angle); translate and scale keys a = x, b = y.
struct Key {
    float time = 0;  // seconds, non-decreasing along a timeline
    float a = 0, b = 0;
    Curve curve = Curve::Linear;  // from this key to the next
};

struct Timeline {
    enum Kind : uint8_t { Rotate, Translate, Scale };
    int bone = 0;
    Kind kind = Rotate;
    std::vector<Key> keys;  // at least one

    // The keyed value at time t: the first key's before it, the last key's after the end,
    // linear or stepped in between (stepped holds a key's value until the next key).
    void sample(float t, float* a, float* b) const;
};

struct AnimationData {
    std::string name;
    float duration = 0;  // seconds; defaults to the last key's time
    std::vector<Timeline> timelines;
};

struct SkeletonData {
    std::string file;  // the JSON content name
    std::shared_ptr<const Atlas> atlas;
    std::vector<BoneData> bones;  // parents before children
    std::vector<SlotData> slots;  // draw order, back to front
    std::vector<AnimationData> animations;

    int findBone(const std::string& name) const;
    const AnimationData* findAnimation(const std::string& name) const;
};

// The data for a pair of content files, decoded once per pair (failures too). Null on failure,
// which logs "skeleton: cannot load <file>: <problem>" naming the file at fault, once. An empty
// atlasFile means the one the JSON's "atlas" field names.
std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& jsonFile,
                                                     const std::string& atlasFile);
// The skeleton in JSON text, against an atlas that is already loaded; no file is read and nothing
// is cached or logged. Null with *error (without the file name) on failure.
std::shared_ptr<const SkeletonData> parseSkeletonData(std::string_view text,
                                                      const std::string& file,
                                                      std::shared_ptr<const Atlas> atlas,
                                                      std::string* error);
// Forgets every cached skeleton and atlas (tests; live skeletons keep theirs).
void clearSkeletonCache();

}  // namespace eng
