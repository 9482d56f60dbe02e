/*
 * Runs the fade as a coroutine, with one volume change after each physics step it waits for.
 */
#include "flight/AudioFade.h"

#include "platform/app/Time.h"

quor::Routine AudioFade(quor::Ref<quor::AudioSource> source, float from, float to, float seconds, bool pause) {
  const double start = quor::Time::Elapsed();
  for (;;) {
    co_await quor::NextPhysicsStep();
    if (!source) co_return;
    const float elapsed = static_cast<float>(quor::Time::Elapsed() - start);
    // Zero seconds ends here, before the division.
    if (elapsed >= seconds) break;
    source->Volume = from + (to - from) * elapsed / seconds;
  }
  source->Volume = to;
  if (pause) source->Pause();
}
