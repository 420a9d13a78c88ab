/*
 * Keeps the activities in one fixed array for the whole program; until setActivities() runs the
 * list is empty.
 */
#include "screens/Activities.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace frame {

namespace {
std::array<ActivityEntry, kMaxActivities> g_entries;
int g_count = 0;
}  // namespace

void setActivities(std::span<const ActivityEntry> entries) {
    assert(entries.size() <= g_entries.size());
    // The assert stops an oversized list in debug builds; without asserts the surplus is cut here.
    g_count = static_cast<int>(std::min(entries.size(), g_entries.size()));
    std::copy_n(entries.begin(), g_count, g_entries.begin());
}

std::span<const ActivityEntry> activities() { return {g_entries.data(), size_t(g_count)}; }

const ActivityEntry* activity(int number) {
    return number >= 1 && number <= g_count ? &g_entries[number - 1] : nullptr;
}

}  // namespace frame
