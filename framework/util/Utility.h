#pragma once
// Display formatting of amounts and durations, and small vector, list and
// scene-object helpers.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/math/Random.h"
#include "platform/math/Vector3.h"

struct ClassInfo;

class Utility {
 public:
  static inline const std::string Round1 = "{0:N1}";
  static inline const std::string Round2 = "{0:N2}";
  static inline const std::string Round3 = "{0:N3}";
  static inline const std::string ThousandSuffix = "K";
  static inline const std::string MillionSuffix = "M";
  static inline const std::string second = "{0}秒";
  static inline const std::string min_sec = "{0}分{1}秒";
  static inline const std::string hour_min_sec = "{0}时{1}分{2}秒";

  // Short text of an amount: above 10 000 000 in units of ten million ("M"),
  // above 1000 in thousands ("K"); whole values plain, others with num (1-3)
  // decimals and digit grouping. (1, 2500, true) gives "2.5K".
  static std::string GetShowRoundString(int num, double value, bool isAddSuffix);
  // "59秒", "1分1秒", "1时0分1秒" for a duration in seconds (whole seconds, rounded down).
  static std::string GetFormatTimeString(float _time);
  // False for every negative n.
  static bool IsOddSecond(int n) { return n % 2 == 1; }

  static bool Approximately(Vector3 p0, Vector3 p1);
  static float DistanceIngoreYAxis(Vector3 point0, Vector3 point1);
  static float SqrMagnitudeIngoreYAxis(Vector3 point0, Vector3 point1);
  // points = paths with waitPoint inserted at index, the end of the segment
  // whose ends are closest to it (sum of squared distances; ties keep the
  // earlier segment). A path of fewer than two points gets it at index 0.
  static void InsertApproachPoint(const std::vector<Vector3>& paths, Vector3 waitPoint, int& index,
                                  std::vector<Vector3>& points);

  // modelArr[min(level / 10, length − 1)], the division truncating toward
  // zero (levels -9..-1 give the first model); throws std::out_of_range for an
  // empty array or a level whose index is negative (-10 and below).
  template <class T>
  static const T& GetModelID(int level, const std::vector<T>& modelArr) {
    if (modelArr.empty() || level / 10 < 0) {
      throw std::out_of_range("GetModelID: no model for level " + std::to_string(level) + " among " +
                              std::to_string(modelArr.size()));
    }
    const std::size_t index = static_cast<std::size_t>(level / 10);
    return modelArr[index < modelArr.size() ? index : modelArr.size() - 1];
  }

  // The largest / smallest 32-bit value for an empty array.
  static int GetMinOfArray(const std::vector<int>& arr);
  static int GetMaxOfArray(const std::vector<int>& arr);
  // The lower bound applies first, then the upper: with min > max the result is max.
  static std::uint64_t Clamp(std::uint64_t value, std::uint64_t min, std::uint64_t max);

  // Whether the pointer is over an interface element that is not on the layer
  // named "HUD"; false without a UI event system.
  static bool IsOverUI();

  template <class T>
  static std::optional<T> GetFirstOfList(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.front();
  }
  template <class T>
  static std::optional<T> GetLastOfList(const std::vector<T>& list) {
    if (list.empty()) return std::nullopt;
    return list.back();
  }
  // A uniformly drawn element (the gameplay random source); none when empty.
  template <class T>
  static std::optional<T> GetRandomOfArray(const std::vector<T>& arr) {
    if (arr.empty()) return std::nullopt;
    return arr[static_cast<std::size_t>(Random::Range(0, static_cast<int>(arr.size())))];
  }

  // The scene object's component of class T, or null.
  template <class T>
  static T* GetComponent(const GameObject& gameObject) {
    return gameObject.GetComponent<T>();
  }
  // Its component of class T, added when it has none.
  template <class T>
  static T& GetOrAddComponent(GameObject& gameObject) {
    if (T* existing = gameObject.GetComponent<T>()) return *existing;
    return gameObject.AddComponent<T>();
  }
  // The same for a registered component class; null when the class is not a
  // component the registry can add.
  static Component* GetOrAddComponent(GameObject& gameObject, const ClassInfo& type);

  // Local position zero, rotation identity, scale one.
  static void ResetTranform(Transform& transform);
  // Detaches from the parent; nothing for null.
  static void ResetParent(Transform* transform);
};
