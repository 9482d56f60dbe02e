#pragma once

#include "platform/scene/Fields.h"

// Where a noise-spaced generator places things, and how far apart.
struct GenerationRange {
  struct NumberRange {
    float Min = 0.0f;
    float Max = 0.0f;
    void Fields(quor::FieldVisitor& f) {
      f("Min", Min);
      f("Max", Max);
    }
  };

  float StartX = 0.0f;
  float EndX = 0.0f;
  NumberRange Distance;

  void Fields(quor::FieldVisitor& f) {
    f("StartX", StartX);
    f("EndX", EndX);
    f("Distance", Distance);
  }
};
