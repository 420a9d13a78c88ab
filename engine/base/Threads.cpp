/*
 * Counts the CPUs open to the process and keeps a lock-free count of worker slots against an
 * adjustable limit.
 */
#include "engine/base/Threads.h"

#include <algorithm>
#include <atomic>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

namespace eng {
namespace {
std::atomic<int> limit_{WorkerSlots::kUnlimited};
std::atomic<int> taken_{0};
}  // namespace

int usableCpus() {
#if defined(__linux__)
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
#endif
    // hardware_concurrency() may return 0 when the count is unknown.
    return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void WorkerSlots::setLimit(int slots) { limit_ = slots < 0 ? kUnlimited : slots; }
int WorkerSlots::limit() { return limit_; }
int WorkerSlots::taken() { return taken_; }

bool WorkerSlots::take() {
    int n = taken_.load();
    do {
        const int l = limit_.load();
        if (l != kUnlimited && n >= l) return false;
    } while (!taken_.compare_exchange_weak(n, n + 1));
    return true;
}

void WorkerSlots::give() { taken_.fetch_sub(1); }

}  // namespace eng
