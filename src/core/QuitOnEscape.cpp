/*
 * Asks the application to quit in the frame in which Escape goes down.
 */
#include "core/QuitOnEscape.h"

#include "platform/app/Application.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(QuitOnEscape);

void QuitOnEscape::OnFrame() {
  if (quor::Input::Current().KeyDown(quor::KeyCode::Escape)) quor::Application::Quit();
}
