#include "engine/particles/ParticleSnow.h"

#include "engine/core/Director.h"

namespace eng {

ParticleConfig ParticleSnow::config() {
    ParticleConfig c;
    Size win = Director::get().getWinSize();
    c.maxParticles = 300;
    c.duration = -1;
    // Falling about 110 points a second and speeding up a little, a flake needs 7 to 9 s for
    // a 1024-point window; a life of 8 to 11 s takes it past the bottom edge.
    c.life = 9.5f;
    c.lifeVar = 1.5f;
    c.emissionRate = 30;
    c.angle = -90;
    c.angleVar = 6;
    c.speed = 110;
    c.speedVar = 30;
    c.gravity = {0, -8};
    c.tangentialAccelVar = 2;  // a slow sideways drift
    c.sourceVar = {win.width / 2, 0};
    c.startSize = 11;
    c.startSizeVar = 5;
    c.finishSize = -1;
    c.startColor = {1, 1, 1, 0.95f};
    c.startColorVar = {0, 0, 0, 0.05f};
    c.finishColor = {1, 1, 1, 0.55f};
    c.finishColorVar = {0, 0, 0, 0.1f};
    c.rotationStart = 0;
    c.rotationEnd = 0;
    c.blend = BlendFunc::Normal;
    return c;
}

ParticleSystem* ParticleSnow::create() {
    ParticleSystem* snow = ParticleSystem::createWithConfig(config(), "snow");
    if (!snow) return nullptr;
    Size win = Director::get().getWinSize();
    snow->setPosition(win.width / 2, win.height);
    return snow;
}

}  // namespace eng
