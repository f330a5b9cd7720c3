/*
 * Formats amounts and durations for display and gives small helpers for vectors, integer lists,
 * scene objects and pointer tests. The formatters pick one of the class's constant format strings
 * and fill it through TextFormat. No method keeps state between calls: the scene helpers change
 * the object passed in, and IsOverUI asks the current Runtime's event system afresh.
 */
#include "framework/util/Utility.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

#include "framework/util/Coin.h"
#include "framework/util/TextFormat.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerMask.h"
#include "platform/core/Runtime.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {

// floor(value) as a 32-bit integer, saturating, and 0 for not a number.
int FloorToInt32(float value) {
  if (std::isnan(value)) return 0;
  const double floored = std::floor(static_cast<double>(value));
  // The limits are compared as doubles before the cast, since casting an out-of-range value to int
  // is undefined. Infinities end here too.
  if (floored <= static_cast<double>(INT_MIN)) return INT_MIN;
  if (floored >= static_cast<double>(INT_MAX)) return INT_MAX;
  return static_cast<int>(floored);
}

}  // namespace

std::string Utility::GetShowRoundString(int num, double value, bool isAddSuffix) {
  std::string suffix;
  // Both limits are strict, so 1000 stays unscaled, and negative amounts are not scaled at all.
  if (value > 10000000) {
    value /= 10000000;
    suffix = MillionSuffix;
  } else if (value > 1000) {
    value /= 1000;
    suffix = ThousandSuffix;
  }
  if (!isAddSuffix) suffix.clear();
  // Tested after scaling, so 3000 shows as "3K" without decimals. Infinity equals its own floor,
  // hence the isfinite test.
  if (std::isfinite(value) && value == std::floor(value)) return TextFormat::Format("{0}", value) + suffix;
  // A num other than 2 or 3 falls back to one decimal.
  const std::string& round = num == 3 ? Round3 : (num == 2 ? Round2 : Round1);
  return TextFormat::Format(round + suffix, value);
}

std::string Utility::GetFormatTimeString(float _time) {
  const int s = FloorToInt32(_time);
  // The limits belong to the shorter forms: 60 gives "60秒" and 3600 gives "60分0秒".
  if (s > 3600) return TextFormat::Format(hour_min_sec, s / 3600, (s % 3600) / 60, s % 60);
  if (s <= 60) return TextFormat::Format(second, s);
  return TextFormat::Format(min_sec, s / 60, s % 60);
}

bool Utility::Approximately(Vector3 p0, Vector3 p1) {
  return Coin::Approximately(p0.x, p1.x) && Coin::Approximately(p0.y, p1.y) && Coin::Approximately(p0.z, p1.z);
}

float Utility::DistanceIngoreYAxis(Vector3 point0, Vector3 point1) {
  return std::sqrt(SqrMagnitudeIngoreYAxis(point0, point1));
}

float Utility::SqrMagnitudeIngoreYAxis(Vector3 point0, Vector3 point1) {
  const float dx = point0.x - point1.x;
  const float dz = point0.z - point1.z;
  return dx * dx + dz * dz;
}

void Utility::InsertApproachPoint(const std::vector<Vector3>& paths, Vector3 waitPoint, int& index,
                                  std::vector<Vector3>& points) {
  index = 0;
  float best = std::numeric_limits<float>::max();
  // Written as i + 1 < size because size() - 1 would wrap around for an empty path.
  for (std::size_t i = 0; i + 1 < paths.size(); ++i) {
    // For points at x = 0, 10, 20 and waitPoint at 14 the sums are 196 + 16 = 212 and 16 + 36 =
    // 52, so index becomes 2.
    const float s = (paths[i] - waitPoint).sqrMagnitude() + (paths[i + 1] - waitPoint).sqrMagnitude();
    if (s < best) {
      best = s;
      index = static_cast<int>(i + 1);
    }
  }
  points = paths;
  points.insert(points.begin() + index, waitPoint);
}

int Utility::GetMinOfArray(const std::vector<int>& arr) {
  return arr.empty() ? std::numeric_limits<int>::max() : *std::min_element(arr.begin(), arr.end());
}

int Utility::GetMaxOfArray(const std::vector<int>& arr) {
  return arr.empty() ? std::numeric_limits<int>::min() : *std::max_element(arr.begin(), arr.end());
}

std::uint64_t Utility::Clamp(std::uint64_t value, std::uint64_t min, std::uint64_t max) {
  if (value < min) value = min;
  if (value > max) value = max;
  return value;
}

Component* Utility::GetOrAddComponent(GameObject& gameObject, const ClassInfo& type) {
  for (const auto& component : gameObject.components()) {
    // typeid of the dereferenced component gives its dynamic type, so a derived class also matches
    // through IsA. Components of unregistered classes are passed over.
    const ClassInfo* info = ClassRegistry::Find(std::type_index(typeid(*component)));
    if (info != nullptr && info->IsA(type.name)) return component.get();
  }
  return type.addComponent ? type.addComponent(gameObject) : nullptr;
}

void Utility::ResetTranform(Transform& transform) {
  transform.SetLocalPosition(Vector3::zero);
  transform.SetLocalRotation(Quaternion::identity);
  transform.SetLocalScale(Vector3::one);
}

void Utility::ResetParent(Transform* transform) {
  if (transform != nullptr) transform->SetParent(nullptr);
}

bool Utility::IsOverUI() {
  if (!Runtime::Exists()) return false;
  const EventSystem* events = Runtime::Current().FindService<EventSystem>();
  if (events == nullptr) return false;
  const int hud = LayerMask::NameToLayer("HUD");
  const Vector3 pointer = Input::mousePosition();
  // A hit on the HUD layer does not end the search: another element under the same pointer can
  // still count.
  for (const RaycastResult& hit : events->RaycastAll(Vector2{pointer.x, pointer.y}))
    if (hit.gameObject && hit.gameObject->layer() != hud) return true;
  return false;
}
