/*
 * Runs a particle emitter as a scene node: update() creates, ages and moves the particles, and
 * draw() paints them. The particles live in a pool sized by setTotalParticles(), with the live
 * ones packed into the first count_ slots in no lasting order. emit() fills the next free slot
 * with random values around the configured ones and with rates of change per second, which
 * update() then applies on each tick. Stopping ends only the emission, so live particles play out,
 * and an emitter set to remove itself leaves its parent once it is both stopped and empty.
 */
#include "engine/particles/ParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <numbers>

#include "engine/base/FileUtils.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/render/Painter.h"
#include "engine/render/PictureCache.h"

namespace eng {

namespace {

// Configured angles and rotations are in degrees while cos and sin take radians: 90 becomes about
// 1.571.
constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

// Uniform in [-1, 1).
float spread() { return Random::get().unit() * 2.0f - 1.0f; }
float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// A texture named in a description beside it ("fx/a.plist" naming "b.png" -> "fx/b.png") is
// taken from that folder when it is there, else by its name as it stands.
std::string texturePath(const std::string& plist, const std::string& texture) {
    // Only a bare file name is looked for beside the description; a texture with a folder of its
    // own is used unchanged. The name returned is still relative to the content directory.
    size_t slash = plist.rfind('/');
    if (slash != std::string::npos && texture.find('/') == std::string::npos) {
        std::string beside = plist.substr(0, slash + 1) + texture;
        if (FileUtils::exists(FileUtils::get().contentPath(beside))) return beside;
    }
    return texture;
}

}  // namespace

namespace {

constexpr int kDotSide = 16;
// Largest side dotOfSide() keeps a picture for; bigger dots are scaled from the 16-pixel one.
constexpr int kMaxDotSide = 64;

// A white dot filling side x side pixels, opaque in the middle and fading to the rim.
std::shared_ptr<const Image> makeDot(int side) {
    auto img = std::make_shared<Image>(side, side);
    if (img->empty()) return img;
    const float half = float(side) / 2;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            // Distances are taken from pixel centres, in units of the radius, so even a side of 1
            // gives one opaque pixel.
            float dx = (float(x) + 0.5f) / half - 1, dy = (float(y) + 0.5f) / half - 1;
            float edge = clamp01(1 - std::sqrt(dx * dx + dy * dy));
            // The curve edge * (2 - edge) fades slowly near the middle and faster at the rim:
            // halfway out, edge is 0.5 and alpha is 0.75 * 255, rounded to 191. Colour equals
            // alpha because the pixels are premultiplied white.
            auto a = static_cast<uint8_t>(std::lround(255 * edge * (2 - edge)));
            img->setPixel(x, y, makePixel(a, a, a, a));
        }
    }
    return img;
}

// The dot drawn at a whole number of pixels, made on first use of each side: drawing it
// unscaled is a plain blit, several times cheaper than scaling the 16-pixel dot.
const Image& dotOfSide(int side) {
    // Indexed directly by side, hence the extra slot for kMaxDotSide itself. Callers must keep
    // side within 1 to 64, as draw() does.
    static std::vector<std::shared_ptr<const Image>> dots(kMaxDotSide + 1);
    auto& dot = dots[static_cast<size_t>(side)];
    if (!dot) dot = makeDot(side);
    return *dot;
}

}  // namespace

// One shared picture for all systems. draw() recognises the dot by comparing pointers with this
// one, so it must stay the same object.
const std::shared_ptr<const Image>& ParticleSystem::softDot() {
    static const std::shared_ptr<const Image> dot = makeDot(kDotSide);
    return dot;
}

// A description that cannot be loaded still gives a node, but an inactive one with no pool and no
// emission. If it is set to remove itself, its first update inside a parent queues the removal.
ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    std::optional<ParticleConfig> config = ParticleConfig::load(plistFile);
    if (!config) {
        ParticleConfig empty;
        empty.maxParticles = 0;
        empty.emissionRate = 0;
        return createWith<ParticleSystem>(empty, plistFile, false);
    }
    config->texture = texturePath(plistFile, config->texture);
    return createWith<ParticleSystem>(*config, plistFile, true);
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config,
                                                 const std::string& name) {
    return createWith<ParticleSystem>(config, name, true);
}

ParticleSystem::ParticleSystem(const ParticleConfig& config, std::string name, bool loaded)
    : config_(config), name_(std::move(name)), active_(loaded) {
    setAnchorPoint({0.5f, 0.5f});
    if (!config_.texture.empty()) texture_ = PictureCache::get().get(config_.texture);
    // A picture that is missing or empty is replaced by the dot, so draw() can use texture_
    // unchecked and never divides by a zero size.
    if (!texture_ || texture_->empty()) texture_ = softDot();
    setTotalParticles(config_.maxParticles);
}

ParticleSystem::~ParticleSystem() = default;

