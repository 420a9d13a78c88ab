/*
 * Draws node trees into an image on the CPU, shows that image as a node and saves it as a PNG over
 * several frames. Drawing goes from visitInto() into a recorded list, which is replayed through
 * the canvas into the image, and the changed box is then reported. A save passes through
 * after-frame calls: saveToFile() queues start(), which hands a copy of the pixels to a worker,
 * and poll() counts frames until finish() collects the result. The list of saves in flight is
 * shared by all targets and has no lock, so this must stay on the main thread.
 */
#include "engine/target/RenderTexture.h"

#include <cassert>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Png.h"

namespace eng {

namespace {

// A save between its request and its collection. Shared by the after-frame calls that drive it;
// when the director drops them (a reset) the worker still finishes writing and nobody waits.
struct PendingSave {
    RefPtr<RenderTexture> target;
    std::string path;
    RenderTexture::SaveCallback done;
    // Not valid until start() launches the worker, which is how start() tells a running save from
    // one only requested.
    std::future<PngSaveResult> result;
    int framesLeft = RenderTexture::kSaveFrames;
    bool finished = false;
};

// Saves not collected yet, so a second save to the same path first completes the one before
// (two workers must not share the temporary file).
std::vector<std::weak_ptr<PendingSave>>& inFlight() {
    static std::vector<std::weak_ptr<PendingSave>> saves;
    return saves;
}

// Blocks in get() if the worker is still busy. The save is flagged and taken off the list before
// done runs, so the callback can request another save to the same path. The target is released
// last because done receives a raw pointer to it.
void finish(const std::shared_ptr<PendingSave>& save) {
    if (save->finished) return;
    save->finished = true;
    bool ok = save->result.valid() && finishPngSave(save->result.get());
    std::erase_if(inFlight(), [&](const std::weak_ptr<PendingSave>& w) {
        auto s = w.lock();
        return !s || s == save;
    });
    if (save->done) save->done(save->target.get(), save->path, ok);
    save->target = nullptr;
}

// With framesLeft at 6, the first five calls queue the next one and the sixth reaches 0 and
// collects. If start() has already completed this save for a newer one, the finished flag ends the
// chain.
void poll(const std::shared_ptr<PendingSave>& save) {
    if (save->finished) return;
    if (--save->framesLeft > 0) {
        Director::get().runAfterFrame([save] { poll(save); });
        return;
    }
    finish(save);
}

void start(const std::shared_ptr<PendingSave>& save) {
    // Loops over a copy because finish() erases from the list. Of two saves to one path requested
    // in the same frame, whichever starts second waits here for the first.
    for (auto& w : std::vector<std::weak_ptr<PendingSave>>(inFlight())) {
        auto other = w.lock();
        if (other && other != save && other->path == save->path && other->result.valid())
            finish(other);
    }
    // The worker encodes its own clone, so drawing in later frames cannot change the pixels being
    // saved.
    save->result = savePngAsync(save->target->getImage().clone(), save->path);
    Director::get().runAfterFrame([save] { poll(save); });
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return createWith<RenderTexture>(width, height);
}

// image_ is declared before canvas_, so it exists when the canvas is bound to it; keep that order.
RenderTexture::RenderTexture(int width, int height) : image_(width, height), canvas_(image_) {
    if (image_.empty()) log("render target: cannot make a %d x %d target", width, height);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize({float(image_.width()), float(image_.height())});
}

RenderTexture::~RenderTexture() = default;

void RenderTexture::begin() {
    assert(!drawing_ && "begin() twice without end()");
    drawing_ = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::clear(float r, float g, float b, float a) {
    canvas_.clear({r, g, b, a});
    image_.markWritten(0, 0, image_.width(), image_.height());
}

void RenderTexture::end() {
    assert(drawing_ && "end() without begin()");
    drawing_ = false;
}

void RenderTexture::visitInto(Node* node) {
    assert(drawing_ && "visitInto() outside begin()/end()");
    if (!node || image_.empty()) return;
    const Node* parent = node->getParent();
    DrawContext ctx;
    // Passing the image along lets draw() recognise this target when it turns up inside the
    // visited tree.
    list_.reset(image_.width(), image_.height(), &image_);
    ctx.canvas = &list_;
    // World points (y up) -> target pixels (y down), after the parent's node-to-world transform.
    Affine worldToTarget{1, 0, 0, -1, 0, float(image_.height())};
    // In a target 100 pixels high, world point (10, 30) lands at pixel (10, 70). A node without a
    // parent uses this flip alone.
    ctx.toTarget = parent ? worldToTarget * parent->nodeToWorldTransform() : worldToTarget;
    ctx.opacity = parent ? parent->getDisplayedOpacity() : 255;
    node->visit(ctx);
    list_.replay(canvas_);
    const Canvas::Box box = list_.changedBox();
    if (!box.empty()) image_.markWritten(box.x0, box.y0, box.x1, box.y1);
}

void RenderTexture::draw(const DrawContext& ctx) {
    if (!ctx.canvas || image_.empty() || ctx.opacity == 0) return;
    // A tree holding this target, drawn into it: the target cannot draw itself.
    if (ctx.canvas->target() == &image_) return;
    // Image rows run downwards, so row 0 maps to the node's top edge, y = height.
    Affine pixelsToNode{1, 0, 0, -1, 0, float(image_.height())};
    ctx.canvas->drawImage(image_, ctx.toTarget * pixelsToNode, ctx.opacity);
}

bool RenderTexture::saveToFile(const std::string& name, SaveCallback done) {
    if (name.empty()) {
        log("render target: cannot save without a file name");
        return false;
    }
    if (image_.empty()) {
        log("render target: nothing to save to %s (empty target)", name.c_str());
        return false;
    }
    auto save = std::make_shared<PendingSave>();
    save->target = this;
    save->path = FileUtils::get().writablePath(name);
    save->done = std::move(done);
    // The list holds only a weak reference; the queued after-frame call owns the save and passes
    // it on from step to step.
    inFlight().push_back(save);
    Director::get().runAfterFrame([save] { start(save); });
    return true;
}

void RenderTexture::dumpState(nlohmann::json& out) const {
    out["size"] = {image_.width(), image_.height()};
}

}  // namespace eng
