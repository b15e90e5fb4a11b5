#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"

#include <cstdint>
#include <functional>

namespace ws {

class Object;

enum class TweenProperty {
    Position, // screen position in pixels
    Rotation, // rotation relative to the screen, degrees, the shorter way
    Scale,    // local scale
};

struct TweenOptions {
    // Seconds before the tween begins. It reads its start value when it begins.
    double delay = 0;
    // Runs in the tween step of the frame in which the tween reaches its target.
    std::function<void()> onComplete;
};

// One animation, not yet started. MoveTo / RotateTo / ScaleTo start one at
// once; a Sequence starts several at given times.
struct TweenRequest {
    Ref<Object> target;
    TweenProperty property = TweenProperty::Position;
    Vec3 to{};
    double duration = 0;
    TweenOptions options;

    static TweenRequest Move(Object& target, Vec3 position, double duration, TweenOptions options = {});
    static TweenRequest Rotate(Object& target, float degrees, double duration, TweenOptions options = {});
    static TweenRequest Scale(Object& target, Vec3 scale, double duration, TweenOptions options = {});
};

class TweenHandle {
public:
    TweenHandle() = default;

    // Stops the tween where it is; its completion callback does not run.
    void Kill() const;
    bool IsPlaying() const;
    std::uint64_t Id() const { return id; }

private:
    friend class Scheduler;
    explicit TweenHandle(std::uint64_t tweenId) : id(tweenId) {}

    std::uint64_t id = 0;
};

// The one easing of every tween: quadratic ease-in-out (slow start, slow
// end, half way at half the time).
double Ease(double t);

// Tweens belong to their target object: they stop when it is destroyed and
// when the screen is left (unless it survives screen changes). A hidden
// target keeps animating, so its completion callback still runs.
TweenHandle StartTween(TweenRequest request);
TweenHandle MoveTo(Object& target, Vec3 position, double duration, TweenOptions options = {});
TweenHandle RotateTo(Object& target, float degrees, double duration, TweenOptions options = {});
TweenHandle ScaleTo(Object& target, Vec3 scale, double duration, TweenOptions options = {});
void KillTweens(const Object& target);

} // namespace ws
