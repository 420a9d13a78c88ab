// What a particle emitter emits: the fields of the common particle description (.plist) format.
//
// Units: times in seconds, angles in degrees counter-clockwise from +x (y up), rotations of the
// particle picture in degrees clockwise (as node rotation), distances and sizes in the
// emitter's points (before the node's scale), speeds in points a second, accelerations in points
// a second squared, colours straight 0..1. Every "...Var" is the half-width of a uniform spread
// around its value. A key missing from a file keeps the default written here.
#pragma once

#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/render/Canvas.h"

namespace eng {

class PlistDict;

struct ParticleConfig {
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticles = 10000;

    int maxParticles = 50;
    float duration = -1;      // -1: emits until stopped
    float emissionRate = 50;  // particles a second; a file without it gets maxParticles / life
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    Vec2 sourceVar;  // spread of the emission point around the emitter's origin

    float startSize = 32, startSizeVar = 0;
    float finishSize = -1, finishSizeVar = 0;  // -1: keeps its start size
    Color4F startColor{1, 1, 1, 1}, startColorVar;
    Color4F finishColor{1, 1, 1, 0}, finishColorVar;
    float rotationStart = 0, rotationStartVar = 0;
    float rotationEnd = 0, rotationEndVar = 0;

    Mode mode = Mode::Gravity;
    // Gravity mode.
    Vec2 gravity;
    float speed = 100, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0;
    float tangentialAccel = 0, tangentialAccelVar = 0;
    // Radius mode: particles circle the origin, from maxRadius towards minRadius.
    float maxRadius = 0, maxRadiusVar = 0;
    float minRadius = 0, minRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    BlendFunc blend = BlendFunc::Normal;
    std::string texture;  // content picture name; empty: the engine's soft dot

    // Reads a parsed description; file names the description in log lines. Blend factors other
    // than GL's ZERO, ONE, SRC_ALPHA, ONE_MINUS_SRC_ALPHA, DST_ALPHA and ONE_MINUS_DST_ALPHA log
    // one line and keep the default factor.
    static ParticleConfig fromPlist(const PlistDict& dict, const std::string& file);
    // Reads and parses a content file. Nullopt, with one log line, when it is missing or broken.
    static std::optional<ParticleConfig> load(const std::string& file);
};

}  // namespace eng
