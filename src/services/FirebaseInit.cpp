#include "services/FirebaseInit.h"

#include "platform/scene/ComponentRegistry.h"

QUOR_COMPONENT(FirebaseInit);
