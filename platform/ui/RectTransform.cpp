/*
 * Keeps an element's anchored placement and its Transform's local position in step. placedLocal_
 * remembers the x and y last written, so a difference from the current local position reveals a
 * direct move. Absorb turns such a move into anchoredPosition_, and Place derives the local
 * position from it again. Shape setters go through Reshape, which absorbs the affected subtree
 * before the change and places it afterwards. Sizes are not cached but worked out up the chain of
 * RectTransform parents at each call.
 */
#include "platform/ui/RectTransform.h"

#include <vector>

#include "platform/core/ClassRegistry.h"
#include "platform/core/GameObject.h"

namespace {

const RectTransform* AsRect(const Transform* transform) {
  return dynamic_cast<const RectTransform*>(transform);
}

Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

// Self first, then every RectTransform reached through RectTransform parents:
// the elements whose anchor reference a change of this one's shape can move.
void CollectShaped(RectTransform& rect, std::vector<RectTransform*>& out) {
  out.push_back(&rect);
  // The descent stops at a plain Transform: elements below it see a parent of size zero, so their
  // reference cannot move.
  for (Transform* child : rect.children())
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) CollectShaped(*childRect, out);
}

// Passes through plain Transforms to reach elements further down; each one found continues the
// walk itself through SyncLayoutInChildren.
void SyncBelow(Transform& transform) {
  for (Transform* child : transform.children()) {
    if (auto* childRect = dynamic_cast<RectTransform*>(child)) childRect->SyncLayoutInChildren();
    else SyncBelow(*child);
  }
}

// A serialised field read and written through the class's accessors, so that
// loading and cloning keep the placement rules.
FieldInfo Property(const char* name, Vector2 (RectTransform::*get)() const,
                   void (RectTransform::*set)(const Vector2&)) {
  FieldInfo field;
  field.name = name;
  field.write = [get](const void* owner, Json& out, WriteContext& ctx) {
    FieldCodec<Vector2>::Write((static_cast<const RectTransform*>(owner)->*get)(), out, ctx);
  };
  field.read = [set](void* owner, const Json& in, ReadContext& ctx) {
    Vector2 value;
    FieldCodec<Vector2>::Read(value, in, ctx);
    (static_cast<RectTransform*>(owner)->*set)(value);
  };
  // Going through the getter means a source that was moved directly is copied with its up-to-date
  // anchored position.
  field.copy = [get, set](const void* source, void* target, CloneContext&) {
    (static_cast<RectTransform*>(target)->*set)((static_cast<const RectTransform*>(source)->*get)());
  };
  return field;
}

bool RegisterRectTransform() {
  ClassInfo info;
  info.name = "RectTransform";
  info.baseName = "Transform";
  info.kind = ClassKind::Component;
  info.type = std::type_index(typeid(RectTransform));
  info.fromObject = &registry_detail::CastFromObject<RectTransform>;
  info.addComponent = [](GameObject& go) -> Component* { return &go.AddComponent<RectTransform>(); };
  // The order among these five does not matter: the shape setters keep anchoredPosition, and
  // SetAnchoredPosition leaves the shape alone.
  info.fields = {Property("anchorMin", &RectTransform::anchorMin, &RectTransform::SetAnchorMin),
                 Property("anchorMax", &RectTransform::anchorMax, &RectTransform::SetAnchorMax),
                 Property("pivot", &RectTransform::pivot, &RectTransform::SetPivot),
                 Property("sizeDelta", &RectTransform::sizeDelta, &RectTransform::SetSizeDelta),
                 Property("anchoredPosition", &RectTransform::anchoredPosition,
                          &RectTransform::SetAnchoredPosition)};
  ClassRegistry::Add(std::move(info));
  return true;
}

[[maybe_unused]] const bool registered = RegisterRectTransform();

}  // namespace

RectTransform& RectTransform::Of(GameObject& gameObject) {
  if (auto* rect = dynamic_cast<RectTransform*>(&gameObject.transform())) return *rect;
  return gameObject.AddComponent<RectTransform>();
}

// All elements absorb while the old shape still holds, because a direct move is measured against
// the old anchor reference. Example: a centred parent grows from 100 to 200 wide, and a child
// anchored at its right edge has anchoredPosition.x -10. The reference goes from 50 to 100, so the
// child's local x goes from 40 to 90.
template <class Change>
void RectTransform::Reshape(Change&& change) {
  std::vector<RectTransform*> shaped;
  CollectShaped(*this, shaped);
  for (RectTransform* rect : shaped) rect->Absorb();
  change();
  for (RectTransform* rect : shaped) rect->Place();
}

