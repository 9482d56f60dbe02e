/*
 * The save holds the setting: Toggle flips and stores it there, and ShowSetting reads it back to
 * switch the two objects, so the button shows what was stored.
 */
#include "interface/SoundButton.h"

#include "core/Game.h"
#include "core/SaveGame.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(SoundButton);

void SoundButton::Fields(quor::FieldVisitor& f) {
  GuiButton::Fields(f);
  f("On", On);
  f("Off", Off);
}

void SoundButton::OnBegin() {
  GuiButton::OnBegin();
  ShowSetting();
  Click = [this] { Toggle(); };
}

void SoundButton::Toggle() {
  SaveGame& save = SaveGame::Instance();
  save.SetSoundSetting(!save.SoundSetting());
  save.Save();
  // Without a game the choice is still stored and shown.
  if (Game::HasInstance()) Game::Instance().UpdateSoundSetting();
  ShowSetting();
}

void SoundButton::ShowSetting() {
  const bool on = SaveGame::Instance().SoundSetting();
  if (quor::Object* o = On.Get()) o->SetActive(on);
  if (quor::Object* o = Off.Get()) o->SetActive(!on);
}
