// Worker threads: how many the process may use, and a budget every worker is taken from.
//
// On the desktop the budget is unlimited. A browser page has a fixed pool of workers (none
// without threads), and a thread asked for beyond the pool only starts once the main thread
// returns to the browser: a main thread that then waits for it waits forever. So whoever starts
// a worker first takes a slot (WorkerSlots::take), and without one does the work itself.
#pragma once

namespace eng {

// The CPUs this process may run on (taskset and container limits included; the browser's
// navigator.hardwareConcurrency on the web), at least 1.
int usableCpus();

class WorkerSlots {
  public:
    static constexpr int kUnlimited = -1;
    // Slots in all (kUnlimited by default); taken slots stay taken.
    static void setLimit(int slots);
    static int limit();
    // False when every slot is taken; else the caller owns one until give().
    static bool take();
    static void give();
    static int taken();
};

}  // namespace eng
