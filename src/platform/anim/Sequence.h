#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "platform/anim/SequenceEvent.h"
#include "platform/scene/Component.h"
#include "platform/scene/Fields.h"

namespace quor {

class Object;

// The raw timeline of a sequence in data, read when the sequence is initialised.
struct SequenceTimeline {
  nlohmann::json value = nlohmann::json::array();
};

template <>
struct FieldTraits<SequenceTimeline> : PlainFieldTraits<SequenceTimeline> {
  static void Read(const Json& in, void* f, FieldReadContext& ctx);
  static Json Write(const void* f) { return static_cast<const SequenceTimeline*>(f)->value; }
  static const FieldOps& Ops() {
    static const FieldOps ops{&Read, &Write, &PlainFieldTraits<SequenceTimeline>::Copy};
    return ops;
  }
};

// A timeline of Length frames at FrameRate frames per second: tracks that key the local
// position, rotation (Euler degrees), scale, activation, colour (a ColorTarget) or text (a
// TextTarget) of objects below the sequence's parent, and custom events (SequenceEvent).
//
//   {"type": "quor.Sequence", "Length": 18, "Preset": "FadeIn",
//    "Tracks": [{"Target": "Content", "Property": "scale", "Ease": "Out",
//                "Keys": [[0, 0.8, 0.8, 1], [18, 1, 1, 1]]}],
//    "Events": [{"Type": "TypeTextEvent", "Owner": "Content/Text", "Start": 0, "Length": 30}]}
//
// Target paths are relative to the sequence object's parent ("" is the parent itself).
// Keys are [frame, values...]: three numbers for position, rotation and scale, four for a
// colour, one for activation (above 0.5 is active), a string for text. Between keys a
// track eases ("Linear", "In", "Out", "InOut"); activation and text step. A position track
// with "Relative": true adds to the target's local position at initialisation. A colour
// track with "Children": true colours every ColorTarget in the target's subtree.
// A Preset names data/resources/sequences/<name>.json, a reusable timeline whose length,
// frame rate, tracks and events come first; the sequence's own tracks and events follow.
//
// Playing advances on game time (unscaled with UnscaledTime) in the sequence's own frame
// step, so it runs only while its object is active. The end is exact: the frame that
// reaches the last frame samples it, stops, and from then on CurrentFrame() == GetLength()
// and IsPlaying() is false until the sequence is played, stopped or set again. A Loop
// sequence never reaches that end: it plays on from its first frame.
class Sequence : public Component {
 public:
  int FrameRate = 60;
  // 0: the preset's length, else the last key's or event's end.
  int Length = 0;
  bool UnscaledTime = false;
  // Starts over at its end instead of stopping, until it is stopped.
  bool Loop = false;
  std::string Preset;
  SequenceTimeline Tracks;
  SequenceTimeline Events;

  Sequence();
  ~Sequence() override;

  void Fields(FieldVisitor& f) override;
  void PrefetchAssets(const Json& fields) const override;
  void OnFrame() override;

  // Reads the timeline and finds its targets; later calls do nothing. Every operation
  // below initialises first. A malformed timeline is logged and leaves the sequence empty.
  void Initialize();
  bool Initialized() const { return initialized_; }

  // From the first frame.
  void Play();
  // Not playing, back at frame 0; the animated objects keep their look.
  void Stop();
  void Pause();
  void Resume();
  // Samples that frame (clamped to 0..length) and holds it while not playing.
  void SetFrame(int frame);

  int GetLength() const { return totalLength_; }
  int CurrentFrame() const { return frame_; }
  bool IsPlaying() const { return playing_; }
  float Duration() const;
  // Seconds from the first frame.
  float Time() const { return time_; }

  const std::vector<std::unique_ptr<SequenceEvent>>& EventList() const { return events_; }

 private:
  struct Track;

  void Read(const nlohmann::json& tracks, const nlohmann::json& events, Object& root);
  void Sample(float time);
  void SampleEvents(float time);
  void ResetEvents();

  bool initialized_ = false;
  bool playing_ = false;
  int64_t playedFrame_ = -1;  // the frame count of the Play call: no advance in that frame
  int totalLength_ = 0;
  int frame_ = 0;
  float time_ = 0.0f;
  std::vector<Track> tracks_;
  std::vector<std::unique_ptr<SequenceEvent>> events_;
};

}  // namespace quor
