/*
 * Turns ad events into lines of text for messageSink and answers some of them with calls to the ad
 * plug-in. Each handler tests messageSink before formatting, because sink() calls it
 * unconditionally and an empty std::function throws. The plug-in calls stand outside that test and
 * run without a sink, whereas reward then does nothing.
 */
#include "bridge/IMListener.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

#include "state/GameState.h"
#include "state/Value.h"

std::function<void(const std::string&)> messageSink;

namespace {

void sink(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

void sink(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    // The measuring pass uses up the list it reads, so it gets a copy and args stays fresh for the
    // second pass. The length leaves out the terminator: "adViewDidReceiveAd name=home" measures
    // 28 and needs 29 bytes.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    messageSink(line);
}

}  // namespace

void IMListener::adViewDidReceiveAd(const std::string& name) {
    if (messageSink) sink("%s name=%s", "adViewDidReceiveAd", name.c_str());
    if (name == ads::kHome) plugin::Ads::show(ads::kHome);
}

void IMListener::adViewDidFailToReceiveAdWithError(const std::string& name,
                                                   const std::string& message) {
    if (messageSink)
        sink("%s name=%s, msg=%s", "adViewDidFailToReceiveAdWithError", name.c_str(),
             message.c_str());
}

void IMListener::adViewWillPresentScreen(const std::string& name) {
    if (messageSink) sink("%s name=%s", "adViewWillPresentScreen", name.c_str());
}

void IMListener::adViewDidDismissScreen(const std::string& name) {
    if (messageSink) sink("%s name=%s", "adViewDidDismissScreen", name.c_str());
}

void IMListener::adViewWillDismissScreen(const std::string& name) {
    if (messageSink) sink("%s name=%s", "adViewWillDismissScreen", name.c_str());
    if (name == ads::kGameOver)
        plugin::Ads::cache(ads::kGameOver);
    else if (name == ads::kRewarded)
        plugin::Ads::cache(ads::kRewarded);
}

void IMListener::adViewWillLeaveApplication(const std::string& name) {
    if (messageSink) sink("%s name=%s", "adViewWillLeaveApplication", name.c_str());
}

void IMListener::reward(const std::string& name, const std::string& currency, double amount) {
    if (!messageSink) return;
    // Truncated toward zero; a sum beyond the int range saturates, and one that is not a number
    // (a NaN amount) leaves the total as it was.
    totalCoins = app::truncateToInt(static_cast<double>(totalCoins) + amount, totalCoins);
    // Sent after the update, so total includes this reward: 10 coins and an amount of 2.7 give
    // total=12, and the 0.7 is not carried over.
    sink("%s name=%s currency=%s amount=%lf total=%d", "reward", name.c_str(), currency.c_str(),
         amount, totalCoins);
}
