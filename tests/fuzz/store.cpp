// Any bytes as a store file: keys or a reason; and keys written and read back are the same keys.
#include "engine/store/KeyValueStore.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto keys = eng::KeyValueStore::decode(data, size, &error);
    fuzz::check(keys.has_value() == error.empty(), "keys or a reason");
    if (!keys) return 0;
    fuzz::check(keys->is_object(), "the keys are an object");
    std::string file = eng::KeyValueStore::encode(*keys);
    auto again = eng::KeyValueStore::decode(reinterpret_cast<const uint8_t*>(file.data()),
                                            file.size(), &error);
    fuzz::check(again && *again == *keys, "a flushed store reads back the same");
    return 0;
}
