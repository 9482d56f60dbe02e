#pragma once

#include "interface/GuiView.h"
#include "interface/GuiViews.h"
#include "platform/app/Log.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

// A view of the services fills its own field of the GUI registry when it wakes, so the
// registry's scene data need not name it; a second one is reported and left out.
template <class T, class Field>
void Register(GuiViews& views, quor::Ref<Field>& field, T& view) {
  Field* current = field.Get();
  if (current && current != &view) {
    quor::Log::Error("The GUI registry already has a " + view.TypeName() + "; the second one is not registered");
    return;
  }
  field.Reset(&view);
  for (auto& v : views.All) {
    if (v.Get() == &view) return;
  }
  views.All.emplace_back(&view);
}

// The registry's view of type T in that field, found among the loaded scenes (and
// registered) when the field is still empty; without a registry, the first one loaded.
template <class T>
T* RegisteredView(GuiViews* views, quor::Ref<GuiView>* field) {
  if (views) {
    if (T* view = dynamic_cast<T*>(field->Get())) return view;
  }
  T* found = quor::Object::FindFirst<T>(true);
  if (found && views) Register(*views, *field, *found);
  return found;
}
