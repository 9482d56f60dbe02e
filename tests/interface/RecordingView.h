/*
 * Stands in for a real view in GUI tests: its callbacks append lines to one shared vector, so the
 * order of calls across several views can be compared. Scenes set the answers through Fields, but
 * the journal has to come from Attach once they are loaded; calls before that leave no trace.
 */
#pragma once

#include <string>
#include <vector>

#include "interface/Gui.h"
#include "interface/GuiView.h"
#include "platform/scene/Fields.h"
#include "platform/scene/Object.h"

namespace quor::testing {

// A view that writes every call it gets into a journal and answers as its fields say.
class RecordingView : public GuiView {
 public:
  bool TakesBegin = false;
  bool TakesEnd = false;
  bool Grabs = false;
  bool TakesMenu = false;
  // Not owned: the vector must outlive the calls made to the view.
  std::vector<std::string>* Journal = nullptr;

  void Fields(FieldVisitor& f) override {
    GuiView::Fields(f);
    f("TakesBegin", TakesBegin);
    f("TakesEnd", TakesEnd);
    f("Grabs", Grabs);
    f("TakesMenu", TakesMenu);
  }
  bool OnTouchBegan(int index, const glm::vec3&) override {
    Note("began " + std::to_string(index));
    // Noted before the grab, so whatever the grab sets off stands later in the journal.
    if (Grabs) Gui::Instance()->GrabTouch(this, index);
    return TakesBegin;
  }
  bool OnTouchEnded(int index, const glm::vec3&, bool inside) override {
    Note("ended " + std::to_string(index) + (inside ? " in" : " out"));
    return TakesEnd;
  }
  void OnTouchCancel(int index) override { Note("cancel " + std::to_string(index)); }
  void OnHoverBegan(const glm::vec3&) override { Note("hover+"); }
  void OnHoverEnded(const glm::vec3&) override { Note("hover-"); }
  bool OnMenuButton() override {
    Note("menu");
    return TakesMenu;
  }
  void Show() override {
    GuiView::Show();
    Note("show");
  }

  // Hands every recording view of the loaded scenes the journal.
  static void Attach(std::vector<std::string>& journal) {
    for (auto* v : Object::FindAll<RecordingView>(true)) v->Journal = &journal;
  }

 private:
  void Note(const std::string& what) {
    // Touch 0 on an object named A gives "A began 0".
    if (Journal) Journal->push_back(GetObject().Name() + " " + what);
  }
};

}  // namespace quor::testing
