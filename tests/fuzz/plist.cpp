// Any bytes as a particle description: parsed or refused, and a pool within its cap.
#include "engine/particles/ParticleConfig.h"
#include "engine/particles/PlistParser.h"
#include "tests/fuzz/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto dict = eng::parsePlist(reinterpret_cast<const char*>(data), size, &error);
    fuzz::check(dict.has_value() == error.empty(), "a dictionary or a reason");
    if (!dict) return 0;
    eng::ParticleConfig c = eng::ParticleConfig::fromPlist(*dict, "fuzz.plist");
    fuzz::check(c.maxParticles >= 0 && c.maxParticles <= eng::ParticleConfig::kMaxParticles,
                "the pool is capped");
    fuzz::check(c.emissionRate >= 0 && c.life >= 0, "rates and lives are not negative");
    return 0;
}
