#include "platform/time/Sequence.h"

#include <algorithm>

namespace ws {

Sequence& Sequence::Insert(double atSeconds, TweenSpec spec) {
    entries.push_back({atSeconds > 0 ? atSeconds : 0, std::move(spec)});
    return *this;
}

void Sequence::Play() {
    playing.clear();
    for (const Entry& entry : entries) {
        TweenSpec spec = entry.spec;
        spec.options.delay = entry.at + (spec.options.delay > 0 ? spec.options.delay : 0);
        playing.push_back(StartTween(std::move(spec)));
    }
}

void Sequence::Kill() {
    for (const TweenHandle& tween : playing)
        tween.Kill();
    playing.clear();
}

bool Sequence::IsPlaying() const {
    return std::any_of(playing.begin(), playing.end(),
                       [](const TweenHandle& tween) { return tween.IsPlaying(); });
}

} // namespace ws
