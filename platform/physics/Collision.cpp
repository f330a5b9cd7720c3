/*
 * Object and transform are looked up through the other collider, which must therefore still exist.
 */
#include "platform/physics/Collision.h"

#include "platform/base/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

GameObject& Collision::gameObject() const { return collider().gameObject(); }

Transform& Collision::transform() const { return collider().transform(); }

const ContactPoint& Collision::GetContact(int index) const {
  // Each Collision carries exactly one contact.
  PLATFORM_ASSERT(index == 0, "Collision::GetContact: index out of range");
  return contact_;
}
