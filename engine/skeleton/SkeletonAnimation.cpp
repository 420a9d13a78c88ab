// Skeleton node: tracks, posing and drawing (see SkeletonAnimation.h).
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/base/Log.h"
#include "engine/render/Painter.h"

namespace eng {
namespace {

// Translate, then rotate counter-clockwise, then scale (points of the child space -> parent).
Affine toAffine(const BoneTransform& t) {
    double rad = static_cast<double>(t.rotation) * std::numbers::pi / 180.0;
    float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    // The first two values are where the child's x axis goes, the next two its y axis, then the
    // offset. With rotation 90, scaleX 2 and scaleY 1, (1,0) goes to (0,2) and (0,1) to (-1,0),
    // before x and y are added.
    return {c * t.scaleX, s * t.scaleX, -s * t.scaleY, c * t.scaleY, t.x, t.y};
}

}  // namespace

SkeletonAnimation* SkeletonAnimation::createWithJsonFile(const std::string& jsonFile,
                                                         const std::string& atlasFile,
                                                         float scale) {
    assert(std::isfinite(scale));
    // A failed load passes null data on, and the node is still made: the methods below check data_
    // before using it.
    return createWith<SkeletonAnimation>(loadSkeletonData(jsonFile, atlasFile), jsonFile, scale);
}

SkeletonAnimation::SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::string jsonFile,
                                     float scale)
    : data_(std::move(data)), jsonFile_(std::move(jsonFile)), scale_(scale) {}

SkeletonAnimation::~SkeletonAnimation() = default;

bool SkeletonAnimation::init() {
    // Must come before updatePose(), which indexes both lists by bone and never grows them.
    if (data_) {
        local_.resize(data_->bones.size());
        world_.resize(data_->bones.size());
    }
    updatePose();
    return true;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // Leaving the scene drops every schedule of the node, so the pose clock restarts here.
    scheduleUpdate();
}

// --- tracks ----------------------------------------------------------------------------------

const AnimationData* SkeletonAnimation::findOrLog(const std::string& name) const {
    if (!data_) return nullptr;  // the failed load has been logged
    // The result points into data_, which this node holds, so track entries can keep the bare
    // pointer.
    const AnimationData* anim = data_->findAnimation(name);
    if (!anim) log("skeleton: %s has no animation \"%s\"", jsonFile_.c_str(), name.c_str());
    return anim;
}

void SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* anim = findOrLog(name);
    if (!anim) return;
    if (track < 0) {
        log("skeleton: %s: no track %d", jsonFile_.c_str(), track);
        return;
    }
    // Creates the track on first use. switchAt may keep an old value here: it is read only while
    // the queue has entries, and queueing the first one sets it.
    Track& t = tracks_[track];
    t.current = Entry{anim, loop, 0};
    t.queue.clear();
    updatePose();
}

void SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop) {
    const AnimationData* anim = findOrLog(name);
    if (!anim) return;
    // A missing, cleared or finished track has nothing to wait for, so setAnimation() starts the
    // new one at once. A negative number takes the same way to get its log line. Past that branch
    // the iterator is known to be valid.
    auto it = tracks_.find(track);
    bool idle = it == tracks_.end() || !it->second.current.anim ||
                (it->second.queue.empty() && isTrackDone(track));
    if (track < 0 || idle) {
        setAnimation(track, name, loop);
        return;
    }
    Track& t = it->second;
    // Only the first queued entry fixes the switch time here. For later ones advance() works it
    // out when the entry before them starts.
    if (t.queue.empty())
        t.switchAt = t.current.loop ? endOfLoop(t.current) : t.current.anim->duration;
    t.queue.push_back(Entry{anim, loop, 0});
}

// With duration 2 and time 5, floor(2.5) + 1 = 3 loops, so the loop ends at 6. At exactly 4 the
// answer is also 6, since a new loop has just begun. A zero-length loop ends where it stands, so
// the next advance() leaves it.
double SkeletonAnimation::endOfLoop(const Entry& e) {
    double d = e.anim->duration;
    if (d <= 0) return e.time;
    return (std::floor(e.time / d) + 1) * d;
}

// A cleared track keeps its map node and queue memory (empty, as a track never set), so the
// title's idle tick, which clears and sets every girl's track, allocates nothing.
void SkeletonAnimation::clearTracks() {
    for (auto& [number, track] : tracks_) {
        track.current = Entry{};
        track.queue.clear();
        track.switchAt = 0;
    }
    updatePose();
}

void SkeletonAnimation::clearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    it->second.current = Entry{};
    it->second.queue.clear();
    it->second.switchAt = 0;
    updatePose();
}

