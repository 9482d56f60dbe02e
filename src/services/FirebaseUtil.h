#pragma once

// The game's remote-configuration keys and their defaults.
class FirebaseUtil {
 public:
  // Hands the defaults to FirebaseInit, replacing any earlier ones; nothing without one.
  static void SetDefaults();
};
