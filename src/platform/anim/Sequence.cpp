/*
 * Plays a timeline of keyed tracks and timed events on objects around its own. Initialize reads
 * the preset and the component's own JSON once, on the first call that needs it. Play, SetFrame
 * and OnFrame then set the time and pass through Sample, which applies the tracks before the
 * events, so an event sees the objects already posed. Times are kept in seconds and keys in
 * frames, with FrameRate converting between them. An event's triggered_ and finished_ flags decide
 * which of its callbacks come next.
 */
#include "platform/anim/Sequence.h"

#include <algorithm>
#include <cmath>
#include <variant>

#include "platform/anim/SequenceTargets.h"
#include "platform/app/Log.h"
#include "platform/app/Time.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Object.h"
#include "platform/storage/Resources.h"

namespace quor {

QUOR_COMPONENT(Sequence);

void FieldTraits<SequenceTimeline>::Read(const Json& in, void* f, FieldReadContext& ctx) {
  if (!in.is_array()) ThrowFieldError(ctx, "expected an array");
  // The JSON is kept as it is; Initialize reads the tracks and events out of it later, when the
  // objects they name can be looked up.
  static_cast<SequenceTimeline*>(f)->value = in;
}

namespace {

enum class Property { Position, Rotation, Scale, Active, Color, Text };
enum class Ease { Linear, In, Out, InOut };

// A text track fills `text` and the others fill `value` from x onwards, so an active key has its 0
// or 1 in x.
struct Key {
  float frame = 0.0f;
  glm::vec4 value{0.0f};
  std::string text;
};

float Eased(Ease ease, float t) {
  switch (ease) {
    case Ease::In: return t * t;
    case Ease::Out: return t * (2.0f - t);
    // The two halves meet at t = 0.5, where both give 0.5; t = 0.25 gives 0.125 and t = 0.75 gives
    // 0.875.
    case Ease::InOut: return t < 0.5f ? 2.0f * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::Linear: break;
  }
  return t;
}

Property PropertyNamed(const std::string& name) {
  static const std::pair<const char*, Property> names[] = {{"position", Property::Position}, {"rotation", Property::Rotation},
                                                          {"scale", Property::Scale},       {"active", Property::Active},
                                                          {"color", Property::Color},       {"text", Property::Text}};
  for (auto& [n, p] : names) {
    if (name == n) return p;
  }
  // Thrown errors of the reading code end in Initialize, which logs them and drops the timeline.
  throw std::runtime_error("unknown property '" + name + "'");
}

Ease EaseNamed(const std::string& name) {
  if (name == "Linear") return Ease::Linear;
  if (name == "In") return Ease::In;
  if (name == "Out") return Ease::Out;
  if (name == "InOut") return Ease::InOut;
  throw std::runtime_error("unknown ease '" + name + "'");
}

// How many numbers must follow the frame in a key. Text keys hold a string and are read apart.
size_t ValueCount(Property p) {
  switch (p) {
    case Property::Position:
    case Property::Rotation:
    case Property::Scale: return 3;
    case Property::Color: return 4;
    case Property::Active: return 1;
    case Property::Text: return 0;
  }
  return 0;
}

// In seconds. It covers rounding when frame times are summed, both at the sequence's end and at
// the events' edges.
constexpr float EndTolerance = 1e-4f;

Object* Below(Object& root, const std::string& path) {
  if (path.empty()) return &root;
  Transform* t = root.GetTransform().Find(path);
  return t ? &t->GetObject() : nullptr;
}

}  // namespace

// One property of one object over time. The keys must be sorted by frame, which Read sees to.
struct Sequence::Track {
  Property property = Property::Position;
  Ease ease = Ease::Linear;
  Ref<Object> target;
  std::vector<ColorTarget*> colors;  // for colour tracks, found at initialisation
  glm::vec3 base{0.0f};               // relative position tracks add to it
  bool relative = false;
  std::vector<Key> keys;

  float LastFrame() const { return keys.empty() ? 0.0f : keys.back().frame; }

