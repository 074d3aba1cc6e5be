#pragma once
// Tweens on sound sources, in the family of the other DO shortcuts:
//
//   DOFade(music, 0, 1).OnComplete([&] { music.Stop(); });
//   DOKill(music, true); // a fade in progress jumps to its end and calls back
//
// Like every tween on a component, it dies silently once the source is destroyed.

#include "engine/audio/AudioSource.h"
#include "engine/tween/Tweens.h"

namespace engine {

// The source's volume, from its value when the tween starts to `to`.
inline Tween DOFade(AudioSource& source, float to, float duration) {
    AudioSource* s = &source;
    return detail::Start(source,
                         detail::MakeValue<float>([s] { return s->volume(); },
                                                  [s](float v) { s->SetVolume(v); }, to, duration));
}

} // namespace engine
