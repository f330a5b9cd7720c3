/*
 * Converts field values between C++ and JSON: floats, colours, vectors, object references and
 * whole records. ReadRecord and WriteRecord go through a class's registered fields, whose codecs
 * come back to the helpers here, so records can nest. The read context carries the place reached
 * so far, for error messages, and resolves references; "asset:" paths go to AssetDatabase, which
 * may load a further file in the middle of a read. The readers count on ctx.Fail not returning,
 * because they use the checked value right after it.
 */
#include "platform/core/FieldCodec.h"

#include <array>
#include <cmath>
#include <cstdio>

#include "platform/core/AssetDatabase.h"
#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

namespace {

constexpr std::string_view kAssetPrefix = "asset:";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Color ParseHexColor(const std::string& text, ReadContext& ctx) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#') ctx.Fail("expected a colour \"#RRGGBB\"");
  // Alpha starts at 1 and stays so for the seven-character form.
  std::array<float, 4> channels{0, 0, 0, 1};
  // Two digits make one channel: in "#FF8000", i = 2 reads "80", which is 128, and stores 128/255,
  // about 0.502, as green. With nine characters i = 6 fills alpha.
  for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
    int hi = HexDigit(text[i + 1]);
    int lo = HexDigit(text[i + 2]);
    if (hi < 0 || lo < 0) ctx.Fail("bad hex digit in colour \"" + text + "\"");
    channels[i / 2] = float(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

Json FloatArray(std::initializer_list<float> values) {
  Json out = Json::array();
  for (float v : values) out.push_back(codec_detail::FloatJson(v));
  return out;
}

}  // namespace

Object* ReadContext::ResolveAsset(std::string_view assetPath) { return AssetDatabase::Load(assetPath); }

// Joins the segments with dots: "pools" and then "size" give "pools.size".
std::string ReadContext::Where() const {
  std::string where;
  for (const std::string& segment : place_) {
    if (!where.empty()) where += '.';
    where += segment;
  }
  return where.empty() ? "top level" : where;
}

namespace codec_detail {

// JSON has no NaN or infinity, so they become 0 and the largest finite value of the same sign.
double FiniteDouble(double value) {
  if (std::isnan(value)) return 0;
  if (std::isinf(value)) return value > 0 ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
  return value;
}

float ReadFloat(const Json& in, ReadContext& ctx) {
  if (!in.is_number()) ctx.Fail("expected a number");
  // Below half a unit past the largest float, a number still rounds to it
  // (the shortest text of FLT_MAX, 3.4028235e38, is a little above it).
  static const double kLimit = double(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
  const double value = in.get<double>();
  // Written as a negated "less than" so that NaN is turned away too. Refuse, unlike Fail, lets a
  // context skip just this field; ReadRecord catches that case.
  if (!(std::fabs(value) < kLimit)) ctx.Refuse("number out of range for a float");
  return static_cast<float>(value);
}

Json FloatJson(float value) {
  // Cleared first, since to_chars would write "nan" or "inf", which are not JSON numbers.
  if (std::isnan(value)) value = 0;
  if (std::isinf(value)) value = value > 0 ? std::numeric_limits<float>::max() : -std::numeric_limits<float>::max();
  // The shortest text that reads back as the same float, stored as that double,
  // so 0.1f is written "0.1" rather than "0.10000000149011612".
  char buffer[32];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  double shortest = 0;
  // to_chars adds no terminating zero, so result.ptr marks the end of the text.
  std::from_chars(buffer, result.ptr, shortest);
  return shortest;
}

// The object itself is tried first, and then, for a GameObject, its components in order, of which
// the first match wins. A null object comes back as null.
Object* ComponentOf(Object* object, bool (*match)(Object*)) {
  if (!object || match(object)) return object;
  auto* go = dynamic_cast<GameObject*>(object);
  if (!go) return nullptr;
  for (const auto& component : go->components())
    if (match(component.get())) return component.get();
  return nullptr;
}

Object* ReadRef(const Json& in, ReadContext& ctx, Object* (*pick)(Object*)) {
  if (in.is_null()) return nullptr;
  if (!in.is_string()) ctx.Fail("expected a path or null");
  const std::string text = in.get<std::string>();
  Object* target = nullptr;
  // The prefix decides where to look: "asset:templates/Enemy0.object.json" loads
  // "templates/Enemy0.object.json", and text without it is a path for the context to resolve.
  if (text.starts_with(kAssetPrefix)) {
    target = ctx.ResolveAsset(std::string_view(text).substr(kAssetPrefix.size()));
    if (!target) ctx.Fail("no asset at \"" + text.substr(kAssetPrefix.size()) + "\"");
  } else {
    target = ctx.ResolvePath(text);
    if (!target) ctx.Fail("no object at path \"" + text + "\"");
  }
  // A path names a whole object, so pick narrows it to what the field can hold, such as one of its
  // components.
  Object* picked = pick(target);
  if (!picked) ctx.Fail("\"" + text + "\" has no object of the field's type");
  return picked;
}

Json WriteRef(Object* target, WriteContext& ctx) {
  if (!target) return nullptr;
  GameObject* go = dynamic_cast<GameObject*>(target);
  // A component is written as the path of its object. Which component it was is not stored;
  // reading finds it again by the field's type.
  if (auto* component = dynamic_cast<Component*>(target)) go = &component->gameObject();
  if (go && !go->isTemplate()) {
    std::string path = ctx.PathOf(*go);
    return path.empty() ? Json(nullptr) : Json(path);
  }
  // Make records a path for a template's root alone, so a reference to a part inside is written as
  // the whole template.
  if (go) target = &go->transform().root().gameObject();
  std::string assetPath = AssetDatabase::PathOf(*target);
  return assetPath.empty() ? Json(nullptr) : Json(std::string(kAssetPrefix) + assetPath);
}

const ClassInfo& RecordInfo(const std::type_info& type) {
  const ClassInfo* info = ClassRegistry::Find(std::type_index(type));
  PLATFORM_ASSERT(info, "a record type used as a field is not registered");
  return *info;
}

void WriteRecord(const ClassInfo& info, const void* owner, Json& out, WriteContext& ctx) {
  out = Json::object();
  // The JSON type keeps insertion order, so base class fields come first in the output.
  for (const FieldInfo* field : info.AllFields()) field->write(owner, out[field->name], ctx);
}

// Driven by the keys present in the input: a field that is not mentioned keeps the value it had.
void ReadRecord(const ClassInfo& info, void* owner, const Json& in, ReadContext& ctx) {
  if (!in.is_object()) ctx.Fail("expected an object");
  for (const auto& [key, value] : in.items()) {
    const FieldInfo* field = info.FindField(key);
    if (!field && ctx.ignoreUnknownFields) continue;
    if (!field) ctx.Fail("\"" + info.name + "\" has no field \"" + key + "\"");
    // A refusal thrown from a nested record leaves deeper segments behind, so the place is cut
    // back to this depth instead of popping one segment.
    const std::size_t depth = ctx.Depth();
    ctx.Push(key);
    try {
      field->read(owner, value, ctx);
    } catch (const FieldRefused& refused) {
      // Only thrown when the context skips refused fields: this one keeps its value.
      ctx.refused.push_back(refused);
    }
    ctx.PopTo(depth);
  }
}

void CopyRecord(const ClassInfo& info, const void* source, void* target, CloneContext& ctx) {
  for (const FieldInfo* field : info.AllFields()) field->copy(source, target, ctx);
}

// Both bounds are inclusive. Callers index the result without further checks up to min, and test
// the size beyond that.
std::vector<float> ReadFloats(const Json& in, ReadContext& ctx, std::size_t min, std::size_t max) {
  if (!in.is_array() || in.size() < min || in.size() > max)
    ctx.Fail("expected a list of " + std::to_string(min) +
             (min == max ? "" : " to " + std::to_string(max)) + " numbers");
  std::vector<float> values;
  for (const Json& item : in) {
    if (!item.is_number()) ctx.Fail("expected a list of numbers");
    values.push_back(ReadFloat(item, ctx));
  }
  return values;
}

}  // namespace codec_detail

void FieldCodec<Vector2>::Write(const Vector2& v, Json& out, WriteContext&) { out = FloatArray({v.x, v.y}); }
// The numbers are collected before v is assigned, so a refused one leaves the old value whole. The
// other list readers below work the same way.
void FieldCodec<Vector2>::Read(Vector2& v, const Json& in, ReadContext& ctx) {
  auto f = codec_detail::ReadFloats(in, ctx, 2, 2);
  v = {f[0], f[1]};
}

void FieldCodec<Vector3>::Write(const Vector3& v, Json& out, WriteContext&) {
  out = FloatArray({v.x, v.y, v.z});
}
void FieldCodec<Vector3>::Read(Vector3& v, const Json& in, ReadContext& ctx) {
  auto f = codec_detail::ReadFloats(in, ctx, 2, 3);
  // A missing z becomes 0: [1, 2] gives (1, 2, 0).
  v = {f[0], f[1], f.size() > 2 ? f[2] : 0.0f};
}

void FieldCodec<Quaternion>::Write(const Quaternion& v, Json& out, WriteContext&) {
  out = FloatArray({v.x, v.y, v.z, v.w});
}
void FieldCodec<Quaternion>::Read(Quaternion& v, const Json& in, ReadContext& ctx) {
  auto f = codec_detail::ReadFloats(in, ctx, 3, 4);
  // Three numbers are taken as Euler angles, four as x, y, z, w.
  if (f.size() == 3) {
    v = Quaternion::Euler(f[0], f[1], f[2]);
    return;
  }
  // Written quaternions are unit already: keep them bit for bit.
  v = {f[0], f[1], f[2], f[3]};
  // The dot product is the squared length: [0, 0, 0, 2] gives 4 and is normalised, while rounding
  // noise up to 0.0001 is left alone.
  if (std::fabs(Quaternion::Dot(v, v) - 1.0f) > 1e-4f) v = Quaternion::Normalize(v);
}

void FieldCodec<Color>::Write(const Color& v, Json& out, WriteContext&) {
  out = FloatArray({v.r, v.g, v.b, v.a});
}
// Accepts a hex string or a list; a list of three numbers gets alpha 1.
void FieldCodec<Color>::Read(Color& v, const Json& in, ReadContext& ctx) {
  if (in.is_string()) {
    v = ParseHexColor(in.get<std::string>(), ctx);
    return;
  }
  auto f = codec_detail::ReadFloats(in, ctx, 3, 4);
  v = {f[0], f[1], f[2], f.size() > 3 ? f[3] : 1.0f};
}

void FieldCodec<Rect>::Write(const Rect& v, Json& out, WriteContext&) {
  out = FloatArray({v.x, v.y, v.width, v.height});
}
void FieldCodec<Rect>::Read(Rect& v, const Json& in, ReadContext& ctx) {
  auto f = codec_detail::ReadFloats(in, ctx, 4, 4);
  v = {f[0], f[1], f[2], f[3]};
}
