#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/scene/Component.h"

// An artwork tool: renders its camera once at the screen's size and writes the picture to
// "Stickers/<filename>@3x.png" under the working folder. Nothing in the game calls it.
class StickerCamera : public quor::Component {
 public:
  std::string filename;

  void Fields(quor::FieldVisitor& f) override;
  // False, with a logged reason, when there is no camera or the file cannot be written.
  bool TakeScreenshot();
  std::string Path() const { return "Stickers/" + filename + "@3x.png"; }
};

// The settings of an editor screenshot tool; the game never uses them.
class Screenshooter : public quor::Component {
 public:
  int SuperSize = 1;
  std::vector<glm::ivec2> Resolutions{{1920, 1080}, {2436, 1125}, {2732, 2048}};

  void Fields(quor::FieldVisitor& f) override;
};