void ParticleSystem::setTotalParticles(int total) {
    total_ = std::clamp(total, 0, ParticleConfig::kMaxParticles);
    particles_.resize(static_cast<size_t>(total_));
    // Shrinking the pool discards the live particles in the slots cut off; count_ must not exceed
    // the pool size, since update() and draw() index by it.
    count_ = std::min(count_, total_);
}

void ParticleSystem::stopSystem() {
    active_ = false;
    emitCounter_ = 0;
}

void ParticleSystem::resetSystem() {
    active_ = true;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
    // Cancels a removal already queued by update(), whose callback checks this flag before it
    // acts.
    removeQueued_ = false;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    // Leaving the scene drops every schedule of the node; coming back brings the update back.
    scheduleUpdate();
}

// Fills the slot after the last live particle, so the caller must have checked that count_ is
// below total_. world places the emitter's origin and matters only to Free particles.
void ParticleSystem::emit(const Affine& world) {
    const ParticleConfig& c = config_;
    Particle& p = particles_[static_cast<size_t>(count_++)];
    p.life = std::max(0.0f, c.life + c.lifeVar * spread());
    // A particle with no life gets zero rates instead of a division by zero; the update pass that
    // follows removes it.
    const float perLife = p.life > 0 ? 1 / p.life : 0;

    p.origin = world.apply({0, 0});
    p.pos = {c.sourceVar.x * spread(), c.sourceVar.y * spread()};

    auto colour = [](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()),
                       clamp01(base.b + var.b * spread()), clamp01(base.a + var.a * spread())};
    };
    // Both ends are clamped before the rate is taken, so the fade runs between displayable
    // colours. Alpha going from 1 to 0 over 2 s changes by -0.5 a second.
    Color4F start = colour(c.startColor, c.startColorVar);
    Color4F end = colour(c.finishColor, c.finishColorVar);
    p.color = start;
    p.deltaColor = {(end.r - start.r) * perLife, (end.g - start.g) * perLife,
                    (end.b - start.b) * perLife, (end.a - start.a) * perLife};

    p.size = std::max(0.0f, c.startSize + c.startSizeVar * spread());
    // Exactly -1 means the size never changes; other negative values are treated as 0 below.
    if (c.finishSize == -1) {
        p.deltaSize = 0;
    } else {
        float endSize = std::max(0.0f, c.finishSize + c.finishSizeVar * spread());
        p.deltaSize = (endSize - p.size) * perLife;
    }
    p.rotation = c.rotationStart + c.rotationStartVar * spread();
    float endRotation = c.rotationEnd + c.rotationEndVar * spread();
    p.deltaRotation = (endRotation - p.rotation) * perLife;

    float angle = (c.angle + c.angleVar * spread()) * kRadians;
    if (c.mode == ParticleConfig::Mode::Gravity) {
        float speed = c.speed + c.speedVar * spread();
        p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.radialAccel = c.radialAccel + c.radialAccelVar * spread();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * spread();
    } else {
        p.radius = c.maxRadius + c.maxRadiusVar * spread();
        float endRadius = c.minRadius + c.minRadiusVar * spread();
        p.deltaRadius = (endRadius - p.radius) * perLife;
        p.angle = angle;
        p.radiansPerSecond = (c.rotatePerSecond + c.rotatePerSecondVar * spread()) * kRadians;
        // In Radius mode the position follows from angle and radius alone, replacing the random
        // source offset set above.
        p.pos = {std::cos(angle) * p.radius, std::sin(angle) * p.radius};
    }
}

void ParticleSystem::update(float dt) {
    if (active_ && config_.emissionRate > 0) {
        const float interval = 1 / config_.emissionRate;
        // Unspent time carries over to the next tick. At 10 particles a second the interval is 0.1
        // s, so a tick of 0.25 s emits two and leaves about 0.05 s.
        if (count_ < total_) emitCounter_ += dt;
        if (count_ < total_ && emitCounter_ >= interval) {
            // Worked out once for the batch and only when a particle is due; particles born in the
            // same tick share this origin.
            const Affine world =
                positionType_ == PositionType::Free ? nodeToWorldTransform() : Affine{};
            while (count_ < total_ && emitCounter_ >= interval) {
                emit(world);
                emitCounter_ -= interval;
            }
        }
        // Time does not pile up while the pool is full, otherwise freed slots would be filled in a
        // burst.
        if (count_ >= total_) emitCounter_ = 0;
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emitting, so the tick that reaches the duration still emits. A negative
        // duration never ends by itself.
        if (config_.duration >= 0 && elapsed_ >= config_.duration) stopSystem();
    }

    const bool gravity = config_.mode == ParticleConfig::Mode::Gravity;
    // Particles emitted above are advanced by this same dt too.
    for (int i = 0; i < count_;) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.life -= dt;
        if (p.life <= 0) {
            // The last live particle fills the gap and i stays put, so the moved one is still
            // handled in this pass. With three alive and slot 0 expiring, slot 2 is copied to 0
            // and count_ drops to 2.
            p = particles_[static_cast<size_t>(--count_)];
            continue;
        }
        if (gravity) {
            float len = p.pos.length();
            // A particle exactly on the origin has no direction outward, so it gets neither radial
            // nor tangential acceleration, only gravity.
            Vec2 radial = len > 0 ? p.pos * (1 / len) : Vec2{};
            Vec2 tangential{-radial.y, radial.x};  // counter-clockwise
            Vec2 accel = radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
            // Velocity is updated first and the new velocity moves the particle; swapping the two
            // lines would change the paths.
            p.dir = p.dir + accel * dt;
            p.pos = p.pos + p.dir * dt;
        } else {
            p.angle += p.radiansPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            p.pos = {std::cos(p.angle) * p.radius, std::sin(p.angle) * p.radius};
        }
        p.color = {p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                   p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt};
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    // removeQueued_ keeps later ticks from queuing the removal again before the callback has run.
    if (autoRemove_ && !active_ && count_ == 0 && !removeQueued_ && getParent()) {
        // Not from inside the scheduler's update: the parent may hold the last reference.
        removeQueued_ = true;
        // Keeps the node alive until the callback has finished, even if its parent lets go of it
        // earlier.
        RefPtr<ParticleSystem> self(this);
        Director::get().runAfterFrame([self] {
            if (self->removeQueued_) self->removeFromParent();
        });
    }
}

