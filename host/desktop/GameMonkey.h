// The monkey on the game: eng::Monkey with the game's screens, its shared-state invariants and
// the desktop ad network's close control as a target.
#pragma once

#include <cstdint>
#include <iosfwd>

namespace host {

// Plays `events` events from `seed` on the launched game, no frame allowed more than frameMs of
// wall time; prints the monkey's report to out.
// 0 when nothing broke, 1 at the first broken invariant.
int runMonkey(long events, uint64_t seed, double frameMs, std::ostream& out);

}  // namespace host
