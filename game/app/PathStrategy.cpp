/*
 * Turns a named shape into closely spaced finger points. Corners lays the shape out as a polyline
 * in the route's frame, and Samples walks its legs, placing a point at each step. Nothing is kept
 * between calls, so the same shape, seed, field and level give the same points. Parse and name
 * convert by position alone, so kNames must keep the order of the Shape values.
 */
#include "game/app/PathStrategy.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <random>

namespace {

constexpr std::array<std::string_view, 9> kNames = {"straight", "arc-left", "arc-right", "short", "long",
                                                      "zigzag",   "away",     "sideways",  "random"};
constexpr float kKeepAway = 3;      // a long path ends this far before the start point
constexpr float kArcBow = 0.35f;    // an arc's widest point, as a share of its length
constexpr int kArcCorners = 16;
constexpr float kZigWidth = 3;      // a zigzag swings this far to each side
constexpr float kZigLeg = 4;        // along the route per swing
constexpr float kRandomLeg = 2;     // a random walk turns every this many units
constexpr float kRandomTurn = 45;   // degrees, at most, per leg
constexpr float kRandomSetOff = 90; // degrees, at most, off the route at the start

float Radians(float degrees) { return degrees * std::numbers::pi_v<float> / 180; }

float Length(Vector2 v) { return std::sqrt(v.x * v.x + v.y * v.y); }

}  // namespace

const std::vector<std::string_view>& PathStrategy::Names() {
  static const std::vector<std::string_view> names(kNames.begin(), kNames.end());
  return names;
}

std::optional<PathStrategy::Shape> PathStrategy::Parse(std::string_view name) {
  const auto* at = std::find(kNames.begin(), kNames.end(), name);
  if (at == kNames.end()) return std::nullopt;
  return Shape(at - kNames.begin());
}

std::string_view PathStrategy::name() const { return kNames[std::size_t(shape_)]; }

std::vector<Vector2> PathStrategy::Corners(const Field& field, int level) const {
  const float s = field.start, e = field.end, length = e - s;
  switch (shape_) {
    case Shape::Straight: return {{s, 0}, {e, 0}};
    case Shape::Short: return {{s, 0}, {s + length / 2, 0}};
    case Shape::Long: {
      // With start 3, end 13 and a route of 40 the path runs from 27 to 37. The max keeps a short
      // route from pulling it back toward the bastion.
      const float last = std::max(e, field.routeLength - kKeepAway);
      return {{last - length, 0}, {last, 0}};
    }
    case Shape::Away: return {{-s, 0}, {-e, 0}};
    case Shape::Sideways: return {{0, s}, {0, e}};
    case Shape::ArcLeft:
    case Shape::ArcRight: {
      const float side = shape_ == Shape::ArcLeft ? -1.0f : 1.0f;
      std::vector<Vector2> corners;
      for (int i = 0; i <= kArcCorners; ++i) {
        const float t = float(i) / kArcCorners;
        // The sine is 0 at both ends, so the arc starts and ends on the route; a length of 10 bows
        // out 3.5 halfway.
        corners.push_back({s + length * t, side * kArcBow * length * std::sin(std::numbers::pi_v<float> * t)});
      }
      return corners;
    }
    case Shape::ZigZag: {
      std::vector<Vector2> corners{{s, 0}};
      float side = 1;
      // The first swing comes after half a leg, the rest a full leg apart. From 3 to 13 the
      // corners are (5, 3) and (9, -3), before the end at (13, 0).
      for (float u = s + kZigLeg / 2; u < e; u += kZigLeg, side = -side) corners.push_back({u, side * kZigWidth});
      corners.push_back({e, 0});
      return corners;
    }
    case Shape::Random: {
      // Its own generator: the game's random sequence stays as it was.
      std::mt19937 rng(seed_ * 7919u + std::uint32_t(level));
      std::uniform_real_distribution<float> setOff(-kRandomSetOff, kRandomSetOff), turn(-kRandomTurn, kRandomTurn);
      float heading = Radians(setOff(rng));
      Vector2 at{s * std::cos(heading), s * std::sin(heading)};
      std::vector<Vector2> corners{at};
      // Legs are not shortened, so the walk can run over by less than one leg: a length of 9 takes
      // 5 legs, 10 units in all.
      for (float walked = 0; walked < length; walked += kRandomLeg) {
        heading += Radians(turn(rng));
        at = at + Vector2(std::cos(heading), std::sin(heading)) * kRandomLeg;
        corners.push_back(at);
      }
      return corners;
    }
  }
  return {};
}

std::vector<Vector2> PathStrategy::Samples(const Field& field, float step, int level) const {
  const std::vector<Vector2> corners = Corners(field, level);
  std::vector<Vector2> samples;
  for (std::size_t i = 0; i + 1 < corners.size(); ++i) {
    const Vector2 from = corners[i], leg = corners[i + 1] - corners[i];
    const float length = Length(leg);
    // A leg without length has no direction, and dividing by it would give NaNs.
    if (length <= 0) continue;
    const Vector2 along = leg / length;
    // The leg's end is left to the next leg, which starts there, so no corner is sampled twice.
    // step must be above 0 or this loop would not end.
    for (float at = 0; at < length; at += step) samples.push_back(from + along * at);
  }
  // No leg follows the last corner, so it is added here.
  if (!corners.empty()) samples.push_back(corners.back());
  return samples;
}