  // The key pair around a frame and the eased fraction between them.
  void Around(float frame, const Key*& a, const Key*& b, float& t) const {
    // Needs at least one key, which Apply checks first. Outside the keys both pointers name the
    // same one, so the value is held.
    a = b = &keys.front();
    t = 0.0f;
    if (frame <= keys.front().frame) return;
    if (frame >= keys.back().frame) {
      a = b = &keys.back();
      return;
    }
    // Finds the first key after the frame; the tests above ensure that it exists and has a key
    // before it. Of several keys on one frame, the last becomes `a`.
    auto next = std::upper_bound(keys.begin(), keys.end(), frame, [](float f, const Key& k) { return f < k.frame; });
    b = &*next;
    a = &*(next - 1);
    const float span = b->frame - a->frame;
    t = span > 0.0f ? Eased(ease, (frame - a->frame) / span) : 1.0f;
  }

  void Apply(float frame) {
    // The target can be missing from the start or gone by now; the track then does nothing.
    Object* o = target.Get();
    if (!o || keys.empty()) return;
    const Key *a, *b;
    float t;
    Around(frame, a, b, t);
    const glm::vec4 v = a->value + (b->value - a->value) * t;
    Transform& tr = o->GetTransform();
    switch (property) {
      case Property::Position: tr.SetLocalPosition(glm::vec3(v) + (relative ? base : glm::vec3(0.0f))); break;
      case Property::Rotation: tr.SetLocalEulerAngles(glm::vec3(v)); break;
      case Property::Scale: tr.SetLocalScale(glm::vec3(v)); break;
      case Property::Active: {
        // Steps: the key at or before the frame holds.
        const bool active = (t >= 1.0f ? b : a)->value.x > 0.5f;
        // Set on a change only, so a held key does not switch the object again on every sample.
        if (o->ActiveSelf() != active) o->SetActive(active);
        break;
      }
      case Property::Color:
        for (ColorTarget* c : colors) c->SetColor(v);
        break;
      case Property::Text:
        for (auto& c : o->Components()) {
          if (auto* text = dynamic_cast<TextTarget*>(c.get()); text && c->IsAlive()) {
            // Text steps as the active state does, and only the first living text component of the
            // object takes it.
            text->SetText((t >= 1.0f ? b : a)->text);
            break;
          }
        }
        break;
    }
  }
};

namespace {

// A preset's timeline, parsed once and shared by every sequence that names it.
struct SequencePreset {
  Json doc;
};

std::shared_ptr<SequencePreset> LoadPreset(const std::string& name, std::string& error) {
  auto json = Resources::LoadJson("sequences/" + name, error);
  if (!json) return nullptr;
  return std::make_shared<SequencePreset>(SequencePreset{std::move(*json)});
}

}  // namespace

QUOR_ASSET_LOADER_ON_ANY_THREAD(SequencePreset, LoadPreset);

Sequence::Sequence() = default;
Sequence::~Sequence() = default;

void Sequence::Fields(FieldVisitor& f) {
  Component::Fields(f);
  f("FrameRate", FrameRate);
  f("Length", Length);
  f("UnscaledTime", UnscaledTime);
  f("Loop", Loop);
  f("Preset", Preset);
  f("Tracks", Tracks);
  f("Events", Events);
}

// Works on the raw fields, before the component has them, and asks for the same type and name that
// Initialize will load.
void Sequence::PrefetchAssets(const Json& fields) const {
  if (auto preset = fields.find("Preset"); preset != fields.end() && preset->is_string()) {
    Resources::PrefetchErased(typeid(SequencePreset), preset->get<std::string>());
  }
}

void Sequence::Initialize() {
  if (initialized_) return;
  // Set before the work starts, so a call back into the sequence from an event's OnInitialize does
  // not read everything twice.
  initialized_ = true;
  Object& self = GetObject();
  // Paths start at the parent when there is one, so a sequence can animate its siblings; an empty
  // path means that root itself.
  Object& root = self.Parent() ? *self.Parent() : self;
  int presetLength = 0;
  try {
    if (!Preset.empty()) {
      std::string error;
      auto loaded = std::static_pointer_cast<const SequencePreset>(
          Resources::LoadErased(typeid(SequencePreset), Preset, error));
      if (!loaded) throw std::runtime_error(error);
      const Json* preset = &loaded->doc;
      presetLength = preset->value("Length", 0);
      // A preset's frame rate replaces the component's own, while for the length below the
      // component's own comes first.
      if (preset->contains("FrameRate")) FrameRate = preset->at("FrameRate").get<int>();
      Read(preset->value("Tracks", nlohmann::json::array()), preset->value("Events", nlohmann::json::array()), root);
    }
    // The component's tracks follow the preset's and so are applied after them: where both drive
    // the same property, these win.
    Read(Tracks.value, Events.value, root);
  } catch (const std::exception& e) {
    Log::Error("Sequence " + self.Path() + ": " + e.what());
    // An error in any key or event drops all of them, the preset's included, so that no half-read
    // timeline plays.
    tracks_.clear();
    events_.clear();
  }
  if (FrameRate <= 0) FrameRate = 60;
  totalLength_ = Length > 0 ? Length : presetLength;
  // Without a given length the last key or event end decides: a last key at 42.5 counts as 43, and
  // an event starting at 30 with length 20 makes it 50.
  if (totalLength_ <= 0) {
    for (const Track& t : tracks_) totalLength_ = std::max(totalLength_, static_cast<int>(std::ceil(t.LastFrame())));
    for (const auto& e : events_) totalLength_ = std::max(totalLength_, e->Start + e->Length);
  }
  // Called after all tracks and events are read and the total length is known.
  for (auto& e : events_) e->OnInitialize();
}

void Sequence::Read(const nlohmann::json& tracks, const nlohmann::json& events, Object& root) {
  for (const auto& in : tracks) {
    Track t;
    t.property = PropertyNamed(in.at("Property").get<std::string>());
    if (in.contains("Ease")) t.ease = EaseNamed(in["Ease"].get<std::string>());
    t.relative = in.value("Relative", false);
    const std::string path = in.value("Target", std::string());
    Object* target = Below(root, path);
    if (!target) Log::Warning("Sequence " + GetObject().Path() + ": no object '" + path + "' to animate");
    t.target.Reset(target);
    // Taken once, when the timeline is read, so a relative track played again starts from the same
    // place and does not drift.
    if (target) t.base = target->GetTransform().LocalPosition();
    const size_t n = ValueCount(t.property);
    for (const auto& k : in.at("Keys")) {
      if (!k.is_array() || k.empty()) throw std::runtime_error("a key must be [frame, values...]");
      Key key;
      key.frame = k[0].get<float>();
      if (t.property == Property::Text) {
        key.text = k.at(1).get<std::string>();
      } else {
        if (k.size() != n + 1) throw std::runtime_error("a key of '" + in["Property"].get<std::string>() + "' needs " + std::to_string(n) + " values");
        for (size_t i = 0; i < n; ++i) key.value[static_cast<int>(i)] = k[i + 1].get<float>();
      }
      t.keys.push_back(std::move(key));
    }
    // Keys may come in any order. Those on the same frame keep theirs, which allows a jump: the
    // value runs up to the first and goes on from the last.
    std::stable_sort(t.keys.begin(), t.keys.end(), [](const Key& a, const Key& b) { return a.frame < b.frame; });
    if (t.property == Property::Color && target) {
      if (in.value("Children", false)) {
        for (Component* c : target->GetComponentsInChildren<Component>(true)) {
          if (auto* color = dynamic_cast<ColorTarget*>(c)) t.colors.push_back(color);
        }
      } else {
        for (auto& c : target->Components()) {
          if (auto* color = dynamic_cast<ColorTarget*>(c.get())) t.colors.push_back(color);
        }
      }
    }
    tracks_.push_back(std::move(t));
  }
  for (const auto& in : events) {
    const std::string type = in.at("Type").get<std::string>();
    auto event = SequenceEvent::Create(type);
    if (!event) throw std::runtime_error("unknown event type '" + type + "'");
    nlohmann::json fields = in;
    // Type and Owner are used here and taken out, as they are not the event's own fields.
    fields.erase("Type");
    const std::string owner = fields.value("Owner", std::string());
    fields.erase("Owner");
    FieldReadContext ctx{"event " + type + " of " + GetObject().Path(), nullptr};
    ReadFields(fields, [&](FieldVisitor& v) { event->Fields(v); }, ctx);
    // A path that finds nothing leaves the event with a null owner.
    event->owner_ = Below(root, owner);
    event->sequence_ = this;
    events_.push_back(std::move(event));
  }
}

// 90 frames at 60 per second last 1.5 s. The fallback to 60 serves calls made before Initialize
// has corrected the rate.
float Sequence::Duration() const { return static_cast<float>(totalLength_) / static_cast<float>(FrameRate > 0 ? FrameRate : 60); }

void Sequence::Play() {
  Initialize();
  ResetEvents();
  playing_ = true;
  // Remembers the frame of the start, so that OnFrame in the same frame does not already add its
  // delta; time 0 is thus shown for a whole frame.
  playedFrame_ = quor::Time::FrameCount();
  frame_ = 0;
  time_ = 0.0f;
  Sample(0.0f);
  if (totalLength_ == 0) {
    // Nothing to wait for: it ends where it starts.
    playing_ = false;
  }
}

// Rewinds without sampling: events under way are stopped, but the objects stay as they were last
// posed.
void Sequence::Stop() {
  Initialize();
  ResetEvents();
  playing_ = false;
  frame_ = 0;
  time_ = 0.0f;
}

void Sequence::Pause() {
  Initialize();
  if (!playing_) return;
  playing_ = false;
  for (auto& e : events_) {
    // Only events between their trigger and their finish hear of the pause.
    if (e->triggered_ && !e->finished_) e->OnPause();
  }
}

void Sequence::Resume() {
  Initialize();
  // At the end there is nothing left to resume; Play starts over.
  if (playing_ || frame_ >= totalLength_) return;
  playing_ = true;
  playedFrame_ = quor::Time::FrameCount();
}

// Jumps to a frame, held within the timeline, and poses it at once, whether playing or not. Events
// on the way are fired or set back by SampleEvents.
void Sequence::SetFrame(int frame) {
  Initialize();
  frame_ = std::clamp(frame, 0, totalLength_);
  time_ = static_cast<float>(frame_) / static_cast<float>(FrameRate);
  Sample(time_);
}

void Sequence::OnFrame() {
  if (!playing_ || playedFrame_ == quor::Time::FrameCount()) return;
  time_ += UnscaledTime ? quor::Time::UnscaledDeltaTime() : quor::Time::DeltaTime();
  const float end = Duration();
  // Frame times add up in floats: a hair short of the end is the end.
  if (Loop && end > 0.0f && time_ >= end - EndTolerance) {
    // The overshoot carries into the next pass: 1.52 s in a 1.5 s loop goes on at 0.02 s. The
    // subtraction can fall just below 0 through the tolerance, hence the max.
    time_ = std::max(0.0f, time_ - end);
    ResetEvents();
    frame_ = std::min(totalLength_, static_cast<int>(std::floor(time_ * static_cast<float>(FrameRate))));
  } else if (time_ >= end - EndTolerance) {
    time_ = end;
    frame_ = totalLength_;
    playing_ = false;
  } else {
    frame_ = std::min(totalLength_, static_cast<int>(std::floor(time_ * static_cast<float>(FrameRate))));
  }
  Sample(playing_ ? time_ : end);
}

void Sequence::Sample(float time) {
  // While playing, the frame is fractional and the values move smoothly between frames. Otherwise
  // the whole frame counts, so the end lands exactly on totalLength_.
  const float frame = playing_ ? time * static_cast<float>(FrameRate) : static_cast<float>(frame_);
  for (Track& t : tracks_) t.Apply(frame);
  SampleEvents(time);
}

// Brings each event to the given time. One that a long frame skipped over still gets its trigger,
// a last update and its finish, all in this one pass.
void Sequence::SampleEvents(float time) {
  const float rate = static_cast<float>(FrameRate);
  for (auto& e : events_) {
    const float start = static_cast<float>(e->Start) / rate;
    if (time + EndTolerance < start) {
      // The time has gone back before the start: a running event is stopped, and both flags are
      // cleared so that it can trigger again.
      if (e->triggered_ && !e->finished_) e->OnStop();
      e->triggered_ = e->finished_ = false;
      continue;
    }
    if (e->finished_) continue;
    if (!e->triggered_) {
      e->triggered_ = true;
      e->OnTrigger();
    }
    const float since = std::clamp(time - start, 0.0f, e->Duration());
    const bool done = time - start + EndTolerance >= e->Duration();
    // The last update passes the exact duration, even when the time is a hair short of it or well
    // past it, so an event can rely on reaching its end.
    e->OnUpdate(done ? e->Duration() : since);
    if (done) {
      e->finished_ = true;
      e->OnFinish();
    }
  }
}

// Makes all events ready to trigger again. Those under way hear OnStop rather than OnFinish, also
// when a loop wraps.
void Sequence::ResetEvents() {
  for (auto& e : events_) {
    if (e->triggered_ && !e->finished_) e->OnStop();
    e->triggered_ = e->finished_ = false;
  }
}

}  // namespace quor
