// Composed previews for the contact sheet: pictures placed as the screens place them.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace gen {

// A picture node: centred on (x, y) of its parent unless the anchor says otherwise; children are
// in the picture's own space (origin bottom left, y up); z < 0 draws behind the parent.
struct Sprite {
    std::string name;  // empty: a plain layer
    double x = 0, y = 0;
    int z = 0;
    double scaleX = 1, scaleY = 1, rotation = 0, anchorX = 0.5, anchorY = 0.5, opacity = 1;
    bool flipX = false, visible = true;
    std::vector<Sprite> children;

    Sprite& add(Sprite s) {
        children.push_back(std::move(s));
        return children.back();
    }
};

inline Sprite at(std::string name, double x, double y, int z = 0) {
    Sprite s;
    s.name = std::move(name);
    s.x = x;
    s.y = y;
    s.z = z;
    return s;
}

struct PreviewSkeleton {
    std::string json, animation;  // animation "" for the setup pose
    double time = 0, x = 0, y = 0, scale = 1;
};

struct Preview {
    std::string title;
    Sprite root;  // a layer covering the 768 x 1024 design area
    std::vector<PreviewSkeleton> skeletons;
};

// size(name) gives a picture's pixel size (0, 0 when missing); lists use it to lay out columns.
using SizeOf = std::function<std::pair<int, int>(const std::string&)>;
std::vector<Preview> buildPreviews(const SizeOf& size);

}  // namespace gen
