#include "engine/ui/Button.h"

namespace eng::ui {

Button::Button() : normal_(Sprite::create()) {}

Button* Button::create() { return createWith<Button>(); }

Button* Button::create(const std::string& normalFile) {
    Button* b = create();
    if (b) b->loadTextureNormal(normalFile);
    return b;
}

void Button::loadTextureNormal(const std::string& file) {
    normal_->setTexture(file);
    setContentSize(normal_->getContentSize());
}

void Button::draw(const DrawContext& ctx) {
    // The sprite draws its picture with the bottom left at the origin of the context given.
    normal_->draw(ctx);
}

}  // namespace eng::ui
