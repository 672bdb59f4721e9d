/*
 * Simulates burst particles and draws them. Play rewinds the burst clock; after that Tick passes
 * the chosen clock's delta to Simulate, which ages, moves and removes particles before it emits
 * the bursts now due. Render reads the surviving particles and adds draw items without changing
 * them. emitting_ means bursts are still to come and drops once the last has fired, while
 * isPlaying stays true until the last particle is gone.
 */
#include "platform/anim/ParticleSystem.h"

#include <algorithm>

#include "platform/anim/AnimSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"

namespace eng {

namespace {
// A fixed value takes nothing from Random, so turning a range into a single value shifts every
// later draw of a seeded run. A reversed range is put in order first.
float Pick(FloatRange r) { return r.min == r.max ? r.min : Random::Range(std::min(r.min, r.max), std::max(r.min, r.max)); }
}  // namespace

void ParticleSystem::Play() {
  emitting_ = true;
  playTime_ = 0;
  nextBurst_ = 0;
  // A plain count is a burst at the moment of Play, so it appears this very frame.
  if (bursts.empty()) {
    Emit(emitCount);
    emitting_ = false;
  } else {
    // Simulate walks the bursts with one index and stops at the first that is not due, so they
    // must be in time order.
    std::stable_sort(bursts.begin(), bursts.end(),
                     [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
    // A zero step fires the bursts set at time 0 in this frame without moving particles that are
    // already alive.
    Simulate(0);
  }
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  Vec2 origin = transform().position();
  // The cap counts particles still alive from earlier bursts: with 495 alive and a maximum of 500,
  // Emit(12) adds 5. The other 7 are dropped, not postponed.
  for (int i = 0; i < count && particleCount() < maxParticles; ++i) {
    Particle p;
    // Draw in a fixed order so a seeded game makes the same effect every run.
    Vec2 offset = shapeRadius > 0 ? Random::InsideUnitCircle() * shapeRadius : Vec2{0, 0};
    float angle = Random::Range(0.0f, 360.0f);
    p.position = origin + offset;
    p.velocity = Vec2{1, 0}.Rotated(angle) * Pick(startSpeed);
    // A lifetime of 0 lasts until the next Simulate, which removes the particle whatever its dt.
    p.lifetime = std::max(Pick(startLifetime), 0.0f);
    p.startSize = Pick(startSize);
    p.startColor = startColor;
    particles_.push_back(p);
  }
}

Color ParticleSystem::ColorOf(const Particle& p) const {
  return p.startColor * colorOverLifetime.Evaluate(p.life01());
}

float ParticleSystem::SizeOf(const Particle& p) const {
  float k = sizeOverLifetime.empty() ? 1.0f : sizeOverLifetime.Evaluate(p.life01());
  return std::max(p.startSize * k, 0.0f);
}

void ParticleSystem::Simulate(float dt) {
  // Age and move first, then emit: a burst due this frame starts at age 0 where it is seen.
  for (Particle& p : particles_) {
    p.age += dt;
    // Velocity changes before position: from rest, gravity -10 and dt 0.1 give velocity -1 and a
    // move of -0.1 in this same step.
    p.velocity += gravity * dt;
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  // One long step can fire several bursts: with bursts at 0.1 and 0.2, a first step of 0.25 emits
  // both, each at age 0.
  playTime_ += dt;
  while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= playTime_) Emit(bursts[nextBurst_++].count);
  if (nextBurst_ >= bursts.size()) emitting_ = false;
}

void ParticleSystem::Tick() { Simulate(useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()); }

void ParticleSystem::Awake() { anim_system::EnsureInstalled(); }

void ParticleSystem::OnEnable() {
  anim_system::Enlist(
      this, [](Component* c) { static_cast<ParticleSystem*>(c)->Tick(); },
      [](const Component* c) { return static_cast<const ParticleSystem*>(c)->isPlaying(); });
  if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
  anim_system::Delist(this);
  // A pooled effect is put away between uses: it must not come back with last time's sparks.
  emitting_ = false;
  particles_.clear();
}

void ParticleSystem::Render(RenderContext& ctx) {
  if (particles_.empty()) return;
  float ppu = ctx.camera.PixelsPerUnit();
  int64_t key = DrawList::Key(SortingLayers::IdOf(sortingLayerName), sortingOrder);
  const Texture* tex = sprite && sprite->texture() ? sprite->texture().get() : nullptr;
  // A particle's size is its width, and the height follows the sprite: a 20 by 10 rect at size 8
  // draws 8 by 4.
  float aspect = tex && sprite->rect().w > 0 ? sprite->rect().h / sprite->rect().w : 1.0f;
  for (const Particle& p : particles_) {
    Color c = ColorOf(p);
    float size = SizeOf(p) * ppu;
    // Skipping affects this frame only; a particle whose size curve starts at 0 is drawn once it
    // has grown.
    if (c.a <= 0 || size <= 0) continue;
    DrawItem d;
    Vec2 screen = ctx.camera.WorldToScreenPoint(p.position);
    if (tex) {
      d.kind = DrawItem::Kind::Sprite;
      d.texture = tex;
      d.src = sprite->rect();
      d.pos = screen;
      d.size = {size, size * aspect};
      d.pivot = {0.5f, 0.5f};
    } else {
      d.kind = DrawItem::Kind::Solid;
      // Centred on the particle: at screen {100, 50} with size 8 the rect starts at {96, 46}.
      d.rect = {screen.x - size * 0.5f, screen.y - size * 0.5f, size, size};
      d.pos = screen;
      d.size = {size, size};
    }
    d.color = c;
    d.sortKey = key;
    ctx.list.Add(std::move(d));
  }
}

}  // namespace eng