std::string SkeletonAnimation::getCurrentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.current.anim ? std::string()
                                                           : it->second.current.anim->name;
}

// A non-looping animation of zero length counts as done from the moment it is set.
bool SkeletonAnimation::isTrackDone(int track) const {
    auto it = tracks_.find(track);
    if (it == tracks_.end() || !it->second.current.anim) return false;
    const Entry& e = it->second.current;
    return !e.loop && e.time >= e.anim->duration;
}

double SkeletonAnimation::getTrackTime(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0.0 : it->second.current.time;
}

void SkeletonAnimation::advance(Track& t, double dt) {
    t.current.time += dt;
    // Each pass drops a queued entry, so zero-length animations cannot stall this loop.
    while (!t.queue.empty() && t.current.time >= t.switchAt) {
        // The overshoot goes to the next entry, so frame length does not shift the timing: a
        // switch due at 1.0 and reached at 1.25 starts the next animation at 0.25. If that is
        // already past its own switch time, the loop goes round again.
        double over = t.current.time - t.switchAt;
        t.current = t.queue.front();
        t.queue.erase(t.queue.begin());
        t.current.time = over;
        if (!t.queue.empty())
            t.switchAt = t.current.loop ? endOfLoop(t.current) : t.current.anim->duration;
    }
}

void SkeletonAnimation::update(float dt) {
    if (!data_ || tracks_.empty()) return;
    // All tracks step first and the pose is worked out once afterwards, from times that belong to
    // the same frame.
    for (auto& [number, track] : tracks_)
        if (track.current.anim) advance(track, dt);
    updatePose();
}

// --- pose ------------------------------------------------------------------------------------

void SkeletonAnimation::applyEntry(const Entry& e) {
    double d = e.anim->duration;
    // A looping animation of 2 seconds at time 5 is sampled at 1; at exactly 4 it is back at 0. A
    // non-looping one stays at its duration. The d > 0 test keeps fmod from dividing by zero,
    // which would give NaN.
    double t = e.loop ? (d > 0 ? std::fmod(e.time, d) : 0.0) : std::min(e.time, d);
    for (const Timeline& tl : e.anim->timelines) {
        float a = 0, b = 0;
        tl.sample(static_cast<float>(t), &a, &b);
        const BoneTransform& setup = data_->bones[static_cast<size_t>(tl.bone)].setup;
        BoneTransform& pose = local_[static_cast<size_t>(tl.bone)];
        switch (tl.kind) {
            case Timeline::Rotate:
                pose.rotation = setup.rotation + a;
                break;
            case Timeline::Translate:
                // Keys are offsets added to the setup position, and the sum is scaled once: setup
                // 10, key 5 and scale 2 give 30. Rotation keys are added too, but without the load
                // scale, and scale keys are factors on the setup scale.
                pose.x = (setup.x + a) * scale_;
                pose.y = (setup.y + b) * scale_;
                break;
            case Timeline::Scale:
                pose.scaleX = setup.scaleX * a;
                pose.scaleY = setup.scaleY * b;
                break;
        }
    }
}

void SkeletonAnimation::updatePose() {
    bounds_ = Rect();
    if (data_) {
        const auto& bones = data_->bones;
        // Each pose starts again from the setup values, so a bone that no track animates any more
        // goes back by itself.
        for (size_t i = 0; i < bones.size(); ++i) {
            local_[i] = bones[i].setup;
            local_[i].x *= scale_;
            local_[i].y *= scale_;
        }
        for (auto& [number, track] : tracks_)
            if (track.current.anim) applyEntry(track.current);
        for (size_t i = 0; i < bones.size(); ++i) {
            Affine local = toAffine(local_[i]);
            int parent = bones[i].parent;
            // The parser accepts a parent only if it stands earlier in the list, so the parent's
            // world transform is already the new one here.
            world_[i] = parent < 0 ? local : world_[static_cast<size_t>(parent)] * local;
        }
        constexpr float kInf = std::numeric_limits<float>::infinity();
        // Inside-out limits, so the first corner replaces all four. With no slots they stay inside
        // out, the area test below fails and the bounds stay zero.
        float x0 = kInf, y0 = kInf, x1 = -kInf, y1 = -kInf;
        for (const SlotData& slot : data_->slots) {
            const Rect& r = data_->atlas->regions[static_cast<size_t>(slot.region)].rect;
            // The same bone and slot product as in draw(); change them together, or the bounds no
            // longer fit what is drawn.
            Affine m = world_[static_cast<size_t>(slot.bone)] * toAffine(slotOffset(slot));
            float hw = r.size.width * scale_ / 2, hh = r.size.height * scale_ / 2;
            for (Vec2 corner : {Vec2{-hw, -hh}, Vec2{hw, -hh}, Vec2{-hw, hh}, Vec2{hw, hh}}) {
                Vec2 p = m.apply(corner);
                x0 = std::fmin(x0, p.x);
                y0 = std::fmin(y0, p.y);
                x1 = std::fmax(x1, p.x);
                y1 = std::fmax(y1, p.y);
            }
        }
        // A pose that flattens every region (scale 0) has no area to hit: treat it as empty.
        if (x1 > x0 && y1 > y0) bounds_ = Rect(x0, y0, x1 - x0, y1 - y0);
    } else if (placeholder_.width > 0 && placeholder_.height > 0) {
        // Centred in x and standing on y = 0, which gives the anchor (0.5, 0) below.
        bounds_ = Rect(-placeholder_.width / 2, 0, placeholder_.width, placeholder_.height);
    }
    Size size = bounds_.size;
    setContentSize(size);
    // Bounds from x -40 with width 100 give an anchor x of 0.4. Bounds that do not contain the
    // origin give a value outside 0 to 1. Testing the width alone is enough, since bounds_ is
    // either zero or positive in both directions.
    setAnchorPoint(size.width > 0
                       ? Vec2{-bounds_.origin.x / size.width, -bounds_.origin.y / size.height}
                       : Vec2{});
}

