#include "tools/autopilot/pilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/scene.h"
#include "app/settings.h"
#include "input/input_device.h"
#include "platform/ascii.h"

namespace autopilot {

namespace {

// The fighter's play area and speed (World/Units/fighter.script).
constexpr float kMinX = -230, kMaxX = 230, kMinZ = -90, kMaxZ = 330, kStep = 5;
// Its bolts leave 22 ahead of it at 16 a step.
constexpr float kBoltAhead = 22, kBoltSpeed = 16;
// The boss's burst shell opens after 45 steps into eight bolts (World/Weapons/shell.script).
constexpr long kShellFuse = 45;
constexpr float kShellBoltSpeed = 7, kShellBoltRadius = 4;

// The title's Start button (UI/Title.txt), pointed at and clicked in these steps.
constexpr int kStartX = 320, kStartY = 274;
constexpr long kPointAt = 60, kClickAt = 80;
// Steps kept after the title comes back, then the run ends.
constexpr long kAfterTitle = 30;

// A shot of the other side as the pilot predicts it.
struct Threat {
  Vector3 p, v;
  float reach = 0;   // its radius plus the fighter's
  float damage = 0;
  float turn = 0, maxSpeed = 0;  // homing when turn > 0
  long fuse = -1;                // steps until it bursts (shells), else -1
};

Vector3 Clamp(Vector3 f) {
  f.x = std::clamp(f.x, kMinX, kMaxX);
  f.z = std::clamp(f.z, kMinZ, kMaxZ);
  return f;
}

// The fighter's path under a plan: move d for `moving` steps, then hold still.
std::vector<Vector3> Path(Vector3 f, Vector3 d, int moving, int steps) {
  std::vector<Vector3> path(static_cast<std::size_t>(steps) + 1);
  path[0] = f;
  for (int t = 1; t <= steps; ++t) {
    if (t <= moving) f = Clamp(f + d * kStep);
    path[static_cast<std::size_t>(t)] = f;
  }
  return path;
}

// How dangerous a path is: every shot predicted to touch it (with the margin) counts
// its damage, the sooner the more; near misses count a little.
float Danger(const std::vector<Threat>& threats, const std::vector<Vector3>& path, float margin) {
  const int steps = static_cast<int>(path.size()) - 1;
  float danger = 0;
  auto touch = [&](const Vector3& p, float reach, float damage, int t) {
    const float d = Length(path[static_cast<std::size_t>(t)] - p);
    const float weight = static_cast<float>(steps + 8 - t) / static_cast<float>(steps + 8);
    if (d <= reach + margin) {
      danger += damage * weight * (d <= reach ? 2.0f : 1.0f);
      return true;
    }
    if (d <= reach + 3 * margin) danger += 0.05f * damage * weight;
    return false;
  };
  for (const Threat& th : threats) {
    Vector3 p = th.p, v = th.v;
    for (int t = 1; t <= steps; ++t) {
      if (th.fuse >= 0 && t == th.fuse) {
        // The ring of bolts from the burst point.
        for (int i = 0; i < 8; ++i) {
          const float a = static_cast<float>(i) * 0.785398f;
          const Vector3 dir{std::sin(a), 0, std::cos(a)};
          for (int u = t; u <= steps; ++u)
            if (touch(p + dir * (kShellBoltSpeed * static_cast<float>(u - t + 1)), kShellBoltRadius + 13, 8, u))
              break;
        }
        break;
      }
      p = p + v;
      if (th.turn > 0) {
        // A seeker turns towards where the fighter is.
        const Vector3 h = Normalize(v);
        const Vector3 to = Normalize(path[static_cast<std::size_t>(t)] - p);
        const float speed = std::min(th.maxSpeed, Length(v) + 0.3f);
        v = Normalize(h * (1 - th.turn) + to * th.turn) * speed;
      }
      if (touch(p, th.reach, th.damage, t)) break;
    }
  }
  return danger;
}

}  // namespace

PilotParams ParamsForTry(int n) {
  // A fixed list, tried in order: safer (wider, longer looks) first, then lower lines.
  static const PilotParams tries[] = {
      {28, 6, -40, 260}, {32, 9, -40, 260}, {24, 4, -40, 260}, {28, 6, 0, 300},
      {36, 12, -60, 200}, {28, 8, 40, 320}, {20, 6, -80, 260}, {32, 5, 20, 280},
  };
  const int count = static_cast<int>(sizeof tries / sizeof tries[0]);
  PilotParams p = tries[n % count];
  // Past the list: the same plans with a little more clearance each round.
  p.margin += static_cast<float>(n / count);
  return p;
}

Pilot::Pilot(const PilotParams& params) : params_(params) {
  current_.joystick.axes.fill(32767);  // a stick at rest, the hat centred
  current_.joystick.pov = 65535;
}

void Pilot::Heard(std::string_view text) {
  if (text.starts_with("level started,")) {
    outcome_.levelStart = step_;
  } else if (text.starts_with("power-up,")) {
    ++outcome_.powerUps;
  } else if (text.starts_with("level over,")) {
    outcome_.levelOver = step_;
    const bool won = text.starts_with("level over,2.");
    (won ? outcome_.won : outcome_.lost) = true;
    const std::size_t comma = text.find(',', 11);
    if (comma != std::string_view::npos) outcome_.score = std::strtol(std::string(text.substr(comma + 1)).c_str(), nullptr, 10);
  } else if (text.starts_with("title shown,") && outcome_.levelOver >= 0 && titleAgain_ < 0) {
    titleAgain_ = step_;
  }
}

std::vector<input::InputEvent> Pilot::TakeEvents(long step) {
  if (step == decided_) return {};
  decided_ = step;
  step_ = step;
  current_.events.clear();
  Decide(step);
  return current_.events;
}

void Pilot::Decide(long step) {
  using input::InputEvent;
  if (step == kPointAt) current_.events.push_back({InputEvent::Move, kStartX, kStartY});
  if (step == kClickAt) {
    current_.events.push_back({InputEvent::LeftDown, kStartX, kStartY});
    current_.events.push_back({InputEvent::LeftUp, kStartX, kStartY});
  }
  const bool over = outcome_.lost || (titleAgain_ >= 0 && step >= titleAgain_ + kAfterTitle);
  if (over && !quitSent_) {
    current_.events.push_back({InputEvent::Quit});
    quitSent_ = true;
  }
  current_.keys = {};
  current_.joystick.axes[0] = current_.joystick.axes[1] = 32767;
  current_.joystick.buttons = current_.joystick.buttonCount = 0;
  // The fighter flies on after the victory, until the level gives the title back.
  if (outcome_.levelStart >= 0 && titleAgain_ < 0) Fly(step - outcome_.levelStart);
}

void Pilot::Fly(long levelStep) {
  // The fighter: the first active unit of side 1.
  const CUnit* me = nullptr;
  for (const auto& f : g_scene.side1)
    for (const CUnit& u : f->units)
      if (!me && u.active) me = &u;
  if (!me) return;
  const Vector3 f = me->Position();
  if (lastArmor_ >= 0 && me->armor < lastArmor_) {
    ++outcome_.hits;
    std::fprintf(stderr, "autopilot: hit at level step %ld, armor %g\n", levelStep, me->armor);
  }
  lastArmor_ = me->armor;

  // The other side's shots, and the power-ups.
  std::vector<Threat> threats;
  const CWeapon* powerUp = nullptr;
  std::map<const void*, long> born;
  for (std::size_t i = 0; i < g_scene.weapons.Size(); ++i) {
    const CWeapon& w = g_scene.weapons.At(i);
    if (!w.alive || !w.type || w.side1) continue;
    auto seen = born_.find(&w);
    const long first = seen != born_.end() ? seen->second : step_;
    born[&w] = first;
    const Vector3 p = w.position.Position();
    if (w.type->isPowerUp) {
      const bool ahead = p.z > f.z - 20 && p.z < f.z + params_.powerUpReach && std::abs(p.x) < kMaxX + 10;
      if (ahead && (!powerUp || LengthSq(p - f) < LengthSq(powerUp->position.Position() - f))) powerUp = &w;
      continue;
    }
    if (!w.collide) continue;
    Threat th;
    th.p = p;
    th.v = w.position.translation.velocity;
    th.reach = w.type->radius + me->type->radius;
    th.damage = std::max(w.type->damage, 1.0f);
    if (w.type->turnRate > 0) {
      th.turn = w.type->turnRate;
      th.maxSpeed = w.type->maxSpeed;
    }
    if (ascii::EqualNoCase(w.type->name, "Shell")) th.fuse = std::max(1L, kShellFuse - (step_ - first));
    threats.push_back(th);
  }
  born_.swap(born);

  // Where to go: a power-up first, else under the enemy the bolts reach soonest.
  float gx = 0, gz = params_.homeZ;
  std::map<const void*, Vector3> was;
  float best = std::numeric_limits<float>::max();
  for (const auto& form : g_scene.side2)
    for (const CUnit& u : form->units) {
      if (!u.active) continue;
      const Vector3 p = u.Position();
      auto prev = was_.find(&u);
      const Vector3 v = prev != was_.end() ? p - prev->second : Vector3{};
      was[&u] = p;
      if (!u.collide || u.invincible || u.category != 0 || p.z < f.z + kBoltAhead) continue;
      const float t = (p.z - f.z - kBoltAhead) / kBoltSpeed;
      const float x = p.x + v.x * t;
      if (x < kMinX - 10 || x > kMaxX + 10 || p.z > 700) continue;
      const float cost = std::abs(x - f.x) + 0.15f * (p.z - f.z) + 0.2f * u.armor;
      if (cost < best) {
        best = cost;
        gx = x;
      }
    }
  was_.swap(was);
  if (powerUp) {
    const Vector3 p = powerUp->position.Position();
    gx = p.x;
    gz = std::clamp(p.z - 30, kMinZ, kMaxZ);
  }

  // Nine directions, each flown on and flown briefly: the safest, then the one nearest
  // the goal.
  const bool stick = levelStep >= kJoystickFrom && levelStep < kJoystickTo;
  const float full = input::MapAxis(65535, g_settings.deadzone) / 135.0f;  // the stick pushed all the way
  const float unit = stick ? full : 1.0f;
  float bestScore = std::numeric_limits<float>::max();
  int bx = 0, bz = 0;
  for (int dz = -1; dz <= 1; ++dz)
    for (int dx = -1; dx <= 1; ++dx) {
      const Vector3 d{static_cast<float>(dx) * unit, 0, static_cast<float>(dz) * unit};
      const bool still = dx == 0 && dz == 0;
      float danger = Danger(threats, Path(f, d, params_.lookahead, params_.lookahead), params_.margin);
      if (!still)
        for (int moving : {3, 8})
          danger = std::min(danger, Danger(threats, Path(f, d, moving, params_.lookahead), params_.margin));
      const Vector3 next = Clamp(f + d * kStep);
      const float goal = std::abs(next.x - gx) + 0.5f * std::abs(next.z - gz);
      const float score = danger * 100 + goal;
      if (score < bestScore) {
        bestScore = score;
        bx = dx;
        bz = dz;
      }
    }

  if (stick) {
    if (levelStep == kJoystickFrom) input::SetKeyBit(current_.keys, kJ, true);
    // All the way or at rest: right and back (towards the player) are 65535.
    auto axis = [](int towardsMax) -> std::uint32_t { return towardsMax > 0 ? 65535 : towardsMax < 0 ? 0 : 32767; };
    current_.joystick.axes[0] = axis(bx);
    current_.joystick.axes[1] = axis(-bz);
    current_.joystick.buttons = 1;
    current_.joystick.buttonCount = 1;
    return;
  }
  input::SetKeyBit(current_.keys, bx < 0 ? kLeft : kRight, bx != 0);
  input::SetKeyBit(current_.keys, bz < 0 ? kDown : kUp, bz != 0);
  input::SetKeyBit(current_.keys, kSpace, true);
}

}  // namespace autopilot
