/*
 * Provides 2D float arithmetic by value, with most operators building new vectors and the compound
 * ones assigning through them. Equality is tolerant: it compares the squared distance with 1e-10,
 * the square of 1e-5, so two vectors equal to a third may still differ from each other.
 */
#pragma once
// A 2D vector of floats (screen points, UI sizes).

#include <cmath>

struct Vector2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  // Only declared here, as the type is incomplete inside its own body; the definitions follow the
  // struct.
  static const Vector2 zero, one, up, down, left, right;

  // Enough for comparing lengths, and it saves the square root.
  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Unit vector in the same direction; a zero vector stays zero.
  Vector2 normalized() const {
    float m = magnitude();
    // Lengths up to 1e-5 count as zero, which avoids dividing by a vanishing length.
    return m > 1e-5f ? Vector2{x / m, y / m} : Vector2{};
  }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (Vector2{a.x - b.x, a.y - b.y}).magnitude(); }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    // Values of t outside 0..1 stop at an end point: t = 1.5 gives b.
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }

  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  Vector2& operator*=(float s) { return *this = *this * s; }
  // Equal when closer than 1e-5, so values that went through float math still compare.
  bool operator==(Vector2 o) const { return (*this - o).sqrMagnitude() < 1e-10f; }
};

// Lets the scalar stand on the left as well.
constexpr Vector2 operator*(float s, Vector2 v) { return v * s; }

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};
