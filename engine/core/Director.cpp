/*
 * Advances the game in fixed steps and turns its state into a finished picture. mainLoop() runs
 * step(), which ticks actions before schedules, switches to a pending scene, perhaps calls
 * render(), then runs after-frame work and drains the pool. render() either paints straight into
 * the frame or records a draw list for the renderer; both go through drawScene(), so scene and
 * overlays are placed alike. Input takes the opposite direction to drawing: overlays from the top
 * down, then the game.
 */
#include "engine/core/Director.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/actions/ActionManager.h"
#include "engine/base/Journal.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"
#include "engine/core/View.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"

namespace eng {

Director& Director::get() {
    static Director* d = new Director;  // never destroyed, see ActionManager::get
    return *d;
}

Director::Director()
    : frame_(std::make_unique<Image>()),
      list_(std::make_unique<DrawList>()),
      damage_(std::make_unique<FrameDamage>()) {
    // Capturing this is fine here because the one director is never destroyed.
    Journal::get().setClock([this] { return getTotalTime(); });
}

namespace {
// A screen's scene is named after its layer, the scene's first child.
std::string sceneClass(const Scene* scene) {
    if (!scene) return "";
    if (scene->getChildren().empty()) return scene->className();
    return scene->getChildren().front()->className();
}
}  // namespace

void Director::runWithScene(Scene* scene) {
    // The reference held here keeps a freshly created scene alive through pool drains until the
    // switch. A second call before then replaces the first scene, which never enters.
    pending_ = scene;
    Journal::get().write("scene", {{"op", "run"}, {"class", sceneClass(scene)}});
}

void Director::replaceScene(Scene* scene) {
    pending_ = scene;
    Journal::get().write("scene", {{"op", "replace"}, {"class", sceneClass(scene)}});
}

void Director::applyPendingScene() {
    if (!pending_) return;
    // Emptied before the callbacks run, so a scene that asks for another replacement in onExit()
    // or onEnter() queues it for the next step instead of having it wiped here.
    RefPtr<Scene> next = std::move(pending_);
    pending_ = nullptr;
    if (running_ && running_->isRunning()) running_->onExit();
    running_ = next;
    running_->onEnter();
    // By index: an overlay may remove itself.
    for (size_t i = overlays_.size(); i-- > 0;)
        if (i < overlays_.size()) overlays_[i]->sceneChanged();
}

void Director::setView(View* view) { view_ = view; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size{}; }

void Director::mainLoop(int steps) {
    // With steps = 3 the first two frames only tick and the third also draws. If one of them stops
    // the animation, the loop ends early, and unless that was the last step this call draws
    // nothing.
    for (int i = 0; i < steps && animating_; ++i) step(render_ && i == steps - 1);
}

namespace {
using Clock = std::chrono::steady_clock;
double msBetween(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

void Director::step(bool draw) {
    const auto start = Clock::now();
    // Counted before the tick, so code running in the first frame already sees a total time of
    // 1/60 s.
    ++frames_;
    ActionManager::get().update(kFrameTime);
    Scheduler::get().update(kFrameTime);
    // Read now because applyPendingScene() clears pending_.
    const bool switched = pending_ != nullptr;
    applyPendingScene();
    // Zeroes the record and draw times too, so a frame that isn't drawn doesn't show the previous
    // one's.
    times_ = {msBetween(start, Clock::now()), 0, 0};
    if (draw) render();
    // Taken out of the member first: a callback may call runAfterFrame(), and that work then waits
    // for the next frame instead of growing the vector being walked.
    auto work = std::move(afterFrame_);
    afterFrame_.clear();
    for (auto& fn : work) fn();
    AutoreleasePool::current().drain();
    // The scene left is gone with the pool: its pictures that no running scene shows go too.
    if (switched) PictureCache::get().evictUnused();
}

namespace {
constexpr Color4F kBackground{0, 0, 0, 1};
Canvas::Box referenceDamage;  // a reference frame changes all of its pixels
}  // namespace

void Director::drawScene(Painter& painter, int w, int h) {
    const Size design = getWinSize();
    // Written as a negation so that NaN is refused along with zero and negative sizes, before the
    // divisions below.
    if (!(design.width > 0 && design.height > 0)) return;
    const float sx = float(w) / design.width, sy = float(h) / design.height;
    if (running_) {
        DrawContext ctx;
        // A 480x320 design on a 960x640 frame gives sx = sy = 2, so point (10, 300) lands on pixel
        // (20, 640 - 600) = (20, 40).
        ctx.canvas = &painter;
        // Design points (y up) -> frame pixels (y down).
        ctx.toTarget = Affine{sx, 0, 0, -sy, 0, float(h)};
        running_->visit(ctx);
    }
    // Overlays draw in design points, so they need the scaling wrapper only when a point isn't
    // exactly one pixel. First to last, so later ones cover earlier ones.
    if (sx == 1 && sy == 1) {
        for (Overlay* o : overlays_) o->draw(painter);
    } else {
        ScaledPainter scaled(painter, sx, sy);
        for (Overlay* o : overlays_) o->draw(scaled);
    }
    painter.clearClip();
}

void Director::drawReference(Canvas& canvas) {
    canvas.clearClip();
    canvas.clear(kBackground);
    CanvasPainter painter(canvas);
    const Image* target = canvas.target();
    if (target) drawScene(painter, target->width(), target->height());
}

Image Director::drawDesignFrame() {
    const Size design = getWinSize();
    Image out(static_cast<int>(design.width), static_cast<int>(design.height));
    if (out.empty()) return out;
    Canvas canvas(out);
    drawReference(canvas);
    return out;
}

Size Director::frameSizeInPixels() const {
    const Size design = getWinSize();
    const Size f = view_ ? view_->getFrameSize() : Size{};
    // Without a view, or with a frame under one pixel on either axis, the design size stands in,
    // rounded down.
    if (!(f.width >= 1 && f.height >= 1))
        return {std::floor(design.width), std::floor(design.height)};
    return {std::round(f.width), std::round(f.height)};
}

void Director::render() {
    // The frame is made again only when the frame size changes (at start-up, or a window
    // resized), so a steady frame allocates nothing.
    const Size size = frameSizeInPixels();
    const int w = static_cast<int>(size.width), h = static_cast<int>(size.height);
    if (w <= 0 || h <= 0 || getWinSize().width <= 0) return;  // no view: nothing to draw on
    if (!canvas_ || frame_->width() != w || frame_->height() != h) {
        // Both were built on the old image, so they go before it is replaced. The new renderer
        // then needs the settings applied again.
        canvas_.reset();
        renderer_.reset();
        frame_ = std::make_unique<Image>(w, h);
        canvas_ = std::make_unique<Canvas>(*frame_);
        renderer_ = std::make_unique<FrameRenderer>(*frame_);
        applyRenderSettings();
        if (view_) PictureCache::get().setFrameScale(view_->frameScale());
    }
    const auto start = Clock::now();
    if (settings_.reference) {
        drawReference(*canvas_);
        // Kept outside this function because the damage holds a span over it, which lastDamage()
        // hands out after render() returns.
        referenceDamage = {0, 0, w, h};
        *damage_ = {std::span<const Canvas::Box>(&referenceDamage, 1), referenceDamage};
    } else {
        list_->reset(frame_->width(), frame_->height(), frame_.get());
        drawScene(*list_, w, h);
    }
    const auto recorded = Clock::now();
    if (!settings_.reference) *damage_ = renderer_->render(*list_, kBackground);
    if (platform_) platform_->presentChanged(*frame_, *damage_);
    times_.record = msBetween(start, recorded);
    times_.draw = msBetween(recorded, Clock::now());
}

void Director::setRenderSettings(const RenderSettings& s) {
    settings_ = s;
    applyRenderSettings();
}

void Director::applyRenderSettings() {
    if (!renderer_) return;  // made with the first frame drawn
    renderer_->setThreads(settings_.threads);
    renderer_->setDamageTracking(settings_.damageTracking);
    renderer_->invalidate();
}

const DrawList& Director::lastDrawList() const { return *list_; }

const FrameDamage& Director::lastDamage() const { return *damage_; }

const Image& Director::frame() const { return *frame_; }

void Director::addOverlay(Overlay* overlay) {
    // Null and an overlay already in the list are ignored, so each is drawn and asked just once.
    if (!overlay || std::find(overlays_.begin(), overlays_.end(), overlay) != overlays_.end())
        return;
    auto at = overlays_.end();
    // Keeps the list split, ordinary overlays first and those that stay on top last: adding C to
    // A, B, P, where P stays on top, gives A, B, C, P. The place is chosen on insertion; a later
    // change of staysOnTop() moves nothing by itself.
    if (!overlay->staysOnTop())
        at = std::find_if(overlays_.begin(), overlays_.end(),
                          [](const Overlay* o) { return o->staysOnTop(); });
    overlays_.insert(at, overlay);
}

void Director::removeOverlay(Overlay* overlay) { std::erase(overlays_, overlay); }

void Director::handleTouch(Event::Type type, Touch* touch) {
    // Topmost overlay first. By index, without a copy (a touch allocates nothing): an overlay
    // may remove itself or others while it handles the touch.
    for (size_t i = overlays_.size(); i-- > 0;) {
        // The list may have shrunk below i. If the top one of three removes itself and another but
        // lets the touch pass, index 1 is skipped and index 0 is still asked.
        if (i >= overlays_.size()) continue;
        if (overlays_[i]->handleTouch(type, touch->getLocation())) return;
    }
    EventDispatcher::get().dispatchTouch(type, touch);
}

bool Director::handleKey(KeyCode key) {
    for (size_t i = overlays_.size(); i-- > 0;) {
        if (i >= overlays_.size()) continue;
        if (overlays_[i]->handleKey(key)) return true;
    }
    return false;
}

namespace {
// Asks the children, last first, before the node itself, so the deepest node in front gets the
// first chance. A hidden node shuts out its whole subtree.
bool wheelOver(Node* node, Vec2 gl, Vec2 lines) {
    if (!node->isVisible()) return false;
    // The backward walk relies on the children being in drawing order.
    node->sortChildren();
    const auto& children = node->getChildren();
    for (size_t i = children.size(); i-- > 0;)
        if (wheelOver(children[i].get(), gl, lines)) return true;
    return node->handleWheel(gl, lines);
}
}  // namespace

bool Director::handleWheel(Vec2 gl, Vec2 lines) {
    for (size_t i = overlays_.size(); i-- > 0;) {
        if (i >= overlays_.size()) continue;
        if (overlays_[i]->handleWheel(gl, lines)) return true;
    }
    if (!running_ || !EventDispatcher::get().isEnabled()) return false;
    return wheelOver(running_.get(), gl, lines);
}

void Director::reset() {
    pending_ = nullptr;
    // The scene exits while the view, overlays and managers are still in place, so its onExit()
    // can use them.
    if (running_ && running_->isRunning()) running_->onExit();
    running_ = nullptr;
    view_ = nullptr;
    overlays_.clear();
    afterFrame_.clear();
    ActionManager::get().removeAll();
    Scheduler::get().removeAll();
    EventDispatcher::get().removeAll();
    // Drained after the scene and managers let go, so that objects left with only their pool
    // reference are freed now.
    AutoreleasePool::current().drain();
    frames_ = 0;
    animating_ = true;
    interval_ = 1.0 / 60.0;
    setRenderSettings({});
}

}  // namespace eng