void ParticleSystem::draw(const DrawContext& ctx) {
    if (!ctx.canvas || count_ == 0 || ctx.opacity == 0) return;
    const Image& image = *texture_;
    const bool dot = texture_ == softDot();
    const float w = float(image.width()), h = float(image.height());
    // A 64 x 32 picture at size 32 gets k = 0.5 and covers 32 x 16 points.
    const float perPixel = 1 / std::max(w, h);  // the longer side spans the particle's size
    // Picture pixels (y down) -> particle space (y up, centred on the particle).
    const Affine centred{1, 0, 0, -1, -w / 2, h / 2};
    const bool free = positionType_ == PositionType::Free;
    const Affine worldToNode = free ? nodeToWorldTransform().inverse() : Affine{};
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // The running colour is not clamped in update() and may slightly overshoot its end value,
        // so it is clamped here before narrowing to a byte.
        auto opacity = static_cast<uint8_t>(std::lround(clamp01(p.color.a) * ctx.opacity));
        float k = p.size * perPixel;
        if (opacity == 0 || k <= 0) continue;
        // Brings the birth point back into the node's present space, which cancels the emitter's
        // movement since then and leaves Free particles where they were born.
        Vec2 at = free ? worldToNode.apply(p.origin) + p.pos : p.pos;
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            cs = std::cos(p.rotation * kRadians);
            sn = std::sin(p.rotation * kRadians);
        }
        const Affine place{k * cs, -k * sn, k * sn, k * cs, at.x, at.y};  // clockwise, as nodes
        const Color3B tint{static_cast<uint8_t>(std::lround(clamp01(p.color.r) * 255)),
                           static_cast<uint8_t>(std::lround(clamp01(p.color.g) * 255)),
                           static_cast<uint8_t>(std::lround(clamp01(p.color.b) * 255))};
        const Affine toTarget = ctx.toTarget * place * centred;
        // Tests for no rotation or skew and for equal scale on both axes; only then can a square
        // dot picture stand in for the scaled one.
        if (dot && std::fabs(toTarget.b) < 1e-4f && std::fabs(toTarget.c) < 1e-4f &&
            std::fabs(std::fabs(toTarget.a) - std::fabs(toTarget.d)) < 1e-4f) {
            // An upright dot (a round picture, so mirroring changes nothing): blit it at its size.
            float side = std::fabs(toTarget.a) * w;
            if (side <= kMaxDotSide) {
                int whole = static_cast<int>(std::lround(side));
                // Under half a pixel there is nothing to draw, and no picture of side 0 is ever
                // requested.
                if (whole == 0) continue;
                Vec2 c = toTarget.apply({w / 2, h / 2});
                // Rounding the corner keeps the blit on whole pixels: a 12-pixel dot centred at x
                // = 100.3 starts at 94.3, drawn at 94.
                Affine blit = Affine::translation(std::round(c.x - float(whole) / 2),
                                                  std::round(c.y - float(whole) / 2));
                ctx.canvas->drawImage(dotOfSide(whole), blit, opacity, config_.blend, tint);
                continue;
            }
        }
        // Other pictures, rotated or unevenly scaled dots and dots above 64 pixels take the
        // general path.
        ctx.canvas->drawImage(image, toTarget, opacity, config_.blend, tint);
    }
}

// An inactive system with a count above 0 is still playing out its last particles.
void ParticleSystem::dumpState(nlohmann::json& out) const {
    out["active"] = active_;
    out["count"] = count_;
    out["total"] = total_;
}

}  // namespace eng
