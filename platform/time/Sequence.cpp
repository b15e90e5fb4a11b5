/*
 * Collects tween requests with start times; Play folds each time into the request's delay and
 * keeps the returned handles for Kill and IsPlaying.
 */
#include "platform/time/Sequence.h"

#include <algorithm>

namespace ws {

Sequence& Sequence::Insert(double atSeconds, TweenRequest request) {
    entries.push_back({atSeconds > 0 ? atSeconds : 0, std::move(request)});
    return *this;
}

void Sequence::Play() {
    playing.clear();
    for (const Entry& entry : entries) {
        TweenRequest request = entry.request;
        // An entry at 5.5 with a delay of 0.5 begins 6 seconds after Play.
        request.options.delay = entry.at + (request.options.delay > 0 ? request.options.delay : 0);
        playing.push_back(StartTween(std::move(request)));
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
