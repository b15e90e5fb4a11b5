#pragma once

#include "platform/time/Tween.h"

#include <vector>

namespace ws {

// Several tweens started together, each at its own time from the moment the
// sequence plays:
//
//   Sequence harbour;
//   harbour.Insert(0, TweenRequest::Move(*ship, shipTarget, 4));
//   harbour.Insert(5.5, TweenRequest::Move(*seal, sealTarget, 1));
//   harbour.Play();
//
// Each tween reads its start value when its own time comes.
class Sequence {
public:
    Sequence& Insert(double atSeconds, TweenRequest request);
    // Starts every inserted tween; the sequence can be played again.
    void Play();
    // Kills every tween the last Play started.
    void Kill();
    bool IsPlaying() const;

private:
    struct Entry {
        double at = 0;
        TweenRequest request;
    };
    std::vector<Entry> entries;
    std::vector<TweenHandle> playing;
};

} // namespace ws
