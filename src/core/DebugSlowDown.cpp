/*
 * Spins on the real-time clock in each frame until FrameWait seconds have passed, so the game's
 * time scale does not matter.
 */
#include "core/DebugSlowDown.h"

#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"

QUOR_COMPONENT(DebugSlowDown);

void DebugSlowDown::Fields(quor::FieldVisitor& f) { f("FrameWait", FrameWait); }

void DebugSlowDown::OnFrame() {
  const double start = quor::Time::RealtimeSinceStartup();
  while (quor::Time::RealtimeSinceStartup() - start < FrameWait) {
  }
}
