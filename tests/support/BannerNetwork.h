// An ad network whose "home" banner, 100 points high, is always available: the banner scale of
// the activities (set heightY too, or there is nothing to divide by).
#pragma once

#include <string>

#include "plugins/Ads.h"

namespace test {

struct BannerNetwork : plugin::AdNetwork {
    void init() override {}
    void cache(const std::string&) override {}
    void show(const std::string&) override {}
    bool isAvailable(const std::string& placement) override { return placement == "home"; }
    int bannerHeight() override { return 100; }
    int bannerHeightInPixels() override { return 100; }
    std::string version() override { return "test"; }
    void setListener(plugin::AdListener*) override {}
};

}  // namespace test
