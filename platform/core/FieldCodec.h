#pragma once
// How a field of each type is written to JSON, read back and copied when a
// hierarchy is cloned. Object references are paths inside the same file
// ("Canvas/GamePanel/Gold") or asset paths ("asset:templates/Enemy0.object.json").

#include <charconv>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

class GameObject;
struct ClassInfo;
using Json = nlohmann::ordered_json;

// Bad data in a file: where it is and what is wrong.
class DataError : public std::runtime_error {
 public:
  DataError(std::string where, const std::string& message)
      : std::runtime_error(message), where_(std::move(where)) {}
  [[nodiscard]] const std::string& where() const { return where_; }

 private:
  std::string where_;
};

// A value outside the range of its field's type, in saved data: the field keeps
// its value and the rest of the record reads.
class FieldRefused : public DataError {
 public:
  using DataError::DataError;
};

// Reading: resolves references and reports errors with their place.
class ReadContext {
 public:
  virtual ~ReadContext() = default;
  // The scene object at a path of the file being read, or nullptr.
  virtual GameObject* ResolvePath(std::string_view path) { (void)path; return nullptr; }
  // The asset at an asset path, or nullptr.
  virtual Object* ResolveAsset(std::string_view assetPath);

  void Push(std::string segment) { place_.push_back(std::move(segment)); }
  void Pop() { place_.pop_back(); }
  [[nodiscard]] std::string Where() const;
  [[noreturn]] void Fail(const std::string& message) const { throw DataError(Where(), message); }
  // A value the field's type cannot hold: with skipRefusedFields the field is
  // skipped (see refused), else it is an error like any other.
  [[noreturn]] void Refuse(const std::string& message) const {
    if (skipRefusedFields) throw FieldRefused(Where(), message);
    Fail(message);
  }
  [[nodiscard]] std::size_t Depth() const { return place_.size(); }
  void PopTo(std::size_t depth) { place_.resize(depth); }

  // Records read from saved data skip keys they do not know; files do not.
  bool ignoreUnknownFields = false;
  // Records read from saved data skip fields whose value is out of range and
  // note them here; files fail.
  bool skipRefusedFields = false;
  std::vector<FieldRefused> refused;

 private:
  std::vector<std::string> place_;
};

// Writing: names the objects a reference may point at.
class WriteContext {
 public:
  virtual ~WriteContext() = default;
  // Path of a scene object inside the file being written; empty when outside.
  virtual std::string PathOf(const GameObject& object) { (void)object; return {}; }
};

// Cloning: maps objects of the source hierarchy to their copies.
class CloneContext {
 public:
  virtual ~CloneContext() = default;
  [[nodiscard]] virtual Object* Map(Object* source) { return source; }
};

namespace codec_detail {
// Writes a float as its shortest decimal form (0.1f is written 0.1). JSON has
// no infinity or NaN (the library would write null, which no number field
// reads): infinities are written as the largest finite value, NaN as 0.
Json FloatJson(float value);
double FiniteDouble(double value);
// A number that a float can hold; anything beyond its range is refused.
float ReadFloat(const Json& in, ReadContext& ctx);
// A reference target from its JSON form, or nullptr for null. pick selects the
// wanted object (the scene object itself or one of its components).
Object* ReadRef(const Json& in, ReadContext& ctx, Object* (*pick)(Object*));
Json WriteRef(Object* target, WriteContext& ctx);
void WriteRecord(const ClassInfo& info, const void* owner, Json& out, WriteContext& ctx);
void ReadRecord(const ClassInfo& info, void* owner, const Json& in, ReadContext& ctx);
void CopyRecord(const ClassInfo& info, const void* source, void* target, CloneContext& ctx);
const ClassInfo& RecordInfo(const std::type_info& type);
std::vector<float> ReadFloats(const Json& in, ReadContext& ctx, std::size_t min, std::size_t max);
Object* ComponentOf(Object* object, bool (*match)(Object*));
}  // namespace codec_detail

template <class T, class = void>
struct FieldCodec {
  // Records: any class registered with PLATFORM_RECORD.
  static void Write(const T& value, Json& out, WriteContext& ctx) {
    codec_detail::WriteRecord(codec_detail::RecordInfo(typeid(T)), &value, out, ctx);
  }
  static void Read(T& value, const Json& in, ReadContext& ctx) {
    codec_detail::ReadRecord(codec_detail::RecordInfo(typeid(T)), &value, in, ctx);
  }
  static void Copy(const T& source, T& target, CloneContext& ctx) {
    codec_detail::CopyRecord(codec_detail::RecordInfo(typeid(T)), &source, &target, ctx);
  }
};

