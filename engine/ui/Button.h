// A UI button: one picture (a content file, drawn unchanged while pressed or disabled), a touch
// callback with the four touch types (see Widget), an enabled state and the node's tag.
// The content size is the picture's size; the button anchors at its centre.
//
//   auto* b = ui::Button::create("Makeup_item_1_1.png");
//   b->setTag(3);
//   b->addTouchEventListener([](Ref* sender, ui::TouchEventType type) {
//       if (type == ui::TouchEventType::ENDED) use(static_cast<Node*>(sender)->getTag());
//   });
#pragma once

#include <string>

#include "engine/core/Sprite.h"
#include "engine/ui/Widget.h"

namespace eng::ui {

class Button : public Widget {
  public:
    static Button* create();
    // A missing picture gives a 0 x 0 button that nothing can hit (logged by the picture cache).
    static Button* create(const std::string& normalFile);

    void loadTextureNormal(const std::string& file);
    const std::string& getNormalFile() const { return normal_->getFile(); }

    const char* typeName() const override { return "Button"; }
    std::string pictureName() const override { return normal_->getFile(); }
    void draw(const DrawContext& ctx) override;

    Button();

  private:
    RefPtr<Sprite> normal_;  // drawn by the button itself, never part of the tree
};

}  // namespace eng::ui
