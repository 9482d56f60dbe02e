#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/app/DateTime.h"
#include "platform/audio/AudioSource.h"
#include "platform/math/Bounds.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "world/PrefabInterface.h"

namespace quor {
class Sequence;
class Object;
}
class FriendPlatform;

// A numbered landing platform. Each time it is placed it may offer one item (a supply box,
// a character trial, the rate prompt or the Facebook prompt), spaced out over the run; it
// opens the item's view when the lander lands on it, sounds an alarm while the lander falls
// fast towards it, shows the support column that fits the ground, and lights the lamp that
// tells the loop and whether it was reached.
class Platform : public quor::Component, public PrefabInterface {
 public:
  enum class Item { None, SupplyBox, TryCharacter, RateUs, FacebookPrompt };

  // What the item choice reads from the save, the game and the accounts.
  struct ItemState {
    quor::DateTime Now;
    bool TryingCharacter = false;
    int32_t LanderPlatform = 0;
    int32_t MaxLanderPlatform = 0;
    int32_t ArrivalPlatform = 0;
    quor::DateTime SupplyBoxLandingTime;
    quor::DateTime NextTryCharacterAt;
    int32_t LastShowRateUsPlatform = 0;
    int32_t LastFacebookPromptPlatform = 0;
    bool CharacterArrived = false;
    bool DisableFacebookPrompt = false;
    // None when there is no Facebook manager.
    std::optional<bool> FacebookSignedIn;

    static ItemState Current();
  };

  // The numbers of the platforms that last received each item in this run (-1: none), and
  // the highest of them ever reached. Shared by all platforms, never stored.
  struct RunCounters {
    int sessionSupplyBox = -1;
    int sessionLastTryCharacter = -1;
    int sessionLastShowRateUs = -1;
    int sessionLastFacebookPrompt = -1;
    int lastSessionItem = -1;
  };
  static RunCounters& Counters();

  quor::Ref<quor::Object> AlarmSequence;  // its timeline sequence plays while the alarm sounds
  quor::Ref<quor::AudioSource> AlarmSound;
  quor::Ref<quor::Object> Label;
  int Index = 0;
  quor::Ref<quor::Object> VerticalColumn;
  quor::Ref<quor::Object> LeftColumn;
  quor::Ref<quor::Object> RightColumn;
  quor::Ref<quor::Object> SupplyBox;
  std::vector<quor::Ref<quor::Object>> LightSequence;
  quor::Ref<::FriendPlatform> FriendMarker;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  void Place(int newIndex) override;
  // Shows the one support column that meets the terrain below.
  void UpdateColumn();
  // The current lander is in flight, falling fast, and would come down on this platform.
  bool FallingOnThisPlatform() const;
  void OnLand();
  void ShowSupplyBox();
  bool ShowsSupplyBox() const { return showSupplyBox_; }
  Item Offered() const;

  // The item number n gets, if any, updating the run counters.
  static Item ChooseItem(int n, const ItemState& state, RunCounters& counters);
  // The lamp lit for a platform: one step further once reached; -1 with no lamps.
  static int LitLamp(int loop, int maxLanderPlatform, int index, int lamps);

  // Halves [min, max] up to `steps` times towards the time at which the trajectory's
  // height is `target`.
  template <class Trajectory>
  static float TimeAtHeight(const Trajectory& trajectory, float target, int steps, float min, float max) {
    for (;;) {
      const float mid = (min + max) * 0.5f;
      const float y = trajectory.Position(mid).y;
      if (steps == 0 || std::abs(y - target) < 0.01f) return mid;
      --steps;
      if (target < y) min = mid;
      else max = mid;
    }
  }

  // A body falling along the trajectory (drag only) meets the top of `deck`, within four
  // half widths of its middle, in the next four seconds.
  template <class Trajectory>
  static bool FallingOn(const Trajectory& trajectory, const glm::vec3& position, const glm::vec3& velocity,
                        const quor::Bounds& deck, float platformX) {
    const float top = deck.Max().y;
    if (velocity.y >= 0.0f || position.y <= top) return false;
    const float t = TimeAtHeight(trajectory, top, 20, 0.0f, 4.0f);
    return std::abs(trajectory.Position(t).x - platformX) < 4.0f * deck.Extents.x;
  }

 private:
  quor::Sequence* Alarm() const;
  void UpdateAlarm();
  void UpdateLamps();
  void UpdateFriendMarker();

  glm::vec3 lastPosition_{0.0f};
  // The lamp last lit (-1: none), so that the lamps are walked only when it changes; -2 until
  // they are first set.
  int litLamp_ = -2;
  bool showSupplyBox_ = false;
  bool showTryCharacter_ = false;
  bool showRateUs_ = false;
  bool showFacebookPrompt_ = false;
};
