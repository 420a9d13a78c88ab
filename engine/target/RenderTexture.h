// An off-screen render target: a node whose picture is an Image it owns and draws into.
//
// Shown in the scene like a sprite (anchored at its centre, one pixel per design point, content
// size = pixel size). Drawing into it:
//
//     rt->begin();                 // or beginWithClear(r, g, b, a)
//     rt->visitInto(node);         // node and its visible children, as they sit in the world
//     rt->end();
//
// visitInto() draws the node with its parent's world transform and displayed opacity, so a node
// lands where it shows on screen: world design points (origin bottom left, y up) map to target
// pixels one to one, target pixel (x, h - y) for world point (x, y). A node without a parent is
// drawn at its own position in world points (the eraser's brushes). Each node draws with its own
// blend function (Sprite::setBlendFunc): BlendFunc::Copy makes a transparent or opacity-0 picture
// write transparent black over its whole footprint.
//
// Drawing is immediate (a CPU canvas); begin() and end() bracket a batch and catch unbalanced
// use. Every write tells the picture where it went (Image::markWritten), so the frame redraws
// only that part of the target where it shows. A tree that contains this target can be drawn into
// it: the target skips itself there. Main thread only.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Canvas.h"
#include "engine/render/DrawList.h"
#include "engine/render/Image.h"

namespace eng {

class RenderTexture : public Node {
  public:
    // Called on the main thread once a save is done; path is the full file path.
    using SaveCallback =
        std::function<void(RenderTexture* target, const std::string& path, bool ok)>;

    // Transparent black, w x h pixels. A side that is not positive (or no memory) logs one line and
    // gives an empty target that draws and saves nothing.
    static RenderTexture* create(int width, int height);

    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Sets every pixel to the straight colour (0..1 per channel), replacing what was there.
    void clear(float r, float g, float b, float a);
    // Draws node and its visible children into the target (between begin and end).
    void visitInto(Node* node);
    void end();
    bool isDrawing() const { return drawing_; }

    // Saves the pixels as they are once the current frame is drawn, as an RGBA PNG named name in
    // the writable directory (FileUtils::writablePath). The PNG is encoded on a worker thread;
    // kSaveFrames frames later the main thread collects it (waiting if it is not done), journals
    // the save or logs the failure, then calls done. The target is kept alive until then.
    // Returns false (with a log line, done not called) only when no save can be started.
    static constexpr int kSaveFrames = 6;
    bool saveToFile(const std::string& name, SaveCallback done = {});

    const Image& getImage() const { return image_; }
    int pixelWidth() const { return image_.width(); }
    int pixelHeight() const { return image_.height(); }

    const char* typeName() const override { return "RenderTexture"; }
    void draw(const DrawContext& ctx) override;
    void dumpState(nlohmann::json& out) const override;

  private:
    friend class Node;
    RenderTexture(int width, int height);
    ~RenderTexture() override;

    Image image_;
    Canvas canvas_;  // targets image_ for the target's whole life
    // visitInto() records here, then replays into canvas_: the list's box is what was written.
    DrawList list_;
    bool drawing_ = false;
};

}  // namespace eng
