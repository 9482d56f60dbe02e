#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/routine/Routine.h"
#include "platform/scene/Ref.h"

// Moves a source's volume linearly from `from` to `to` over `seconds` of scaled time, once
// per physics step; at the end it sets `to` and pauses the source when asked.
quor::Routine AudioFade(quor::Ref<quor::AudioSource> source, float from, float to, float seconds, bool pause);
