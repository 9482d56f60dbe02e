#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/app/TypeName.h"
#include "platform/scene/ComponentRegistry.h"

namespace quor {

class FieldVisitor;
class Object;
class Sequence;

// A custom event on a sequence's timeline: it starts at a frame, lasts a number of frames
// and acts on its owner, the object its track animates. Derive from it, override the
// hooks you need (each base hook does nothing, and an override may call it first), and
// register the type so data can name it:
//
//   class Blink : public quor::SequenceEvent {
//     void OnUpdate(float sinceTrigger) override { ... Owner() ... Duration() ... }
//   };
//   QUOR_SEQUENCE_EVENT(Blink);
//
// In a sequence's data: {"Type": "Blink", "Owner": "Content/Label", "Start": 10, "Length": 30, ...}
// where Owner is a path below the sequence's parent ("" for the parent itself) and any
// further members are the event's own fields.
//
// When the hooks run, on the main thread:
// - OnInitialize: once, when the sequence is initialised (the owner is known by then);
// - OnTrigger: the playhead reaches Start (also when a frame at or after Start is set);
// - OnUpdate(sinceTrigger): every sampled frame from the trigger on, with the seconds since
//   Start, limited to Duration(); the last call before OnFinish has exactly Duration();
// - OnFinish: the playhead reaches Start + Length (at once for a length of zero);
// - OnStop: the sequence is stopped, restarted or set before Start while the event runs;
// - OnPause: the sequence is paused while the event runs.
class SequenceEvent {
 public:
  virtual ~SequenceEvent() = default;

  int Start = 0;   // frame
  int Length = 0;  // frames

  virtual void Fields(FieldVisitor& f);

  virtual void OnInitialize() {}
  virtual void OnTrigger() {}
  virtual void OnUpdate(float /*sinceTrigger*/) {}
  virtual void OnStop() {}
  virtual void OnFinish() {}
  virtual void OnPause() {}

  // The object the event acts on; none when its path names nothing.
  Object* Owner() const { return owner_; }
  Sequence* GetSequence() const { return sequence_; }
  // Length in seconds at the sequence's frame rate.
  float Duration() const;

  // A registered event by type name; none for an unknown name.
  static std::unique_ptr<SequenceEvent> Create(std::string_view type);
  static bool Register(std::string type, std::function<std::unique_ptr<SequenceEvent>()> factory);

 private:
  friend class Sequence;
  Object* owner_ = nullptr;
  Sequence* sequence_ = nullptr;
  bool triggered_ = false;
  bool finished_ = false;
};

}  // namespace quor

// Registers an event type under its full type name, as components are.
#define QUOR_SEQUENCE_EVENT(Type)                                                                        \
  static const bool QUOR_CONCAT(quorSequenceEvent_, __LINE__) = ::quor::SequenceEvent::Register(         \
      ::quor::FullTypeName<Type>(), [] { return std::unique_ptr<::quor::SequenceEvent>(new Type()); })
