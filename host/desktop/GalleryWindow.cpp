/*
 * Opens an SDL window at the game's design size, puts the gallery overlay on the Director and
 * blocks in the window's loop until it ends. No application object is created and no scene is run
 * here.
 */
#include "GalleryWindow.h"

#include <iostream>

#include "app/GameApplication.h"
#include "bridge/desktop/Gallery.h"
#include "engine/core/Director.h"
#include "engine/core/View.h"
#include "engine/platform/sdl/SdlWindow.h"

namespace host {

int runGallery(const std::string& looksDir, const std::string& iconFile) {
    const eng::Size design = GameApplication::kDesignSize;
    const std::string title = std::string(GameApplication::kTitle) + ": saved looks";
    eng::SdlWindow window({}, design, title);
    window.setIdentity(FROSTELLA_APP_ID, iconFile);
    std::string error;
    if (!window.open(error)) {
        std::cerr << "frostella: the gallery needs a display (" << error << ")\n";
        return 1;
    }
    eng::Director& d = eng::Director::get();
    d.setPlatform(&window);
    d.setView(eng::View::create(title));  // the view's name is the window's title
    d.getView()->setDesignResolutionSize(design.width, design.height,
                                         eng::ResolutionPolicy::ExactFit);
    bridge::Gallery gallery(looksDir);
    // The callback holds a reference to the window, which is declared before the gallery and so
    // outlives it.
    gallery.onClose = [&window] { window.close(); };
    d.addOverlay(&gallery);
    window.runLoop();
    // The Director was handed the addresses of two locals, so both are withdrawn before the return
    // destroys them.
    d.removeOverlay(&gallery);
    d.setPlatform(nullptr);
    return 0;
}

}  // namespace host
