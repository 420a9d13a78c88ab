/*
 * Plays seeded random input against the running game and stops at the first broken invariant.
 * run() alternates playOne(), which sends touches to the view and advances the game through
 * frames(), with checkAll(). frames() times every main loop and tracks scene changes and stretches
 * with input off; it and compareBaseline() only store what they find broken, and the next
 * checkAll() reports it. checkAll() also rebuilds aims_, from which the next event picks points to
 * aim at.
 */
#include "engine/platform/headless/Monkey.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ostream>

#include "engine/actions/ActionManager.h"
#include "engine/audio/Audio.h"
#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Application.h"
#include "engine/render/PictureCache.h"

namespace eng {
namespace {

// Must equal the length of down_ in the header, which is indexed by these ids.
constexpr int kTouchIds = 4;
// Live counts are taken this many frames into a visit: what the last scene left running for a
// moment (a picture being saved) has ended, and the new one's entry is the same every time.
constexpr long kSettleFrames = 60;
// A box larger than this share of the design area is a background, not something to aim at.
constexpr float kMostOfTheFrame = 0.6f;

// The burst event draws a phase as below(4), so the values must stay 0 to 3.
enum Phase { kBegan, kMoved, kEnded, kCancelled };

View* view() { return Director::get().getView(); }
// The game's design size in points (the monkey plays a launched game, which has a view).
Size design() { return Director::get().getWinSize(); }

Size frameSize() {
    View* v = view();
    return v ? v->getFrameSize() : design();
}

// Design point (y up) -> frame pixel (y down), as a platform reports a touch.
Vec2 toFrame(Vec2 p) {
    Size f = frameSize();
    const Size d = design();
    // With a 320 x 480 design and a 640 x 960 frame, (80, 120) becomes x = 80 * 640 / 320 = 160
    // and y = (480 - 120) * 960 / 480 = 720.
    return {p.x * f.width / d.width, (d.height - p.y) * f.height / d.height};
}

bool isContainer(const char* type) {
    return std::strcmp(type, "Scene") == 0 || std::strcmp(type, "Layer") == 0 ||
           std::strcmp(type, "ParticleSystem") == 0;
}

}  // namespace

Monkey::Monkey(long events, uint64_t seed, Limits limits)
    : events_(events), seed_(seed), state_(seed ^ 0x6a09e667f3bcc909ull), limits_(limits) {}

// SplitMix64: the monkey's draws never touch the game's own source.
uint64_t Monkey::next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

// n must be above 0, since it is the divisor.
int Monkey::below(int n) { return static_cast<int>(next() % static_cast<uint64_t>(n)); }

float Monkey::between(float lo, float hi) {
    // The shift leaves 24 random bits, which a float holds exactly. For 0 to 320, bits of 8388608
    // (half of 2^24) give 160.
    return lo + (hi - lo) * static_cast<float>(next() >> 40) / static_cast<float>(1 << 24);
}

void Monkey::frames(long n) {
    Director& d = Director::get();
    EventDispatcher& input = EventDispatcher::get();
    for (long i = 0; i < n; ++i) {
        auto start = std::chrono::steady_clock::now();
        d.mainLoop();
        double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        if (ms > slowestFrameMs_) slowestFrameMs_ = ms;
        // Only the first slow frame is kept as the failure, while slowestFrameMs_ goes on rising
        // for the report.
        if (ms > limits_.frameMilliseconds && frameBroken_.empty()) {
            char buf[96];
            std::snprintf(buf, sizeof buf, "a frame took %.0f ms (limit %.0f)", ms,
                          limits_.frameMilliseconds);
            frameBroken_ = buf;
        }
        if (!d.isAnimating()) continue;  // in the background no game time passes
        inputOffFrames_ = input.isEnabled() ? 0 : inputOffFrames_ + 1;
        ++sceneFrames_;
        // At most one scene change a frame, and the new scene exists before the old one is
        // released, so a new pointer is a new scene.
        Scene* s = d.getRunningScene();
        if (s != scene_) {
            scene_ = s;
            sceneClass_ = !s                         ? "(none)"
                          : s->getChildren().empty() ? s->className()
                                                     : s->getChildren().front()->className();
            ++visits_[sceneClass_];
            // Set after the increment above, so the frame that brings the scene in counts as 0.
            // The count passes kSettleFrames once per visit, and a visit that ends sooner is
            // neither compared nor counted in baselineVisits_.
            sceneFrames_ = 0;
        }
        if (sceneFrames_ == kSettleFrames && sceneClass_ == baselineScreen_) compareBaseline();
    }
}

std::string Monkey::liveCounts() {
    char buf[192];
    std::snprintf(buf, sizeof buf,
                  "nodes %ld, actions %zu, schedules %zu, listeners %zu, pictures %zu, "
                  "sound ids %zu",
                  Node::liveCount(), ActionManager::get().runningCount(),
                  Scheduler::get().runningCount(), EventDispatcher::get().listenerCount(),
                  PictureCache::get().inUse(), Audio::get().loopingEffects().size());
    return buf;
}

void Monkey::compareBaseline() {
    ++baselineVisits_;
    lastCounts_ = liveCounts();
    // Counts are compared as whole strings. If four visits show 40, 52, 52 and 53 nodes, the first
    // is not judged, the second becomes the baseline, the third matches and the fourth is
    // reported.
    if (baselineVisits_ == 2) baseline_ = lastCounts_;
    if (baselineVisits_ > 2 && lastCounts_ != baseline_ && baselineBroken_.empty())
        baselineBroken_ = "live counts at " + baselineScreen_ + " visit " +
                          std::to_string(baselineVisits_) + ": " + lastCounts_ +
                          "; at its first return: " + baseline_;
}

void Monkey::touch(int type, int id, Vec2 px) {
    View* v = view();
    if (!v) return;
    switch (type) {
        case kBegan:
            v->handleTouchBegan(id, px);
            break;
        case kMoved:
            v->handleTouchMoved(id, px);
            break;
        case kEnded:
            v->handleTouchEnded(id, px);
            break;
        default:
            v->handleTouchCancelled(id, px);
            break;
    }
    // A begin sets the finger down, a move leaves it as it was, and an end or cancel lifts it. A
    // move of a finger that is up does not put it down.
    down_[id] = type == kBegan || (down_[id] && type == kMoved);
}

Vec2 Monkey::randomPoint() {
    return toFrame({between(0, design().width), between(0, design().height)});
}

Vec2 Monkey::aimedPoint() {
    if (aims_.empty()) return randomPoint();
    // The rectangles are copies in design points, so a node that has moved or gone since the last
    // check only makes the touch miss.
    const Rect& r = aims_[static_cast<size_t>(below(static_cast<int>(aims_.size())))];
    return toFrame({between(r.minX(), r.maxX()), between(r.minY(), r.maxY())});
}

// On an edge of the frame or one pixel outside it.
Vec2 Monkey::edgePoint() {
    Size f = frameSize();
    // Counted outward: across a 640-pixel width the left side gives x = 1, 0 or -1 and the right
    // side 638, 639 or 640.
    const float offsets[] = {-1, 0, 1};
    float off = offsets[below(3)];
    switch (below(4)) {
        case 0:
            return {-off, between(0, f.height)};
        case 1:
            return {f.width - 1 + off, between(0, f.height)};
        case 2:
            return {between(0, f.width), -off};
        default:
            return {between(0, f.width), f.height - 1 + off};
    }
}

// Plays one event; returns what it was.
std::string Monkey::playOne() {
    // One draw out of 100 picks the event, each threshold closing a band: 30 in 100 are taps, 20
    // drags, 8 bursts, 7 edges, 5 stray ends, 4 background switches, 19 short waits and 7 long
    // ones.
    const int kind = below(100);
    if (kind < 30) {
        Vec2 p = anyPoint();
        touch(kBegan, 0, p);
        frames(1 + below(chance(80) ? 3 : 30));
        touch(kEnded, 0, p);
        frames(1);
        return "tap";
    }
    if (kind < 50) {
        Vec2 a = anyPoint(), b = anyPoint();
        const int steps = 2 + below(24);
        touch(kBegan, 0, a);
        for (int i = 1; i <= steps; ++i) {
            frames(1);
            // Ends at exactly 1, so the last move lands on b before the release there: 4 steps
            // give 0.25, 0.5, 0.75 and 1.
            float t = static_cast<float>(i) / static_cast<float>(steps);
            touch(kMoved, 0, {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
        }
        touch(chance(90) ? kEnded : kCancelled, 0, b);
        frames(1);
        return "drag";
    }
    if (kind < 58) {
        // Several phases of several fingers within one frame.
        const int n = 2 + below(5);
        for (int i = 0; i < n; ++i) touch(below(4), below(kTouchIds), anyPoint());
        frames(1);
        return "burst";
    }
    if (kind < 65) {
        Vec2 p = edgePoint();
        touch(kBegan, 0, p);
        frames(1);
        if (chance(50)) touch(kMoved, 0, edgePoint());
        touch(kEnded, 0, chance(50) ? p : edgePoint());
        frames(1);
        return "edge";
    }
    if (kind < 70) {
        int id = below(kTouchIds);
        // Looks for a finger that is up. With all four down it comes back to the first id drawn,
        // and the event then acts on a finger that is down.
        for (int i = 0; i < kTouchIds && down_[id]; ++i) id = (id + 1) % kTouchIds;
        touch(chance(70) ? kEnded : kMoved, id, anyPoint());
        frames(1);
        return "stray end";
    }
    if (kind < 74) {
        Application* app = Application::getInstance();
        if (!app) return "background (no application)";
        app->applicationDidEnterBackground();
        frames(1 + below(20));
        if (chance(30)) touch(kBegan, 0, anyPoint());
        app->applicationWillEnterForeground();
        frames(1);
        return "background";
    }
    if (kind < 93) {
        frames(1 + below(12));
        return "short wait";
    }
    frames(60 + below(150));
    return "long wait";
}

// Opacity is a byte, displayed opacity a product of bytes: both are within 0..255 by type, so
// the walk only collects what to aim at.
void Monkey::walk(const Node* node, bool visible) {
    // Hiding passes down: a hidden or fully transparent ancestor keeps its whole subtree out of
    // aims_. Containers are skipped as aims, but their children are still walked.
    visible = visible && node->isVisible() && node->getOpacity() > 0;
    if (visible && !isContainer(node->typeName())) {
        Size c = node->getContentSize();
        Rect box = node->nodeToWorldTransform().applyRect({0, 0, c.width, c.height});
        const float area = box.size.width * box.size.height;
        const Size d = design();
        // In a 320 x 480 design the upper limit is 0.6 * 153600 = 92160, so a 300 x 300 box is
        // aimed at and a 320 x 300 one is not. The box's middle must lie within the design area.
        if (area >= 4 && area < kMostOfTheFrame * d.width * d.height && box.midX() >= 0 &&
            box.midX() <= d.width && box.midY() >= 0 && box.midY() <= d.height)
            aims_.push_back(box);
    }
    for (const auto& child : node->getChildren()) walk(child.get(), visible);
}

std::string Monkey::checkAll() {
    if (!frameBroken_.empty()) return frameBroken_;
    if (!baselineBroken_.empty()) return baselineBroken_;
    Scene* scene = Director::get().getRunningScene();
    if (!scene) return "no running scene";
    bool known = false;
    // With no screens set, no class is known and the first check already fails.
    for (const auto& s : screens_) known = known || s == sceneClass_;
    if (!known) return "the running scene is a " + sceneClass_ + ", not one of the screens";
    // Counted at 60 frames to the second: the default 5 s allows 300 frames and fails at 301.
    if (inputOffFrames_ > static_cast<long>(limits_.inputOffSeconds * 60)) {
        char buf[96];
        std::snprintf(buf, sizeof buf, "input has been off for %.1f s", inputOffFrames_ / 60.0);
        return buf;
    }
    aims_.clear();
    walk(scene, true);
    // The host gets the list itself after the walk, so it can add to what the scene gave.
    if (targets_) targets_(aims_);
    return check_ ? check_() : std::string();
}

bool Monkey::run(std::ostream& out) {
    frames(1);  // the first scene runs from the end of the first frame
    // Checked before any event too, which fills aims_ for the first one; a failure here is
    // reported as event 0 (start).
    std::string broken = checkAll();
    long index = 0;
    std::string what = "start";
    while (broken.empty() && index < events_) {
        ++index;
        what = playOne();
        broken = checkAll();
    }
    if (notes_) {
        std::string notes = notes_();
        if (!notes.empty()) out << "monkey: " << notes << '\n';
    }
    char slowest[64];
    std::snprintf(slowest, sizeof slowest, "%.1f", slowestFrameMs_);
    out << "monkey: " << Director::get().getTotalFrames() << " frames ("
        << static_cast<long>(Director::get().getTotalTime()) << " s of game time), slowest "
        << slowest << " ms\n";
    if (!baselineScreen_.empty())
        out << "monkey: live counts at " << baselineScreen_ << " over " << baselineVisits_
            << " visits: first return " << (baseline_.empty() ? "none" : baseline_) << "; last "
            << (lastCounts_.empty() ? "none" : lastCounts_) << '\n';
    out << "monkey: " << events_ << " events, seed " << seed_;
    if (!broken.empty()) {
        out << ", broken at event " << index << " (" << what << "): " << broken << std::endl;
        return false;
    }
    out << ", screens";
    for (const auto& s : screens_) {
        // Looked up with find so that a screen never visited prints 0 without gaining an entry in
        // visits_.
        auto it = visits_.find(s);
        out << ' ' << s << '=' << (it == visits_.end() ? 0 : it->second);
    }
    out << ", broken 0" << std::endl;
    return true;
}

}  // namespace eng