// Only the position takes the load scale. The region's size gets it from the code that uses this
// offset, so scaling scaleX and scaleY as well would apply it twice.
BoneTransform SkeletonAnimation::slotOffset(const SlotData& slot) const {
    BoneTransform t = slot.offset;
    t.x *= scale_;
    t.y *= scale_;
    return t;
}

bool SkeletonAnimation::getBonePose(const std::string& bone, BoneTransform* out) const {
    int i = data_ ? data_->findBone(bone) : -1;
    if (i < 0) return false;
    *out = local_[static_cast<size_t>(i)];
    return true;
}

bool SkeletonAnimation::getBoneWorld(const std::string& bone, Affine* out) const {
    int i = data_ ? data_->findBone(bone) : -1;
    if (i < 0) return false;
    *out = world_[static_cast<size_t>(i)];
    return true;
}

// --- drawing and inspection --------------------------------------------------------------------

void SkeletonAnimation::setPlaceholderSize(Size points) {
    placeholder_ = points;
    updatePose();
}

void SkeletonAnimation::draw(const DrawContext& ctx) {
    if (!ctx.canvas || ctx.opacity == 0) return;
    if (!data_) {
        if (bounds_.size.width > 0)
            ctx.canvas->fillRect((ctx.toTarget * skeletonToNode()).applyRect(bounds_),
                                 {0.6f, 0.6f, 0.65f, 0.5f * ctx.opacity / 255.0f});
        return;
    }
    const Atlas& atlas = *data_->atlas;
    // World transforms end in skeleton space, so the shift to node space goes between them and the
    // node's own transform.
    Affine toTarget = ctx.toTarget * skeletonToNode();
    for (const SlotData& slot : data_->slots) {
        const AtlasRegion& region = atlas.regions[static_cast<size_t>(slot.region)];
        const Image& page = *atlas.pages[static_cast<size_t>(region.page)];
        // Only the drawing is skipped; updatePose() has still counted the region in the bounds.
        if (page.empty()) continue;
        // The region's own pixels (x right, y down, (0,0) its top-left corner) -> slot space
        // (y up, centred on the slot's origin), at load scale.
        float w = region.rect.size.width, h = region.rect.size.height, s = scale_;
        // For a region of 120 x 140 at scale 0.5, pixel (0,0) goes to (-30, 35) and pixel
        // (120,140) to (30, -35). The minus turns y from down to up.
        Affine pixelsToSlot{s, 0, 0, -s, -w / 2 * s, h / 2 * s};
        // Applied from right to left: pixels to slot, slot to bone, bone to skeleton, then to the
        // target.
        Affine m = toTarget * world_[static_cast<size_t>(slot.bone)] * toAffine(slotOffset(slot)) *
                   pixelsToSlot;
        ctx.canvas->drawImage(page, region.rect, m, ctx.opacity);
    }
}

void SkeletonAnimation::dumpState(nlohmann::json& out) const {
    nlohmann::json tracks = nlohmann::json::object();
    // Cleared tracks stay in the map without an animation, so they are left out here and look the
    // same as tracks never set.
    for (const auto& [number, track] : tracks_)
        if (track.current.anim) tracks[std::to_string(number)] = track.current.anim->name;
    out["tracks"] = std::move(tracks);
}

}  // namespace eng
