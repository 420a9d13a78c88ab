// The web's stand-in for the host activity: a share saves the look as the desktop does (its
// time-stamped name, its saved or not-saved sign), in the page's in-memory pictures folder, and
// hands the picture to the browser: the system share sheet where the browser offers one for
// files, else a download. The page logs "frostella: shared NAME" or "frostella: share failed:
// WHY".
#pragma once

#include <string>

#include "bridge/HostCalls.h"
#include "bridge/desktop/DesktopHost.h"

namespace host {

class WebHost : public bridge::HostCalls {
  public:
    explicit WebHost(std::string picturesDir);
    bridge::HostCallResult callStatic(const std::string& classPath, const std::string& method,
                                      const std::string& signature,
                                      const std::string& text) override;

  private:
    bridge::DesktopHost desktop_;
};

// Saves the browser's storage (IndexedDB) when the store's file has changed since the last call:
// after every store flush. Called after every frame.
void syncStorageAfterFlush();

}  // namespace host
