#include "engine/core/Director.h"

#include <algorithm>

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

namespace eng {

Director& Director::get() {
    static Director* d = new Director;  // never destroyed, see ActionManager::get
    return *d;
}

Director::Director()
    : frame_(
          std::make_unique<Image>(static_cast<int>(kDesignWidth), static_cast<int>(kDesignHeight))),
      canvas_(std::make_unique<Canvas>(*frame_)),
      list_(std::make_unique<DrawList>()),
      renderer_(std::make_unique<FrameRenderer>(*frame_)),
      damage_(std::make_unique<FrameDamage>()) {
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
    pending_ = scene;
    Journal::get().write("scene", {{"op", "run"}, {"class", sceneClass(scene)}});
}

void Director::replaceScene(Scene* scene) {
    pending_ = scene;
    Journal::get().write("scene", {{"op", "replace"}, {"class", sceneClass(scene)}});
}

void Director::applyPendingScene() {
    if (!pending_) return;
    RefPtr<Scene> next = std::move(pending_);
    pending_ = nullptr;
    if (running_ && running_->isRunning()) running_->onExit();
    running_ = next;
    running_->onEnter();
}

void Director::setView(View* view) { view_ = view; }

Size Director::getWinSize() const {
    return view_ ? view_->getDesignResolutionSize() : Size{kDesignWidth, kDesignHeight};
}

void Director::mainLoop() {
    if (!animating_) return;
    ++frames_;
    ActionManager::get().update(kFrameTime);
    Scheduler::get().update(kFrameTime);
    applyPendingScene();
    if (render_) render();
    auto work = std::move(afterFrame_);
    afterFrame_.clear();
    for (auto& fn : work) fn();
    AutoreleasePool::current().drain();
}

namespace {
constexpr Color4F kBackground{0, 0, 0, 1};
}

void Director::drawScene(Painter& painter) {
    if (running_) {
        DrawContext ctx;
        ctx.canvas = &painter;
        // Design points (y up) -> frame pixels (y down).
        ctx.toTarget = Affine{1, 0, 0, -1, 0, kDesignHeight};
        running_->visit(ctx);
    }
    for (Overlay* o : overlays_) o->draw(painter);
    painter.clearClip();
}

void Director::drawReference(Canvas& canvas) {
    canvas.clearClip();
    canvas.clear(kBackground);
    CanvasPainter painter(canvas);
    drawScene(painter);
}

void Director::render() {
    if (settings_.reference) {
        drawReference(*canvas_);
        static constexpr Canvas::Box kWhole{0, 0, int(kDesignWidth), int(kDesignHeight)};
        *damage_ = {std::span<const Canvas::Box>(&kWhole, 1), kWhole};
    } else {
        list_->reset(frame_->width(), frame_->height(), frame_.get());
        drawScene(*list_);
        *damage_ = renderer_->render(*list_, kBackground);
    }
    if (platform_) platform_->presentChanged(*frame_, *damage_);
}

void Director::setRenderSettings(const RenderSettings& s) {
    settings_ = s;
    renderer_->setThreads(s.threads);
    renderer_->setDamageTracking(s.damageTracking);
    renderer_->invalidate();
}

const DrawList& Director::lastDrawList() const { return *list_; }
const FrameDamage& Director::lastDamage() const { return *damage_; }

const Image& Director::frame() const { return *frame_; }

void Director::addOverlay(Overlay* overlay) {
    if (overlay && std::find(overlays_.begin(), overlays_.end(), overlay) == overlays_.end())
        overlays_.push_back(overlay);
}

void Director::removeOverlay(Overlay* overlay) { std::erase(overlays_, overlay); }

void Director::handleTouch(Event::Type type, Touch* touch) {
    // Topmost overlay first.
    auto overlays = overlays_;
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it)
        if ((*it)->handleTouch(type, touch->getLocation())) return;
    EventDispatcher::get().dispatchTouch(type, touch);
}

void Director::reset() {
    pending_ = nullptr;
    if (running_ && running_->isRunning()) running_->onExit();
    running_ = nullptr;
    view_ = nullptr;
    overlays_.clear();
    afterFrame_.clear();
    ActionManager::get().removeAll();
    Scheduler::get().removeAll();
    EventDispatcher::get().removeAll();
    AutoreleasePool::current().drain();
    frames_ = 0;
    animating_ = true;
    interval_ = 1.0 / 60.0;
    setRenderSettings({});
}

}  // namespace eng
