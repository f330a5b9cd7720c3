#pragma once
// PathStrategy: the shape of the path the autoplay drags for the squad. The
// shapes are laid out in the route's own frame: u runs from the bastion
// toward the wave start point, v to the right of it, both in world units.
//
//   straight  from 3 units out straight toward the start point (the default)
//   arc-left  the same length, bowed to the left; arc-right to the right
//   short     straight, half the length: part of the squad gets no marker
//   long      straight and as long, but pushed forward to end 3 units short of
//             the start point
//   zigzag    straight on average, swinging 3 units to each side
//   away      straight, away from the start point (a wrong-way path)
//   sideways  straight, across the route to the right (a wrong-way path)
//   random    a seeded random walk, each leg turned at most 45 degrees from
//             the last, setting off within 90 degrees of the route
//
// The autoplay drags the finger along the samples; TouchMove decides which
// points become markers, exactly as for a person's finger.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector2.h"

class PathStrategy {
 public:
  enum class Shape { Straight, ArcLeft, ArcRight, Short, Long, ZigZag, Away, Sideways, Random };

  // Where the path may go, in the route's frame.
  struct Field {
    float start = 3;       // the first point's distance from the bastion
    float end = 0;         // where a straight path for the whole squad ends
    float routeLength = 0; // from the bastion to the wave start point
  };

  PathStrategy() = default;
  PathStrategy(Shape shape, std::uint32_t seed) : shape_(shape), seed_(seed) {}

  // Every shape, in the order above.
  [[nodiscard]] static const std::vector<std::string_view>& Names();
  // nullopt for a name that is not one of Names().
  [[nodiscard]] static std::optional<Shape> Parse(std::string_view name);
  [[nodiscard]] std::string_view name() const;
  [[nodiscard]] Shape shape() const { return shape_; }

  // The finger's positions (u, v), `step` apart along the path, ending exactly
  // at its last point. `level` varies the random walk from level to level.
  [[nodiscard]] std::vector<Vector2> Samples(const Field& field, float step, int level) const;

 private:
  [[nodiscard]] std::vector<Vector2> Corners(const Field& field, int level) const;

  Shape shape_ = Shape::Straight;
  std::uint32_t seed_ = 0;
};
