#pragma once

// The bundle version the game reports to its position server.
struct Build {
  static constexpr const char* BundleVersion = "15";
};
