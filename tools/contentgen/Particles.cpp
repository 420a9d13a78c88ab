// Particle descriptions: XML property lists with the usual emitter keys. Every key is written,
// with its variance, so a loader never has to guess a default. Colours are 0..1, sizes in points,
// angles in degrees counter-clockwise from +x, times in seconds.
#include <cstdio>

#include "tools/contentgen/Generator.h"

namespace gen {

namespace {

// The default is opaque white. A variance therefore has to be set to zeros explicitly, as Emitter
// does, or every channel would vary by a full 1.
struct Rgba {
    double r = 1, g = 1, b = 1, a = 1;
};

// One particle effect before it is written out. The defaults stand for whatever an entry in
// emitters() leaves unset, so changing one here changes the output of all the entries that rely on
// it.
struct Emitter {
    std::string file, texture;
    int maxParticles = 50;
    double duration = -1;     // -1: emits until stopped
    // Zero or less makes plist derive the rate from maxParticles and life.
    double emissionRate = 0;  // particles a second
    double life = 1, lifeVar = 0;
    double angle = 90, angleVar = 0;
    double speed = 100, speedVar = 0;
    double gravityX = 0, gravityY = 0;
    double radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    double startSize = 32, startSizeVar = 0, finishSize = 32, finishSizeVar = 0;
    // The default finish is white with alpha 0, so particles fade out unless an entry says
    // otherwise.
    Rgba start, startVar{0, 0, 0, 0}, finish{1, 1, 1, 0}, finishVar{0, 0, 0, 0};
    double rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
    // Gravity mode moves particles by speed, gravity and the accelerations; radius mode moves them
    // by the radius and rotation values. Both sets are written whichever is chosen.
    int emitterType = 0;  // 0 gravity, 1 radius
    double maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0,
           rotatePerSecondVar = 0;
    double sourceVarX = 0, sourceVarY = 0;
    int blendSrc = 770, blendDst = 1;  // SRC_ALPHA, ONE: additive light
};

// Returns the whole document as text. The texture name goes in unescaped, so it must not contain
// characters such as & or <.
std::string plist(const Emitter& e) {
    std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n";
    auto real = [&](const char* key, double v) {
        char buf[160];
        // %g writes whole numbers without a decimal part (200) and fractions in short form (0.55).
        // It uses the decimal sign of the C locale, so the program must run with one that has a
        // point.
        std::snprintf(buf, sizeof buf, "    <key>%s</key>\n    <real>%g</real>\n", key, v);
        s += buf;
    };
    auto integer = [&](const char* key, int v) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "    <key>%s</key>\n    <integer>%d</integer>\n", key, v);
        s += buf;
    };
    // Splits a colour into four keys, so "startColor" becomes startColorRed, startColorGreen,
    // startColorBlue and startColorAlpha.
    auto colour = [&](const char* prefix, const Rgba& c) {
        const std::string p = prefix;
        real((p + "Red").c_str(), c.r);
        real((p + "Green").c_str(), c.g);
        real((p + "Blue").c_str(), c.b);
        real((p + "Alpha").c_str(), c.a);
    };
    integer("maxParticles", e.maxParticles);
    real("duration", e.duration);
    // The fallback keeps the emitter just full: 50 particles living 1 second need 50 a second. It
    // divides by life, which must not be zero in that case.
    real("emissionRate", e.emissionRate > 0 ? e.emissionRate : e.maxParticles / e.life);
    real("particleLifespan", e.life);
    real("particleLifespanVariance", e.lifeVar);
    real("angle", e.angle);
    real("angleVariance", e.angleVar);
    real("speed", e.speed);
    real("speedVariance", e.speedVar);
    real("gravityx", e.gravityX);
    real("gravityy", e.gravityY);
    real("radialAcceleration", e.radialAccel);
    real("radialAccelVariance", e.radialAccelVar);
    real("tangentialAcceleration", e.tangentialAccel);
    real("tangentialAccelVariance", e.tangentialAccelVar);
    real("startParticleSize", e.startSize);
    real("startParticleSizeVariance", e.startSizeVar);
    real("finishParticleSize", e.finishSize);
    real("finishParticleSizeVariance", e.finishSizeVar);
    colour("startColor", e.start);
    colour("startColorVariance", e.startVar);
    colour("finishColor", e.finish);
    colour("finishColorVariance", e.finishVar);
    real("rotationStart", e.rotStart);
    real("rotationStartVariance", e.rotStartVar);
    real("rotationEnd", e.rotEnd);
    real("rotationEndVariance", e.rotEndVar);
    integer("emitterType", e.emitterType);
    real("maxRadius", e.maxRadius);
    real("maxRadiusVariance", e.maxRadiusVar);
    real("minRadius", e.minRadius);
    real("rotatePerSecond", e.rotatePerSecond);
    real("rotatePerSecondVariance", e.rotatePerSecondVar);
    real("sourcePositionVariancex", e.sourceVarX);
    real("sourcePositionVariancey", e.sourceVarY);
    integer("blendFuncSource", e.blendSrc);
    integer("blendFuncDestination", e.blendDst);
    s += "    <key>textureFileName</key>\n    <string>" + e.texture + "</string>\n";
    s += "</dict>\n</plist>\n";
    return s;
}

