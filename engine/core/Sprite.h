// A picture node. The picture is a content file (or a rectangle of one, a "frame"); the content
// size is the picture's size in design points (its pixels over its scale: a picture of the doubled
// content set has two pixels a point). Anchored at its centre.
#pragma once

#include <memory>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Canvas.h"

namespace eng {

class Image;

class Sprite : public Node {
  public:
    // A missing or corrupt picture (logged once by the picture cache) gives a sprite of
    // kPlaceholderSize x kPlaceholderSize points drawn as a translucent grey square, so that a
    // button or a tool made from it can still be seen and touched.
    static constexpr float kPlaceholderSize = 64;
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rectInPoints);
    static Sprite* create();

    void setTexture(const std::string& file);
    // Shows a rectangle (points, top-left origin: the pixels of the design-size picture) of a
    // picture.
    void setSpriteFrame(const std::string& file, const Rect& rectInPoints);
    const std::string& getFile() const { return file_; }
    Rect getTextureRect() const { return rect_; }  // in the picture's own pixels

    void setFlippedX(bool f) { flippedX_ = f; }
    bool isFlippedX() const override { return flippedX_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B getColor() const { return color_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }
    BlendFunc getBlendFunc() const { return blend_; }

    const char* typeName() const override { return "Sprite"; }
    std::string pictureName() const override { return file_; }
    void draw(const DrawContext& ctx) override;

    Sprite();
    ~Sprite() override;

  private:
    std::string file_;
    std::shared_ptr<const Image> image_;
    Rect rect_;
    bool flippedX_ = false;
    Color3B color_;
    BlendFunc blend_ = BlendFunc::Normal;
};

}  // namespace eng
