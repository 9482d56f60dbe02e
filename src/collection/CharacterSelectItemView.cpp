/*
 * Moves and scales one carousel cell towards its targets and ties its model's animation to the
 * size it has reached. OnFrame eases position and scale, then derives the loop's weight from the
 * new scale. DressAnimator picks the animator from the first child of Content, so it has to run
 * after the model is in place. Selected switches the play button and clears the special message.
 */
#include "collection/CharacterSelectItemView.h"

#include <algorithm>
#include <limits>

#include "collection/CharacterSelectView.h"
#include "collection/Characters.h"
#include "interface/Gui.h"
#include "interface/GuiButton.h"
#include "interface/GuiViews.h"
#include "interface/TextSource.h"
#include "platform/anim/Animator.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CharacterSelectItemView);

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
constexpr std::string_view kPermanentLoop = "PermanentLoop";

// A cell far from the middle may be inactive when the carousel opens: its model's animator still
// counts, so that it eases in like the others once scrolled to.
quor::Animator* FirstAnimator(quor::Object& model) {
  for (quor::Animator* animator : model.GetComponentsInChildren<quor::Animator>(true)) {
    if (animator->Enabled()) return animator;
  }
  return nullptr;
}

// The loop starts at weight 0; OnFrame raises it as the cell grows.
void PoseForCarousel(quor::Animator& animator) {
  animator.SetBool("flying", true);
  animator.SetFloat("direction", 0.5f);
  animator.SetLayerWeight(kPermanentLoop, 0.0f);
}
}  // namespace

void CharacterSelectItemView::Fields(quor::FieldVisitor& f) {
  GuiView::Fields(f);
  f("Content", Content);
  f("Title", Title);
  f("SpecialText", SpecialText);
  f("SpecialInfo", SpecialInfo);
  f("SpecialBling", SpecialBling);
  f("PlayButton", PlayButton);
  f("CharacterButton", CharacterButton);
  f("TargetPosition", TargetPosition);
  f("TargetScale", TargetScale);
  f("SmoothTime", SmoothTime);
  f("Character", Character);
  f("Index", Index);
  f("Animator", Animator);
}

quor::Object* CharacterSelectItemView::Model() const {
  if (!Content || Content->Children().empty()) return nullptr;
  return Content->Children().front().get();
}

void CharacterSelectItemView::OnFrame() {
  quor::Transform& t = GetTransform();
  const float dt = quor::Time::DeltaTime();
  // SmoothDamp carries its velocity from one frame to the next, so each velocity lives in a
  // member. With no speed limit, SmoothTime alone sets the pace.
  t.SetLocalPosition(quor::Mathf::SmoothDamp(t.LocalPosition(), TargetPosition, positionVelocity_, SmoothTime,
                                             kNoSpeedLimit, dt));
  t.SetLocalScale(quor::Mathf::SmoothDamp(t.LocalScale(), TargetScale, scaleVelocity_, SmoothTime,
                                          kNoSpeedLimit, dt));
  const GuiViews* views = Gui::Views();
  if (views && Animator) {
    // The loop fades in as the cell grows to the middle's size.
    const CharacterSelectView* carousel = views->CharacterSelect.Get();
    const float center = carousel ? carousel->CenterScale : 1.5f;
    // With a center of 1.5, scale 1 gives 0, 1.25 gives 0.5 and 1.5 gives 1. A center of 1 would
    // divide by zero, so the weight is then 0.
    const float w = center != 1.0f ? (t.LocalScale().x - 1.0f) / (center - 1.0f) : 0.0f;
    if (Animator->HasLayer(kPermanentLoop)) Animator->SetLayerWeight(kPermanentLoop, w);
    // A shrinking cell's spring may dip below its size for a moment: the clips stop rather than
    // run backwards.
    if (std::find(charactersWithPermanentLoop.begin(), charactersWithPermanentLoop.end(), Character.Name) !=
        charactersWithPermanentLoop.end()) {
      // At scale 0.9 and a center of 1.5, w is -0.2 and the speed 0.
      Animator->Speed = std::max(w, 0.0f);
    }
  }
  GuiView::OnFrame();
}

void CharacterSelectItemView::DressAnimator() {
  quor::Object* model = Model();
  Animator = model ? FirstAnimator(*model) : nullptr;
  if (Animator) PoseForCarousel(*Animator);
}

// Poses a model without touching the cell's own Animator.
void CharacterSelectItemView::DressModelAnimator(quor::Object& model) {
  if (quor::Animator* animator = FirstAnimator(model)) PoseForCarousel(*animator);
}

void CharacterSelectItemView::Selected(bool selected) {
  if (PlayButton) PlayButton->GetObject().SetActive(selected && Characters::IsOwned(Character.Name));
  if (SpecialBling) SpecialBling->GetObject().SetActive(false);
  if (SpecialInfo) {
    // A message on screen leaves through its outro rather than vanishing.
    quor::Object& info = SpecialInfo->GetObject();
    // A message that is hidden or already leaving is left alone, so a repeated call doesn't start
    // the outro again.
    if (!info.ActiveSelf() || SpecialInfo->IsPlayingSequence("SpecialMessageOutro")) return;
    if (!SpecialInfo->HasSequence("SpecialMessageOutro")) {
      info.SetActive(false);
      return;
    }
    // The callback runs later, when the object may be gone, so it holds a Ref it can test instead
    // of a bare reference.
    quor::Ref<quor::Object> keep(&info);
    SpecialInfo->Play("SpecialMessageOutro", [keep] {
      if (keep) keep->SetActive(false);
    });
  }
}
