#include "engine/render/ParticleEmitter.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/scene/EnumRegistry.h"

namespace engine {

ENGINE_REGISTER_ENUM(EmitterShape, {{"Cone", EmitterShape::Cone},
                                    {"Sphere", EmitterShape::Sphere},
                                    {"Box", EmitterShape::Box},
                                    {"MeshRenderer", EmitterShape::MeshRenderer}});
ENGINE_REGISTER_COMPONENT(ParticleEmitter);

void ParticleEmitter::Reflect(TypeBuilder<ParticleEmitter>& t) {
    t.Field("playOnAwake", &ParticleEmitter::playOnAwake_);
    t.Field("looping", &ParticleEmitter::looping_);
    t.Field("duration", &ParticleEmitter::duration_);
    t.Field("rateOverTime", &ParticleEmitter::rateOverTime_);
    t.Field("emissionEnabled", &ParticleEmitter::emissionEnabled_);
    t.Field("startLifetime", &ParticleEmitter::startLifetime_);
    t.Field("maxParticles", &ParticleEmitter::maxParticles_);
    t.Field("shapeType", &ParticleEmitter::shapeType_);
    t.Field("shapeMeshRenderer", &ParticleEmitter::shapeMeshRenderer_);
}

void ParticleEmitter::OnEnable() {
    if (playOnAwake_ && !autoPlayed_) Play();
    autoPlayed_ = true;
}

void ParticleEmitter::Play() {
    if (!playing_) {
        playing_ = true;
        playTime_ = 0.f;
    }
}

void ParticleEmitter::Stop() {
    playing_ = false;
    pending_ = 0.0;
}

void ParticleEmitter::Clear() { births_.clear(); }

void ParticleEmitter::Emit(int count) {
    for (int i = 0; i < count; ++i) {
        if (static_cast<int>(births_.size()) >= maxParticles_) break;
        births_.push_back(clock_);
        ++emittedTotal_;
    }
}

void ParticleEmitter::SetShapeMeshRenderer(engine::MeshRenderer* renderer) {
    shapeMeshRenderer_ = renderer;
    shapeType_ = EmitterShape::MeshRenderer;
}

void ParticleEmitter::Update() {
    float dt = Time::deltaTime;
    clock_ += dt;
    while (!births_.empty() && clock_ - births_.front() >= startLifetime_) births_.pop_front();
    if (!playing_) return;
    playTime_ += dt;
    if (emissionEnabled_) {
        pending_ += static_cast<double>(rateOverTime_) * dt;
        int whole = static_cast<int>(std::floor(pending_));
        pending_ -= whole;
        Emit(whole);
    }
    if (!looping_ && playTime_ >= duration_) Stop();
}

}  // namespace engine
