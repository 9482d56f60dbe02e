/*
 * Gives physics tests a recorder of contact events and short ways to make bodies and colliders.
 * The makers share Place, which creates a named object, moves it and sets its layer before they
 * add components. They return the component a test is likely to act on, and nothing here destroys
 * the objects.
 */
#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Object.h"

namespace quor::testing {

// Counts the contact and overlap hooks its object receives and keeps the last of each.
class ContactLog : public Component {
 public:
  int begins = 0, stays = 0, ends = 0;
  int overlapBegins = 0, overlapStays = 0, overlapEnds = 0;
  Contact firstBegin, lastStay, lastEnd;
  // Stays are only counted, not listed, so the list shows begins and ends in the order they came.
  std::vector<std::string> order;  // "begin Other", "overlap-end Other", ...

  void OnContactBegin(const Contact& c) override {
    // Only the first begin is kept: after three, begins is 3 and firstBegin still holds the first
    // contact.
    if (begins++ == 0) firstBegin = c;
    order.push_back("begin " + c.OtherCollider->GetObject().Name());
  }
  void OnContactStay(const Contact& c) override {
    ++stays;
    lastStay = c;
  }
  void OnContactEnd(const Contact& c) override {
    ++ends;
    lastEnd = c;
    order.push_back("end " + c.OtherCollider->GetObject().Name());
  }
  void OnOverlapBegin(Collider& other) override {
    ++overlapBegins;
    order.push_back("overlap-begin " + other.GetObject().Name());
  }
  void OnOverlapStay(Collider&) override { ++overlapStays; }
  void OnOverlapEnd(Collider& other) override {
    ++overlapEnds;
    order.push_back("overlap-end " + other.GetObject().Name());
  }
};

// The position is set directly on the transform, before there is a collider or body on the object.
inline Object* Place(const std::string& name, const glm::vec3& position, const char* layer = "Default") {
  Object* o = Object::Create(name);
  o->GetTransform().SetPosition(position);
  o->SetLayer(Layers::NameToLayer(layer));
  return o;
}

// A static box.
inline BoxCollider* StaticBox(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                              const char* layer = "Default") {
  // No RigidBody is added, which is what makes the box static.
  auto* box = Place(name, position, layer)->AddComponent<BoxCollider>();
  box->SetSize(size);
  return box;
}

// A dynamic body of mass 1 with an upright capsule (radius 0.5, height 2) and no drag.
inline RigidBody* CapsuleBody(const std::string& name, const glm::vec3& position, const char* layer = "Default") {
  Object* o = Place(name, position, layer);
  auto* body = o->AddComponent<RigidBody>();
  o->AddComponent<CapsuleCollider>();
  return body;
}

// Only the radius is set; mass, drag and the rest stay at the component's defaults.
inline RigidBody* SphereBody(const std::string& name, const glm::vec3& position, float radius = 0.5f,
                             const char* layer = "Default") {
  Object* o = Place(name, position, layer);
  auto* body = o->AddComponent<RigidBody>();
  o->AddComponent<SphereCollider>()->SetRadius(radius);
  return body;
}

}  // namespace quor::testing
