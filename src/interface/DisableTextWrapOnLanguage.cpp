/*
 * Compares the current language with the configured list once, when the component begins, and on a
 * match turns wrapping off on the text mesh beside it; a later language change is not followed.
 */
#include "interface/DisableTextWrapOnLanguage.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"
#include "platform/text/Localization.h"
#include "platform/text/TextMesh.h"

QUOR_COMPONENT(DisableTextWrapOnLanguage);

void DisableTextWrapOnLanguage::Fields(quor::FieldVisitor& f) { f("Languages", Languages); }

void DisableTextWrapOnLanguage::OnBegin() {
  auto* localization = quor::Localization::Instance();
  if (!localization) return;
  if (std::find(Languages.begin(), Languages.end(), localization->CurrentLanguage()) == Languages.end()) return;
  if (auto* text = GetObject().GetComponent<quor::TextMesh>()) {
    text->WordWrap = false;
    // Requests a rebuild so that the changed flag takes effect.
    text->MarkForRebuild();
  }
}
