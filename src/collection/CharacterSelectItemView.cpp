#include "collection/CharacterSelectItemView.h"

#include <limits>

#include "collection/Characters.h"
#include "interface/GuiButton.h"
#include "interface/TextSource.h"
#include "platform/app/Time.h"
#include "platform/math/Mathf.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

QUOR_COMPONENT(CharacterSelectItemView);

namespace {
constexpr float kNoSpeedLimit = std::numeric_limits<float>::infinity();
}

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
}

quor::Object* CharacterSelectItemView::Model() const {
  if (!Content || Content->Children().empty()) return nullptr;
  return Content->Children().front().get();
}

void CharacterSelectItemView::OnFrame() {
  quor::Transform& t = GetTransform();
  const float dt = quor::Time::DeltaTime();
  t.SetLocalPosition(quor::Mathf::SmoothDamp(t.LocalPosition(), TargetPosition, positionVelocity_, SmoothTime,
                                             kNoSpeedLimit, dt));
  t.SetLocalScale(quor::Mathf::SmoothDamp(t.LocalScale(), TargetScale, scaleVelocity_, SmoothTime,
                                          kNoSpeedLimit, dt));
  GuiView::OnFrame();
}

void CharacterSelectItemView::Selected(bool selected) {
  if (PlayButton) PlayButton->GetObject().SetActive(selected && Characters::IsOwned(Character.Name));
  if (SpecialBling) SpecialBling->GetObject().SetActive(false);
  if (SpecialInfo) {
    // A message on screen leaves through its outro rather than vanishing.
    quor::Object& info = SpecialInfo->GetObject();
    if (!info.ActiveSelf() || SpecialInfo->IsPlayingSequence("SpecialMessageOutro")) return;
    if (!SpecialInfo->HasSequence("SpecialMessageOutro")) {
      info.SetActive(false);
      return;
    }
    quor::Ref<quor::Object> keep(&info);
    SpecialInfo->Play("SpecialMessageOutro", [keep] {
      if (keep) keep->SetActive(false);
    });
  }
}
