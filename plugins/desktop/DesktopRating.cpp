/*
 * Puts a rating dialog behind the grown-up gate: show() only asks the gate, and the gate's pass
 * callback opens the dialog. Drawing and tap handling read the same static rectangles, so a button
 * and its touch area move together.
 */
#include "plugins/desktop/DesktopRating.h"

#include "engine/base/Journal.h"
#include "engine/base/Log.h"
#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace plugin {

void DesktopRatingPrompt::show(bool force) {
    // While the dialog is up a further request is dropped; one made while only the gate is up asks
    // anew.
    if (!force || isShowing()) return;
    gate_.ask([this] { open(); });
}

eng::Rect DesktopRatingPrompt::card() { return {54, 272, 660, 480}; }
eng::Rect DesktopRatingPrompt::rateButton() { return {114, 496, 540, 110}; }
eng::Rect DesktopRatingPrompt::notNowButton() { return {114, 630, 540, 96}; }

void DesktopRatingPrompt::draw(eng::Painter& c) {
    const eng::Rect k = card();
    drawBackdrop(c, k);
    const eng::Color4F ink{0.12f, 0.14f, 0.30f, 1};
    eng::text::drawCentred(c, "ENJOYING FROSTELLA?", {k.minX(), k.minY() + 40, k.size.width, 60}, 5,
                           ink);
    eng::text::drawCentred(c, "A RATING IN THE STORE", {k.minX(), k.minY() + 110, k.size.width, 36},
                           4, ink);
    eng::text::drawCentred(c, "HELPS US MAKE IT BETTER.",
                           {k.minX(), k.minY() + 150, k.size.width, 36}, 4, ink);
    drawButton(c, rateButton(), "RATE FROSTELLA", 5, {0.16f, 0.55f, 0.32f, 1});
    drawButton(c, notNowButton(), "NOT NOW", 5, {0.50f, 0.52f, 0.58f, 1});
}

// A tap on the card but off both buttons does nothing, for example in the gap between y 606 and
// 630.
void DesktopRatingPrompt::onTap(eng::Vec2 p) {
    if (rateButton().containsPoint(p)) {
        eng::Journal::get().write("rating", {{"op", "rate"}});
        eng::debugTagged("rating", "desktop: no store page to open; thank you");
        close();
    } else if (notNowButton().containsPoint(p) || !card().containsPoint(p)) {
        eng::Journal::get().write("rating", {{"op", "notNow"}});
        close();
    }
}

}  // namespace plugin
