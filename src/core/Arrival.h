#pragma once

#include <cstdint>
#include <string>

#include "core/SingletonComponent.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Ref.h"

class Platform;
class GuiView;
class ArrivalHUDView;

// The supply ship of a paid ticket: set down on its platform once that platform is on screen,
// pointed at by the arrival marker, and opened (the character handed over) by a tap once the
// lander rests beside it, or at once when the lander lands beyond it.
class Arrival : public SingletonComponent<Arrival> {
 public:
  // Where the marker points on the standard ship.
  quor::Ref<quor::Object> HUDReference;
  // The standard ship model.
  quor::Ref<quor::Object> Content;
  // Parent of an event's own ship.
  quor::Ref<quor::Object> AlternateContent;
  // The arrival platform the ship was last placed for; -1 after a hand-over.
  int32_t positionedForPlatform = 0;
  quor::Ref<quor::Object> currentHUDReference;

  // How far a ship is placed above its platform before it is dropped onto the ground.
  static constexpr float DropHeight = 10.0f;
  static constexpr float DropRayLength = 50.0f;

  void Fields(quor::FieldVisitor& f) override;
  void OnBegin() override;
  void OnFrame() override;

  // Called by the landing handler once the landing is saved.
  void OnLand(Platform* platform);
  // The lander rests at the ship and the marker waits for the tap: no launch meanwhile.
  bool WaitingForTap() const;
  // Hands the arriving character over: the reveal, ownership, the ticket cleared.
  void GetCharacter();

  // Whether the lander at platform `lander` has reached the arrival platform `arrival`, in the
  // order the platforms are flown: a ship set down at the start of the next loop (platform 1
  // or 2 after a wrap) is not reached from the end of this one.
  static bool Reached(int32_t lander, int32_t arrival);

 private:
  // The ship set down for the save's arrival platform, once that platform is on screen.
  void Place(int32_t platform);
  bool InView() const;
  void ShowArrivalHUD();
  ArrivalHUDView* HUD() const;
  GuiView* Message() const;
};
