#pragma once

#include "core/SingletonComponent.h"
#include "platform/scene/Fields.h"

// Stand-in for the remote configuration's starter until the services exist: remote
// configuration is ready at once, with its defaults.
class FirebaseInit : public SingletonComponent<FirebaseInit> {
 public:
  bool ReadyToUse = true;

  void Fields(quor::FieldVisitor& f) override { f("ReadyToUse", ReadyToUse); }
};
