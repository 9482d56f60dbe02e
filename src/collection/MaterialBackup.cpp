/*
 * Keeps a renderer's material in a component on the renderer's own object, so that RestoreAll can
 * find it again from any root above.
 */
#include "collection/MaterialBackup.h"

#include "platform/scene/Object.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(MaterialBackup);

void MaterialBackup::Backup(quor::Renderer& renderer) {
  quor::Object& object = renderer.GetObject();
  MaterialBackup* backup = object.GetComponent<MaterialBackup>();
  if (!backup) backup = object.AddComponent<MaterialBackup>();
  backup->PreviousMaterial = renderer.SharedMaterial;
}

void MaterialBackup::RestoreAll(quor::Object& root) {
  for (quor::Renderer* renderer : root.GetComponentsInChildren<quor::Renderer>(true)) {
    if (const MaterialBackup* backup = renderer->GetObject().GetComponent<MaterialBackup>()) {
      renderer->SharedMaterial = backup->PreviousMaterial;
    }
  }
}
