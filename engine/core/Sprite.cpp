#include "engine/core/Sprite.h"

#include "engine/render/Image.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"

namespace eng {

Sprite::Sprite() { setAnchorPoint({0.5f, 0.5f}); }
Sprite::~Sprite() = default;

Sprite* Sprite::create() { return createWith<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = create();
    if (s) s->setTexture(file);
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* s = create();
    if (s) s->setSpriteFrame(file, rect);
    return s;
}

void Sprite::setTexture(const std::string& file) {
    file_ = file;
    image_ = PictureCache::get().get(file);
    rect_ = Rect(0, 0, static_cast<float>(image_->width()), static_cast<float>(image_->height()));
    if (image_->empty()) rect_.size = {kPlaceholderSize, kPlaceholderSize};
    const float s = image_->empty() ? 1 : image_->scale();
    setContentSize({rect_.size.width / s, rect_.size.height / s});
}

void Sprite::setSpriteFrame(const std::string& file, const Rect& rect) {
    file_ = file;
    image_ = PictureCache::get().get(file);
    const float s = image_->scale();
    rect_ = Rect(rect.origin.x * s, rect.origin.y * s, rect.size.width * s, rect.size.height * s);
    setContentSize(rect.size);
}

void Sprite::draw(const DrawContext& ctx) {
    if (!ctx.canvas || !image_) return;
    if (image_->empty()) {
        if (!file_.empty() && ctx.opacity > 0 && blend_ == BlendFunc{})
            ctx.canvas->fillRect(
                ctx.toTarget.applyRect({0, 0, rect_.size.width, rect_.size.height}),
                {0.6f, 0.6f, 0.65f, 0.5f * static_cast<float>(ctx.opacity) / 255.0f});
        return;
    }
    // At opacity 0 only a blend that scales the target down still changes it (Copy: the eraser).
    bool keepsTarget = blend_.dst == BlendFunc::One || blend_.dst == BlendFunc::OneMinusSrcAlpha;
    if (ctx.opacity == 0 && keepsTarget) return;
    const float k = 1 / image_->scale();
    const float w = rect_.size.width * k, h = rect_.size.height * k;
    // The rectangle's own pixels (x right, y down from its top-left) -> node space in points (y
    // up, the rectangle's bottom-left at the origin), mirrored about the vertical centre when
    // flipped.
    Affine pixelsToNode = flippedX_ ? Affine{-k, 0, 0, -k, w, h} : Affine{k, 0, 0, -k, 0, h};
    ctx.canvas->drawImage(*image_, rect_, ctx.toTarget * pixelsToNode, ctx.opacity, blend_, color_);
}

}  // namespace eng