template <class T>
struct PlainCodec {
  static void Copy(const T& source, T& target, CloneContext&) { target = source; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static void Write(bool v, Json& out, WriteContext&) { out = v; }
  static void Read(bool& v, const Json& in, ReadContext& ctx) {
    if (!in.is_boolean()) ctx.Fail("expected true or false");
    v = in.get<bool>();
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>>
    : PlainCodec<T> {
  static void Write(T v, Json& out, WriteContext&) { out = v; }
  static void Read(T& v, const Json& in, ReadContext& ctx) {
    if (!in.is_number_integer()) ctx.Fail("expected an integer");
    const std::string range = "integer out of range " + std::to_string(std::numeric_limits<T>::min()) + ".." +
                              std::to_string(std::numeric_limits<T>::max());
    // The library keeps integers above INT64_MAX as unsigned; read as signed they would wrap.
    if (in.is_number_unsigned()) {
      const auto n = in.get<std::uint64_t>();
      if (n > std::uint64_t(std::numeric_limits<T>::max())) ctx.Refuse(range);
      v = static_cast<T>(n);
      return;
    }
    const auto n = in.get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      if (n < std::int64_t(std::numeric_limits<T>::min()) || n > std::int64_t(std::numeric_limits<T>::max()))
        ctx.Refuse(range);
    } else {
      if (n < 0 || std::uint64_t(n) > std::uint64_t(std::numeric_limits<T>::max())) ctx.Refuse(range);
    }
    v = static_cast<T>(n);
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> : PlainCodec<T> {
  static void Write(T v, Json& out, WriteContext&) {
    if constexpr (std::is_same_v<T, float>) out = codec_detail::FloatJson(v);
    else out = codec_detail::FiniteDouble(v);
  }
  static void Read(T& v, const Json& in, ReadContext& ctx) {
    if constexpr (std::is_same_v<T, float>) v = codec_detail::ReadFloat(in, ctx);
    else if (!in.is_number()) ctx.Fail("expected a number");
    else v = static_cast<T>(in.get<double>());
  }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> : PlainCodec<T> {
  using U = std::underlying_type_t<T>;
  static void Write(T v, Json& out, WriteContext& ctx) { FieldCodec<U>::Write(U(v), out, ctx); }
  static void Read(T& v, const Json& in, ReadContext& ctx) {
    U u = U(v);
    FieldCodec<U>::Read(u, in, ctx);
    v = T(u);
  }
};

template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static void Write(const std::string& v, Json& out, WriteContext&) { out = v; }
  static void Read(std::string& v, const Json& in, ReadContext& ctx) {
    if (!in.is_string()) ctx.Fail("expected a text");
    v = in.get<std::string>();
  }
};

template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
  static void Write(const Vector2& v, Json& out, WriteContext&);
  static void Read(Vector2& v, const Json& in, ReadContext& ctx);
};
template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
  static void Write(const Vector3& v, Json& out, WriteContext&);
  static void Read(Vector3& v, const Json& in, ReadContext& ctx);
};
// Quaternions read as [x, y, z, w] or as Euler angles [x, y, z] in degrees.
template <>
struct FieldCodec<Quaternion> : PlainCodec<Quaternion> {
  static void Write(const Quaternion& v, Json& out, WriteContext&);
  static void Read(Quaternion& v, const Json& in, ReadContext& ctx);
};
// Colours read as [r, g, b] / [r, g, b, a] (0..1) or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static void Write(const Color& v, Json& out, WriteContext&);
  static void Read(Color& v, const Json& in, ReadContext& ctx);
};
template <>
struct FieldCodec<Rect> : PlainCodec<Rect> {
  static void Write(const Rect& v, Json& out, WriteContext&);
  static void Read(Rect& v, const Json& in, ReadContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Write(const std::vector<T>& v, Json& out, WriteContext& ctx) {
    out = Json::array();
    for (const T& item : v) {
      Json j;
      FieldCodec<T>::Write(item, j, ctx);
      out.push_back(std::move(j));
    }
  }
  // Read whole or not at all: a refused item leaves the list as it was.
  static void Read(std::vector<T>& v, const Json& in, ReadContext& ctx) {
    if (!in.is_array()) ctx.Fail("expected a list");
    std::vector<T> items;
    items.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
      ctx.Push(std::to_string(i));
      T item{};
      FieldCodec<T>::Read(item, in[i], ctx);
      items.push_back(std::move(item));
      ctx.Pop();
    }
    v = std::move(items);
  }
  static void Copy(const std::vector<T>& source, std::vector<T>& target, CloneContext& ctx) {
    target.resize(source.size());
    for (std::size_t i = 0; i < source.size(); ++i) FieldCodec<T>::Copy(source[i], target[i], ctx);
  }
};

template <class T>
struct FieldCodec<Ref<T>> {
  static Object* Pick(Object* object) {
    if constexpr (std::is_same_v<T, GameObject> || std::is_same_v<T, Object>) {
      return object;
    } else {
      return codec_detail::ComponentOf(object, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
    }
  }
  static void Write(const Ref<T>& v, Json& out, WriteContext& ctx) {
    out = codec_detail::WriteRef(v.Get(), ctx);
  }
  static void Read(Ref<T>& v, const Json& in, ReadContext& ctx) {
    v = Ref<T>(dynamic_cast<T*>(codec_detail::ReadRef(in, ctx, &Pick)));
  }
  static void Copy(const Ref<T>& source, Ref<T>& target, CloneContext& ctx) {
    target = Ref<T>(dynamic_cast<T*>(ctx.Map(source.Get())));
  }
};
