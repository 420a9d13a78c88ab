/*
 * Converts the game's frame to the canvas's byte order and drives the game from the browser's
 * frame callback. Presenting picks the rectangles to send; upload converts just those into rgba_,
 * which keeps the rest of the last frame, and a JavaScript function copies them from the heap to
 * the canvas. Each callback first hands over the queued input, then asks the clock how many steps
 * are due and runs them in the director. The held and hidden flags both reset the clock, so time
 * spent in either state is never made up.
 */
#include "engine/platform/web/WebCanvas.h"

#include <emscripten.h>
#include <wasm_simd128.h>

#include "engine/core/Director.h"
#include "engine/platform/Application.h"
#include "engine/render/Image.h"

namespace eng {
namespace {

// Copies the boxes (x0 y0 x1 y1 each) of the R G B A frame at `rgba` to the page's canvas, the
// whole frame when n is 0. The heap is viewed afresh: it may have grown (or be shared).
EM_JS(void, web_put_pixels, (const void* rgba, int w, int h, const int* boxes, int n), {
    var canvas = Module['canvas'];
    if (!canvas) return;
    var p = Module['frostellaCanvas'] || (Module['frostellaCanvas'] = {});
    if (!p.ctx || canvas.width != w || canvas.height != h) {
        // Setting a canvas's size clears it and the new image data starts blank, so n is zeroed
        // below to make this call copy the whole frame.
        canvas.width = w;
        canvas.height = h;
        p.ctx = canvas.getContext('2d', {alpha : false});
        p.image = p.ctx.createImageData(w, h);
        n = 0;
    }
    var heap = new Uint8Array(wasmMemory.buffer);
    var data = p.image.data;
    if (n == 0) {
        data.set(heap.subarray(rgba, rgba + w * h * 4));
        p.ctx.putImageData(p.image, 0, 0);
        return;
    }
    var b = new Int32Array(wasmMemory.buffer, boxes, n * 4);
    for (var i = 0; i < n; ++i) {
        var x0 = b[4 * i], y0 = b[4 * i + 1], x1 = b[4 * i + 2], y1 = b[4 * i + 3];
        for (var y = y0; y < y1; ++y) {
            // The image data and the heap frame share one layout without row padding, so one byte
            // offset serves both: with w = 100, x0 = 10, y = 2 it is 840.
            var o = (y * w + x0) * 4;
            data.set(heap.subarray(rgba + o, rgba + o + (x1 - x0) * 4), o);
        }
        // The image stays anchored at 0, 0; the last four arguments limit which part of it is
        // drawn.
        p.ctx.putImageData(p.image, 0, 0, x0, y0, x1 - x0, y1 - y0);
    }
});

EM_JS(void, web_set_title, (const char* name), { document.title = UTF8ToString(name); });

void onBrowserFrame(void* canvas) {
    static_cast<WebCanvas*>(canvas)->frame(emscripten_get_now() / 1000.0);
}

}  // namespace

WebCanvas::WebCanvas(Size frame) : frame_(frame) {}

void WebCanvas::setViewName(const std::string& name) { web_set_title(name.c_str()); }

void WebCanvas::upload(const Image& frame, const std::vector<Canvas::Box>& boxes) {
    const int w = frame.width(), h = frame.height();
    // With an unchanged size this keeps the old pixels, which the boxes rely on.
    rgba_.resize(size_t(w) * size_t(h));
    // Premultiplied A R G B words to the canvas's straight R G B A bytes; the frame is opaque.
    // Four pixels at a time (a whole frame of snow is 0.8 million of them), the rest one by one.
    const v128_t opaque = wasm_u32x4_splat(0xff000000u);
    for (const Canvas::Box& b : boxes) {
        for (int y = b.y0; y < b.y1; ++y) {
            const uint32_t* src = frame.data() + size_t(y) * size_t(frame.stride() / 4);
            uint32_t* dst = rgba_.data() + size_t(y) * size_t(w);
            int x = b.x0;
            for (; x + 4 <= b.x1; x += 4) {
                // A word lies in memory as B G R A, so the shuffle swaps bytes 0 and 2 of each
                // pixel.
                const v128_t p = wasm_v128_load(src + x);
                const v128_t q =
                    wasm_i8x16_shuffle(p, p, 2, 1, 0, 3, 6, 5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
                wasm_v128_store(dst + x, wasm_v128_or(q, opaque));
            }
            for (; x < b.x1; ++x) {
                const uint32_t p = src[x];
                // For example 0xff102030 becomes 0xff302010, stored as the bytes 10 20 30 ff.
                dst[x] = ((p >> 16) & 0xff) | (p & 0xff00) | ((p & 0xff) << 16) | 0xff000000u;
            }
        }
        ++stats_.uploads;
        stats_.uploadedPixels += uint64_t(b.width()) * uint64_t(b.height());
    }
    const bool whole = boxes.size() == 1 && boxes[0].x0 == 0 && boxes[0].y0 == 0 &&
                       boxes[0].x1 == w && boxes[0].y1 == h;
    // The cast needs Canvas::Box to be exactly four ints in the order x0 y0 x1 y1.
    web_put_pixels(rgba_.data(), w, h, reinterpret_cast<const int*>(boxes.data()),
                   whole ? 0 : int(boxes.size()));
    ++stats_.presents;
    if (!presented_) {
        presented_ = true;
        if (firstPresent_) firstPresent_();
    }
}

void WebCanvas::present(const Image& frame) {
    if (frame.empty()) return;
    boxes_.assign(1, Canvas::Box{0, 0, frame.width(), frame.height()});
    upload(frame, boxes_);
}

void WebCanvas::presentChanged(const Image& frame, const FrameDamage& damage) {
    if (frame.empty()) return;
    const size_t pixels = size_t(frame.width()) * size_t(frame.height());
    // Until rgba_ holds a full frame of this size, the damage alone cannot complete the picture.
    if (!presented_ || rgba_.size() != pixels) return present(frame);
    if (damage.empty()) return;
    // A few rectangles one by one; many (snow all over) as their bounding box in one copy.
    constexpr size_t kMaxUploads = 16;
    if (damage.rects.size() <= kMaxUploads)
        boxes_.assign(damage.rects.begin(), damage.rects.end());
    else
        boxes_.assign(1, damage.bounds);
    upload(frame, boxes_);
}

void WebCanvas::queue(const Input& input) { queue_.push_back(input); }

void WebCanvas::handleInput() {
    // Input queued by a handler lands in the other vector and waits for the next call, so the
    // loop's iterators stay valid.
    handling_.swap(queue_);
    View* view = Director::get().getView();
    for (const Input& in : handling_) {
        switch (in.kind) {
            case InputKind::Began:
                if (view) view->handleTouchBegan(in.id, in.at);
                break;
            case InputKind::Moved:
                if (view) view->handleTouchMoved(in.id, in.at);
                break;
            case InputKind::Ended:
                if (view) view->handleTouchEnded(in.id, in.at);
                break;
            case InputKind::Cancelled:
                if (view) view->handleTouchCancelled(in.id, in.at);
                break;
            case InputKind::Wheel:
                if (view) view->handleWheel(in.at, in.lines);
                break;
            case InputKind::Escape:
                Director::get().handleKey(KeyCode::Escape);
                break;
        }
    }
    handling_.clear();
}

// A rate of 0 follows the browser's own frame callback. The raw pointer means this object must
// outlive the loop.
void WebCanvas::start() { emscripten_set_main_loop_arg(&onBrowserFrame, this, 0, false); }

void WebCanvas::frame(double now) {
    if (held_) {  // input waits for step()
        clockStarted_ = false;
        return;
    }
    handleInput();
    Director& d = Director::get();
    if (hidden_ || !d.isAnimating()) {
        clockStarted_ = false;  // no catching up with the time away
    } else {
        if (!clockStarted_) {
            clock_.start(now);
            clockStarted_ = true;
        }
        // Set on every pass, so a changed animation interval takes effect at once.
        clock_.setInterval(d.getAnimationInterval());
        const int steps = clock_.advance(now);
        if (steps > 0) d.mainLoop(steps);
    }
    if (afterFrame_) afterFrame_();
}

void WebCanvas::hold(bool on) { held_ = on; }

void WebCanvas::step(int n) {
    // Runs whether held or hidden; n = 0 only delivers input and calls afterFrame_, which runs
    // once per call, not per frame.
    handleInput();
    for (int i = 0; i < n; ++i) Director::get().mainLoop();
    if (afterFrame_) afterFrame_();
}

void WebCanvas::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    // Stored before the application is looked up, so frames stop even without one.
    hidden_ = hidden;
    Application* app = Application::getInstance();
    if (!app) return;
    if (hidden)
        app->applicationDidEnterBackground();
    else
        app->applicationWillEnterForeground();
}

}  // namespace eng
