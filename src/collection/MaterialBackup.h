#pragma once

#include <memory>

#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

// Lets a view draw a model with a stand-in material and put the authored one back later:
// the material a renderer had when it was backed up. Never removed; a later backup
// overwrites it.
class MaterialBackup : public quor::Component {
 public:
  std::shared_ptr<quor::Material> PreviousMaterial;

  // Gives the renderer's object a backup, if it has none, holding its shared material now.
  static void Backup(quor::Renderer& renderer);
  // Every backed-up renderer under root (root and inactive objects included) gets its
  // backed-up material back.
  static void RestoreAll(quor::Object& root);
};
