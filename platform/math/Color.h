/*
 * Stores a colour as four floats and blends or scales it channel by channel; only the t of Lerp is
 * clamped, so products may leave 0..1.
 */
#pragma once
// An RGBA colour with float channels in 0..1.

struct Color {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  // Defined below the struct, because Color is still incomplete here.
  static const Color white, black, red, green, blue, yellow, cyan, magenta, gray, grey, clear;

  static Color Lerp(Color from, Color to, float t) {
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t,
            from.b + (to.b - from.b) * t, from.a + (to.a - from.a) * t};
  }

  // Alpha is scaled too: white * 0.5f gives (0.5, 0.5, 0.5, 0.5).
  constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
  constexpr Color operator*(Color o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  // Exact comparison of each channel, without the tolerance the vector types use.
  constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color Color::white{1, 1, 1, 1};
inline constexpr Color Color::black{0, 0, 0, 1};
inline constexpr Color Color::red{1, 0, 0, 1};
inline constexpr Color Color::green{0, 1, 0, 1};
inline constexpr Color Color::blue{0, 0, 1, 1};
inline constexpr Color Color::yellow{1, 0.92156863f, 0.015686275f, 1};
inline constexpr Color Color::cyan{0, 1, 1, 1};
inline constexpr Color Color::magenta{1, 0, 1, 1};
inline constexpr Color Color::gray{0.5f, 0.5f, 0.5f, 1};
inline constexpr Color Color::grey{0.5f, 0.5f, 0.5f, 1};
// Transparent black, so Lerp from clear to white passes through grey: at t = 0.5 every channel is
// 0.5.
inline constexpr Color Color::clear{0, 0, 0, 0};
