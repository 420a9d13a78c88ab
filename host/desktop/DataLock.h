// One game per data folder: an exclusive lock on "<dir>/frostella.lock", held for the life of the
// process. The kernel releases it when the process ends, however it ends, so a game that was
// killed never keeps the next one from saving.
#pragma once

#include <string>

namespace host {

enum class DataLock {
    Owned,        // this game owns the folder
    Taken,        // another running game owns it
    Unavailable,  // no lock file can be made (a read-only folder): nothing can be saved anyway
};

// Takes the lock without waiting; *error says why when Unavailable.
DataLock lockDataDir(const std::string& dir, std::string* error);

}  // namespace host