void RectTransform::SetAnchorMin(const Vector2& anchor) {
  if (anchor.x != anchorMin_.x || anchor.y != anchorMin_.y) Reshape([&] { anchorMin_ = anchor; });
}

void RectTransform::SetAnchorMax(const Vector2& anchor) {
  if (anchor.x != anchorMax_.x || anchor.y != anchorMax_.y) Reshape([&] { anchorMax_ = anchor; });
}

void RectTransform::SetPivot(const Vector2& pivot) {
  if (pivot.x != pivot_.x || pivot.y != pivot_.y) Reshape([&] { pivot_ = pivot; });
}

void RectTransform::SetSizeDelta(const Vector2& sizeDelta) {
  if (sizeDelta.x != sizeDelta_.x || sizeDelta.y != sizeDelta_.y) Reshape([&] { sizeDelta_ = sizeDelta; });
}

// Being const, this works out a pending direct move without storing it; Absorb does the storing.
Vector2 RectTransform::anchoredPosition() const {
  if (!MovedDirectly()) return anchoredPosition_;
  const Vector3& local = localPosition();
  return Vector2{local.x, local.y} - AnchorReference();
}

// Discards any direct move not yet absorbed. Elements below need no placing, since their
// references depend on this one's shape only.
void RectTransform::SetAnchoredPosition(const Vector2& position) {
  anchoredPosition_ = position;
  Place();
}

// Solves the size formula of rect() for sizeDelta. With a parent 400 wide and anchors from 0 to 1,
// a size of 300 gives a delta of -100; with equal anchors the delta is the size itself.
void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parentRect = AsRect(parent());
  const Vector2 parentSize = parentRect ? parentRect->rect().size() : Vector2::zero;
  Vector2 delta = sizeDelta_;
  if (axis == Axis::Horizontal) delta.x = size - parentSize.x * (anchorMax_.x - anchorMin_.x);
  else delta.y = size - parentSize.y * (anchorMax_.y - anchorMin_.y);
  SetSizeDelta(delta);
}

// A 400 x 200 parent, anchors (0,0) to (1,1), sizeDelta (-20,-20) and a centred pivot give a size
// of 380 x 180 starting at (-190,-90).
Rect RectTransform::rect() const {
  const RectTransform* parentRect = AsRect(parent());
  const Vector2 parentSize = parentRect ? parentRect->rect().size() : Vector2::zero;
  const Vector2 size = Scale(parentSize, anchorMax_ - anchorMin_) + sizeDelta_;
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vector2 RectTransform::AnchorReference() const {
  const RectTransform* parentRect = AsRect(parent());
  if (!parentRect) return Vector2::zero;
  const Rect area = parentRect->rect();
  // Anchors 0 to 1 with pivot 0.25 give 0.25; in a parent area from -50 and 100 wide that is x =
  // -25.
  const Vector2 anchor = anchorMin_ + Scale(anchorMax_ - anchorMin_, pivot_);
  return {area.x + area.width * anchor.x, area.y + area.height * anchor.y};
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() {
  SyncLayout();
  const Rect r = rect();
  return {TransformPoint({r.xMin(), r.yMin(), 0}), TransformPoint({r.xMin(), r.yMax(), 0}),
          TransformPoint({r.xMax(), r.yMax(), 0}), TransformPoint({r.xMax(), r.yMin(), 0})};
}

// Going from child to parent is fine, because placing reads the parents' shapes and not their
// positions.
void RectTransform::SyncLayout() {
  for (Transform* t = this; t; t = t->parent()) {
    if (auto* rect = dynamic_cast<RectTransform*>(t)) {
      rect->Absorb();
      rect->Place();
    }
  }
}

void RectTransform::SyncLayoutInChildren() {
  Absorb();
  Place();
  SyncBelow(*this);
}

// Exact comparison works because Place records the same values it passes on. A change of z alone
// does not count as a move.
bool RectTransform::MovedDirectly() const {
  const Vector3& local = localPosition();
  return local.x != placedLocal_.x || local.y != placedLocal_.y;
}

void RectTransform::Absorb() {
  if (!MovedDirectly()) return;
  // Must come before placedLocal_ is updated: anchoredPosition() relies on MovedDirectly() and
  // would otherwise return the old value.
  anchoredPosition_ = anchoredPosition();
  placedLocal_ = {localPosition().x, localPosition().y};
}

// Overwrites the local x and y, so callers that must keep a direct move call Absorb first. z is
// left alone.
void RectTransform::Place() {
  const Vector2 reference = AnchorReference();
  placedLocal_ = reference + anchoredPosition_;
  SetLocalPosition({placedLocal_.x, placedLocal_.y, localPosition().z});
}
