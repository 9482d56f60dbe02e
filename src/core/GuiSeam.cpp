/*
 * Forwards hit tests to a replaceable function, answering false while none is set, and detects
 * Android TV.
 */
#include "core/GuiSeam.h"

#include "platform/app/Application.h"

std::function<bool(const glm::vec3&)> GuiSeam::ViewInPosition;

bool GuiSeam::HasViewInPosition(const glm::vec3& screenPoint) { return ViewInPosition && ViewInPosition(screenPoint); }

bool GuiSeam::TV() { return quor::Application::Platform() == quor::RuntimePlatform::AndroidTV; }
