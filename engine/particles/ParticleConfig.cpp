/*
 * Turns a particle description file into a ParticleConfig. load() finds and reads the file, has it
 * parsed into a dictionary and gives that to fromPlist(), which starts from the struct's defaults
 * and overrides them key by key. Failing to read or parse yields no config at all, while an
 * unsupported blend factor or an excessive particle count is logged and replaced, so the rest of
 * the description still counts.
 */
#include "engine/particles/ParticleConfig.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/particles/PlistParser.h"

namespace eng {

namespace {

// GL blend enums -> our factors; false for one we cannot draw.
bool factorFromGl(double gl, BlendFunc::Factor* out) {
    // The range test comes before the casts because converting a double that does not fit an int
    // is undefined. Written as a negated "inside" test it also refuses NaN, and the comparison
    // after it refuses fractions such as 1.5.
    if (!(gl >= 0 && gl <= 0xffff) || gl != static_cast<int>(gl)) return false;
    switch (static_cast<int>(gl)) {
        case 0:
            *out = BlendFunc::Zero;
            return true;
        case 1:
            *out = BlendFunc::One;
            return true;
        case 0x302:
            *out = BlendFunc::SrcAlpha;
            return true;
        case 0x303:
            *out = BlendFunc::OneMinusSrcAlpha;
            return true;
        case 0x304:
            *out = BlendFunc::DstAlpha;
            return true;
        case 0x305:
            *out = BlendFunc::OneMinusDstAlpha;
            return true;
        default:
            return false;
    }
}

}  // namespace

ParticleConfig ParticleConfig::fromPlist(const PlistDict& d, const std::string& file) {
    ParticleConfig c;
    auto num = [&d](const char* key, float fallback) {
        return static_cast<float>(d.number(key, fallback));
    };
    // Builds the four channel keys from a prefix, "startColor" giving "startColorRed" and so on.
    // Each channel falls back on its own, so a file may set only some of them.
    auto colour = [&](const char* prefix, Color4F fallback) {
        std::string p = prefix;
        return Color4F{num((p + "Red").c_str(), fallback.r), num((p + "Green").c_str(), fallback.g),
                       num((p + "Blue").c_str(), fallback.b),
                       num((p + "Alpha").c_str(), fallback.a)};
    };

    // Capped so a broken file cannot ask for a pool of any size.
    double asked = d.number("maxParticles", c.maxParticles);
    // Clamped as a double before the cast, so a huge value cannot overflow the int. 12000 becomes
    // 10000 and is logged, a negative count becomes 0 silently, and 33.7 is cut to 33.
    c.maxParticles = static_cast<int>(std::clamp(asked, 0.0, double(kMaxParticles)));
    if (asked > kMaxParticles)
        log("particles: %s: maxParticles %g capped at %d", file.c_str(), asked, kMaxParticles);
    c.duration = num("duration", c.duration);
    c.life = std::max(0.0f, num("particleLifespan", c.life));
    c.lifeVar = num("particleLifespanVariance", c.lifeVar);
    // The rate that just keeps the pool full: 50 particles living 2 s need 25 a second. A life of
    // 0 would divide by zero, so the count itself serves as the rate. Both fields must have been
    // read by now.
    float fallbackRate = c.life > 0 ? float(c.maxParticles) / c.life : float(c.maxParticles);
    c.emissionRate = std::max(0.0f, num("emissionRate", fallbackRate));
    c.angle = num("angle", c.angle);
    c.angleVar = num("angleVariance", c.angleVar);
    c.sourceVar = {num("sourcePositionVariancex", 0), num("sourcePositionVariancey", 0)};

    c.startSize = num("startParticleSize", c.startSize);
    c.startSizeVar = num("startParticleSizeVariance", c.startSizeVar);
    c.finishSize = num("finishParticleSize", c.finishSize);
    c.finishSizeVar = num("finishParticleSizeVariance", c.finishSizeVar);
    c.startColor = colour("startColor", c.startColor);
    c.startColorVar = colour("startColorVariance", c.startColorVar);
    c.finishColor = colour("finishColor", c.finishColor);
    c.finishColorVar = colour("finishColorVariance", c.finishColorVar);
    c.rotationStart = num("rotationStart", c.rotationStart);
    c.rotationStartVar = num("rotationStartVariance", c.rotationStartVar);
    c.rotationEnd = num("rotationEnd", c.rotationEnd);
    c.rotationEndVar = num("rotationEndVariance", c.rotationEndVar);

    // Only exactly 1 selects Radius; a missing key or another number means Gravity.
    c.mode = d.number("emitterType", 0) == 1 ? Mode::Radius : Mode::Gravity;
    c.gravity = {num("gravityx", 0), num("gravityy", 0)};
    c.speed = num("speed", c.speed);
    c.speedVar = num("speedVariance", c.speedVar);
    c.radialAccel = num("radialAcceleration", c.radialAccel);
    c.radialAccelVar = num("radialAccelVariance", c.radialAccelVar);
    c.tangentialAccel = num("tangentialAcceleration", c.tangentialAccel);
    c.tangentialAccelVar = num("tangentialAccelVariance", c.tangentialAccelVar);
    c.maxRadius = num("maxRadius", c.maxRadius);
    c.maxRadiusVar = num("maxRadiusVariance", c.maxRadiusVar);
    c.minRadius = num("minRadius", c.minRadius);
    c.minRadiusVar = num("minRadiusVariance", c.minRadiusVar);
    c.rotatePerSecond = num("rotatePerSecond", c.rotatePerSecond);
    c.rotatePerSecondVar = num("rotatePerSecondVariance", c.rotatePerSecondVar);

    struct Side {
        const char* key;
        BlendFunc::Factor* factor;
    } sides[] = {{"blendFuncSource", &c.blend.src}, {"blendFuncDestination", &c.blend.dst}};
    // An absent key is passed over without a log line. factorFromGl() writes through the pointer
    // only on success, so a refused factor leaves the default in c.blend.
    for (const Side& s : sides) {
        if (!d.has(s.key)) continue;
        double gl = d.number(s.key, -1);
        if (!factorFromGl(gl, s.factor))
            log("particles: %s: blend factor %g not supported, kept the default", file.c_str(), gl);
    }
    c.texture = d.string("textureFileName");
    return c;
}

std::optional<ParticleConfig> ParticleConfig::load(const std::string& file) {
    // Screens make the same burst again and again: a file that cannot be loaded is logged the
    // first time only (by its path, so another content directory is logged anew).
    static std::set<std::string> reported;
    const std::string path = FileUtils::get().contentPath(file);
    auto failed = [&](const std::string& why) {
        // insert() reports true only for a path not yet in the set, which limits the log to one
        // line per path; the caller gets nullopt each time.
        if (reported.insert(path).second)
            log("particles: cannot load %s: %s", file.c_str(), why.c_str());
        return std::nullopt;
    };
    std::string error;
    auto bytes = FileUtils::readFile(path, &error);
    if (!bytes) return failed(error);
    auto dict = parsePlist(reinterpret_cast<const char*>(bytes->data()), bytes->size(), &error);
    if (!dict) return failed(error);
    return fromPlist(*dict, file);
}

}  // namespace eng
