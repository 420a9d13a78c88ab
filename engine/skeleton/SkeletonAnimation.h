// A skeleton on screen: poses its bones from the animations on its tracks every frame and draws
// each slot's atlas region in draw order.
//
// Placement: the skeleton's origin (0,0) sits at the node's position. Content size and anchor are
// the skeleton's own, recomputed whenever the pose changes: the content size is the size of the
// posed regions' bounds and the anchor is where the skeleton origin lies within them. Node space
// therefore has the bounds' bottom-left corner at (0,0), and the node's getBoundingBox() is those
// bounds in the parent's space (exact for a node that is not rotated itself), following the pose
// and any move, scale or rotation of the node. Do not set the content size or anchor yourself.
// An empty skeleton (failed load) has zero content size at the origin and draws nothing.
//
// Tracks: each number holds one animation (plus a queue from addAnimation). Every frame, after
// the setup pose, tracks apply in increasing number; a timeline sets its bone value from the
// setup pose, so a higher track overrides what a lower one set for the same bone value. A looping
// track wraps at the animation's duration. A non-looping track that reaches its end holds the
// last frame and reports done; its animation stays on the track (and in the dump) until cleared.
// Any change to the tracks poses the skeleton at once; with no track the setup pose shows.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/skeleton/SkeletonData.h"

namespace eng {

class SkeletonAnimation : public Node {
  public:
    // scale multiplies every position and region size of the file. Never null in practice: a
    // file that cannot be loaded gives an empty skeleton (logged once per file pair).
    static SkeletonAnimation* createWithJsonFile(const std::string& jsonFile,
                                                 const std::string& atlasFile, float scale = 1);

    bool isEmpty() const { return !data_; }
    // What an empty skeleton stands in with: a flat box of this size (points, before the node's
    // scale) with the skeleton origin at the middle of its bottom edge, drawn as a grey
    // placeholder and hit like a pose's bounds, so that a figure that failed to load can still be
    // seen and touched. Ignored by a skeleton that loaded.
    void setPlaceholderSize(Size points);

    // --- tracks ------------------------------------------------------------------------------
    // Replaces what the track plays (and its queue). An unknown name logs and changes nothing;
    // on an empty skeleton nothing happens.
    void setAnimation(int track, const std::string& name, bool loop);
    // Plays after the track's last queued animation: when a non-looping one ends, or a looping
    // one finishes the loop it is in; at once on an empty or done track.
    void addAnimation(int track, const std::string& name, bool loop);
    void clearTracks();
    void clearTrack(int track);
    // The animation on the track, or "" when none.
    std::string getCurrentAnimation(int track) const;
    // True when the track's non-looping animation has reached its end (false for an empty track).
    bool isTrackDone(int track) const;
    // Seconds since the track's animation started (a looping one keeps counting past its end).
    double getTrackTime(int track) const;

    // --- pose --------------------------------------------------------------------------------
    // The bone's current local transform (load scale applied to x and y); false when unknown.
    bool getBonePose(const std::string& bone, BoneTransform* out) const;
    // The bone's current transform into skeleton space (points, origin between the feet).
    bool getBoneWorld(const std::string& bone, Affine* out) const;
    // Posed bounds of the regions in skeleton space (zero size at the origin when there are none).
    Rect getSkeletonBounds() const { return bounds_; }
    // Skeleton space -> node space.
    Affine skeletonToNode() const {
        return Affine::translation(-bounds_.origin.x, -bounds_.origin.y);
    }

    void update(float dt) override;
    void onEnter() override;
    void draw(const DrawContext& ctx) override;
    const char* typeName() const override { return "Skeleton"; }
    std::string pictureName() const override { return jsonFile_; }
    // "tracks": {"<track number>": "<animation name>", ...}
    void dumpState(nlohmann::json& out) const override;

  protected:
    friend class Node;  // createWith
    SkeletonAnimation(std::shared_ptr<const SkeletonData> data, std::string jsonFile, float scale);
    ~SkeletonAnimation() override;
    bool init() override;

  private:
    struct Entry {
        const AnimationData* anim = nullptr;
        bool loop = false;
        double time = 0;
    };
    struct Track {
        Entry current;
        std::vector<Entry> queue;  // front plays next
        // When current ends and the queue's front takes over: its duration when non-looping, the
        // end of the loop it was in when something was queued when looping.
        double switchAt = 0;
    };

    const AnimationData* findOrLog(const std::string& name) const;
    static double endOfLoop(const Entry& e);
    void advance(Track& t, double dt);
    void applyEntry(const Entry& e);
    BoneTransform slotOffset(const SlotData& slot) const;  // load scale applied
    // Setup pose, tracks, world transforms, bounds, content size and anchor.
    void updatePose();

    std::shared_ptr<const SkeletonData> data_;
    std::string jsonFile_;
    float scale_ = 1;
    std::map<int, Track> tracks_;
    std::vector<BoneTransform> local_;  // per bone
    std::vector<Affine> world_;         // per bone, bone space -> skeleton space
    Rect bounds_;
    Size placeholder_;
};

}  // namespace eng
