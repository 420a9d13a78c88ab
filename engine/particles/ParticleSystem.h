// A particle emitter node, described by a ParticleConfig (usually a .plist content file).
//
// The emitter sits at its node origin; its particles are drawn through the node's transform, so
// node scale scales their spread and size, and hiding the node hides them (they keep moving).
// Emission and movement run in update() while the node is in the running scene, one fixed frame
// at a time, with every random draw from eng::Random::get(): the same seed replays the same
// particles.
//
// Position types: Free (the default) remembers where in the world each particle was emitted, so
// particles already out stay in place while the emitter moves; Relative moves them with it.
//
// The particles live in a pool of getTotalParticles() slots made when the total is set: emitting,
// moving and drawing allocate nothing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Node.h"
#include "engine/particles/ParticleConfig.h"
#include "engine/render/Image.h"

namespace eng {

class ParticleSystem : public Node {
  public:
    enum class PositionType { Free, Relative };

    // One particle: offsets and motion in the emitter's points, angles in radians.
    struct Particle {
        Vec2 pos;     // from the emission point
        Vec2 origin;  // world position of the emission point (Free)
        Vec2 dir;     // gravity mode: velocity
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, radiansPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;  // degrees, clockwise
        float life = 0;                         // seconds left
    };

    // Created running. A missing or broken file logs one line and gives an empty, inactive
    // emitter (still a valid node) that draws nothing.
    static ParticleSystem* create(const std::string& plistFile);
    // name is what pictureName() reports.
    static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name);

    // Stops emitting; the particles already out live their lives.
    void stopSystem();
    // Removes every particle and starts emitting again from the start of its duration.
    void resetSystem();
    bool isActive() const { return active_; }
    int getParticleCount() const { return count_; }
    const Particle& particle(int i) const { return particles_[static_cast<size_t>(i)]; }

    // The pool size, which caps the particles alive at once (0 to ParticleConfig::kMaxParticles).
    // Shrinking drops the particles beyond the new total.
    void setTotalParticles(int total);
    int getTotalParticles() const { return total_; }

    void setPositionType(PositionType t) { positionType_ = t; }
    PositionType getPositionType() const { return positionType_; }
    // When on, the node leaves its parent after the frame in which it is inactive and empty.
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setBlendFunc(BlendFunc b) { config_.blend = b; }
    BlendFunc getBlendFunc() const { return config_.blend; }
    const ParticleConfig& getConfig() const { return config_; }

    // The picture drawn for particles without a texture (or whose texture cannot be loaded): a
    // 16 x 16 white dot with a soft edge, made once.
    static const std::shared_ptr<const Image>& softDot();

    void onEnter() override;
    void update(float dt) override;
    void draw(const DrawContext& ctx) override;
    const char* typeName() const override { return "ParticleSystem"; }
    std::string pictureName() const override { return name_; }
    void dumpState(nlohmann::json& out) const override;

  protected:
    friend class Node;
    ParticleSystem(const ParticleConfig& config, std::string name, bool loaded);
    ~ParticleSystem() override;

  private:
    void emit(const Affine& world);

    ParticleConfig config_;
    std::string name_;
    std::shared_ptr<const Image> texture_;
    std::vector<Particle> particles_;  // total_ slots, the first count_ alive
    int total_ = 0;
    int count_ = 0;
    bool active_ = true;
    float elapsed_ = 0;      // seconds emitted in the current run
    float emitCounter_ = 0;  // seconds of emission not yet turned into particles
    PositionType positionType_ = PositionType::Free;
    bool autoRemove_ = false;
    bool removeQueued_ = false;
};

}  // namespace eng