// Each entry is built in its own block from a fresh Emitter, so no value carries over from one
// effect to the next.
std::vector<Emitter> emitters() {
    std::vector<Emitter> v;
    {  // the hub's tile press: gold and white stars thrown out and falling
        Emitter e;
        e.file = "star.plist";
        e.texture = "Particle_Star.png";
        e.maxParticles = 60;
        // 0.3 seconds at 200 a second makes 60 stars, exactly maxParticles. Change the three
        // together, or the burst is cut short or never fills up.
        e.duration = 0.3;
        e.emissionRate = 200;
        e.life = 1.0;
        e.lifeVar = 0.3;
        e.angle = 90;
        // 90 plus or minus 180 covers the full circle, so the stars leave in all directions.
        e.angleVar = 180;
        e.speed = 260;
        e.speedVar = 80;
        // A star thrown straight up at 260 stops rising after about 0.87 seconds, so most of its
        // one-second life is spent slowing down before it falls.
        e.gravityY = -300;
        e.startSize = 40;
        e.startSizeVar = 12;
        e.finishSize = 10;
        e.finishSizeVar = 4;
        e.start = {1.0, 0.88, 0.45, 1};
        // Red stays at 1 while blue ranges from 0.15 to 0.75, which spreads the stars from deep
        // gold to pale yellow.
        e.startVar = {0, 0.1, 0.3, 0};
        e.finish = {1.0, 1.0, 1.0, 0};
        e.rotStart = 0;
        e.rotStartVar = 180;
        // From 0 to 360 a star makes one full turn on average, and the variances make some spin
        // slower or faster.
        e.rotEnd = 360;
        e.rotEndVar = 180;
        e.sourceVarX = 60;
        e.sourceVarY = 60;
        v.push_back(e);
    }
    {  // a finished step: pink, lilac and white twinkles that swirl out and fade
        Emitter e;
        e.file = "MV_ToolCompleteParticle.plist";
        e.texture = "Particle_Sparkle.png";
        e.maxParticles = 80;
        // Again rate times duration matches the limit: 0.4 * 200 = 80.
        e.duration = 0.4;
        e.emissionRate = 200;
        e.life = 1.2;
        e.lifeVar = 0.4;
        e.angle = 90;
        e.angleVar = 180;
        e.speed = 200;
        e.speedVar = 90;
        e.gravityY = -120;
        // The negative radial value pulls the twinkles back towards the source while the
        // tangential one pushes them sideways, and together they bend the paths into a swirl.
        e.radialAccel = -80;
        e.radialAccelVar = 20;
        e.tangentialAccel = 60;
        e.tangentialAccelVar = 40;
        e.startSize = 48;
        e.startSizeVar = 16;
        e.finishSize = 8;
        e.finishSizeVar = 4;
        e.start = {1.0, 0.75, 0.92, 1};
        // Green varies between 0.5 and 1, so the twinkles start anywhere from strong pink to
        // nearly white.
        e.startVar = {0, 0.25, 0.08, 0};
        e.finish = {0.8, 0.7, 1.0, 0};
        e.rotStartVar = 90;
        e.rotEnd = 180;
        e.rotEndVar = 90;
        e.sourceVarX = 40;
        e.sourceVarY = 40;
        v.push_back(e);
    }
    {  // the shower's spray: light blue drops falling fast from the head
        Emitter e;
        e.file = "Shower_Particle.plist";
        e.texture = "Particle_Drop.png";
        e.maxParticles = 160;
        e.duration = -1;
        // With a life of 0.55 seconds about 66 drops are alive at once, well under the limit of
        // 160, so the spray has no gaps.
        e.emissionRate = 120;
        e.life = 0.55;
        e.lifeVar = 0.1;
        e.angle = 270;
        e.angleVar = 12;
        e.speed = 330;
        e.speedVar = 60;
        // Over an average life gravity adds 275 to the starting speed of 330, so the drops are
        // much faster at the end.
        e.gravityY = -500;
        e.startSize = 14;
        e.startSizeVar = 5;
        e.finishSize = 10;
        e.finishSizeVar = 3;
        e.start = {0.75, 0.9, 1.0, 0.9};
        e.startVar = {0.05, 0.05, 0, 0.1};
        // The alpha ends at 0.3 instead of 0, so drops are still visible when they vanish.
        e.finish = {0.8, 0.95, 1.0, 0.3};
        e.sourceVarX = 12;
        e.sourceVarY = 6;
        e.blendDst = 771;  // ONE_MINUS_SRC_ALPHA: drops, not light
        v.push_back(e);
    }
    {  // a pimple popping: a small white-pink puff
        Emitter e;
        e.file = "New_pimple.plist";
        e.texture = "Particle_Soft.png";
        e.maxParticles = 30;
        // A short puff: 0.15 seconds at 200 a second gives the 30 particles allowed.
        e.duration = 0.15;
        e.emissionRate = 200;
        e.life = 0.5;
        e.lifeVar = 0.15;
        e.angle = 90;
        e.angleVar = 180;
        e.speed = 150;
        e.speedVar = 50;
        e.gravityY = -200;
        e.startSize = 22;
        e.startSizeVar = 8;
        e.finishSize = 4;
        e.finishSizeVar = 2;
        e.start = {1.0, 0.85, 0.9, 1};
        e.startVar = {0, 0.1, 0.1, 0};
        e.finish = {1.0, 0.7, 0.8, 0};
        e.sourceVarX = 4;
        e.sourceVarY = 4;
        v.push_back(e);
    }
    {  // the steamer: slow white puffs that rise and grow
        Emitter e;
        e.file = "steamParticle.plist";
        e.texture = "Particle_Soft.png";
        e.maxParticles = 60;
        e.duration = -1;
        // 25 a second living 2.2 seconds keeps about 55 puffs alive, close to the limit of 60. A
        // longer life needs a higher limit.
        e.emissionRate = 25;
        e.life = 2.2;
        e.lifeVar = 0.5;
        e.angle = 90;
        e.angleVar = 15;
        e.speed = 60;
        e.speedVar = 20;
        // Gravity points up here, so a puff speeds up from 60 to about 104 while it rises.
        e.gravityY = 20;
        e.tangentialAccel = 0;
        e.tangentialAccelVar = 10;
        e.startSize = 40;
        e.startSizeVar = 10;
        // Each puff grows to three times its size while its alpha falls from 0.45 to 0, so it
        // thins out as it spreads.
        e.finishSize = 120;
        e.finishSizeVar = 20;
        e.start = {1, 1, 1, 0.45};
        e.startVar = {0, 0, 0, 0.1};
        e.finish = {1, 1, 1, 0};
        e.sourceVarX = 10;
        e.sourceVarY = 4;
        // Ordinary blending, since overlapping puffs added together would build up to a bright
        // glow.
        e.blendDst = 771;
        v.push_back(e);
    }
    {  // the powder sponge: a warm glow circling round it (radius mode)
        Emitter e;
        e.file = "Z_doorGlow.plist";
        e.texture = "Particle_Soft.png";
        e.maxParticles = 30;
        e.duration = -1;
        e.emissionRate = 20;
        e.life = 1.5;
        e.lifeVar = 0.4;
        e.angle = 90;
        e.angleVar = 180;
        // Set to zero because the default is 100; in radius mode the movement comes from the
        // values further down.
        e.speed = 0;
        e.startSize = 70;
        e.startSizeVar = 20;
        e.finishSize = 30;
        e.finishSizeVar = 10;
        e.start = {1.0, 0.85, 0.75, 0.5};
        e.startVar = {0, 0.1, 0.15, 0.1};
        e.finish = {1.0, 0.75, 0.9, 0};
        e.emitterType = 1;
        // A particle starts about 40 from the centre and spirals in to 5. At 120 degrees a second
        // it covers half a turn in its 1.5 seconds.
        e.maxRadius = 40;
        e.maxRadiusVar = 10;
        e.minRadius = 5;
        e.rotatePerSecond = 120;
        e.rotatePerSecondVar = 30;
        v.push_back(e);
    }
    return v;
}

}  // namespace

// outDir must already exist, as fopen creates no directories. After a failure the loop goes on, so
// every file that cannot be written is reported, and the result is false if there was at least
// one.
bool writeParticles(const std::string& outDir) {
    bool ok = true;
    for (const Emitter& e : emitters()) {
        const std::string path = outDir + "/" + e.file;
        // Binary mode keeps the line ends as plain \n on every platform, so the output is the same
        // everywhere.
        FILE* f = std::fopen(path.c_str(), "wb");
        const std::string text = plist(e);
        if (!f || std::fwrite(text.data(), 1, text.size(), f) != text.size()) {
            std::fprintf(stderr, "contentgen: cannot write %s\n", path.c_str());
            ok = false;
        }
        // Closing is kept apart from the error branch because a short write ends up there with the
        // file still open.
        if (f) std::fclose(f);
    }
    return ok;
}

}  // namespace gen
