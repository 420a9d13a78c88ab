/*
 * Registers the panel as a director overlay while it is up and turns raw touches into onTap()
 * calls. owns_ follows one touch from beginning to end; open() and close() both clear it.
 */
#include "plugins/desktop/ModalPanel.h"

#include "engine/render/BitmapText.h"
#include "engine/render/Painter.h"

namespace plugin {

ModalPanel::~ModalPanel() { eng::Director::get().removeOverlay(this); }

void ModalPanel::open() {
    showing_ = true;
    owns_ = false;
    eng::Director::get().addOverlay(this);  // once: the director keeps an overlay only once
}

void ModalPanel::close() {
    showing_ = false;
    owns_ = false;
    eng::Director::get().removeOverlay(this);
}

bool ModalPanel::handleTouch(eng::Event::Type type, eng::Vec2 gl) {
    // Ownership is dropped before onTap() runs, because onTap() may close or reopen the panel; the
    // touch still counts as taken afterwards. A touch that finishes with anything but Ended gives
    // no tap.
    if (type == eng::Event::Type::Began)
        owns_ = true;
    else if (!owns_)
        return false;
    else if (type != eng::Event::Type::Moved)
        owns_ = false;
    // GL y runs up and the panel's y runs down: at a window height of 1024, GL y 474 becomes 550.
    if (type == eng::Event::Type::Ended)
        onTap({gl.x, eng::Director::get().getWinSize().height - gl.y});
    return true;
}

bool ModalPanel::handleKey(eng::KeyCode key) {
    if (key != eng::KeyCode::Escape || !showing_) return false;
    close();
    return true;
}

void ModalPanel::drawBackdrop(eng::Painter& c, const eng::Rect& card) {
    const eng::Size d = eng::Director::get().getWinSize();
    c.fillRect({0, 0, d.width, d.height}, {0.02f, 0.04f, 0.12f, 0.72f});
    c.fillRect(card, {0.98f, 0.97f, 0.93f, 1});
    c.fillRect({card.minX(), card.minY(), card.size.width, 8}, {0.20f, 0.42f, 0.80f, 1});
}

void ModalPanel::drawButton(eng::Painter& c, const eng::Rect& r, std::string_view label,
                            float scale, eng::Color4F fill) {
    c.fillRect({r.minX(), r.minY() + 6, r.size.width, r.size.height}, {0, 0, 0, 0.25f});
    c.fillRect(r, fill);
    eng::text::drawCentred(c, label, r, scale, {1, 1, 1, 1});
}

}  // namespace plugin
