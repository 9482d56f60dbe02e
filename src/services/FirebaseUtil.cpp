/*
 * Gives FirebaseInit its one default, without which InstallDefaults throws; call it before Init.
 */
#include "services/FirebaseUtil.h"

#include "services/FirebaseInit.h"

void FirebaseUtil::SetDefaults() {
  if (!FirebaseInit::HasInstance()) return;
  FirebaseInit::Dictionary defaults;
  defaults["try_character_frequency"] = int64_t{240};
  FirebaseInit::Instance().SetDefaults(std::move(defaults));
}
