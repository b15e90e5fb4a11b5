/*
 * Builds tween requests and passes them, like the kill and playing queries, to whichever scheduler
 * is current at the time of the call. MoveTo, RotateTo and ScaleTo go through StartTween, so a
 * missing scheduler is dealt with there. The easing curve is a pure function beside them.
 */
#include "platform/time/Tween.h"

#include "platform/core/Log.h"
#include "platform/core/Object.h"
#include "platform/time/Scheduler.h"

namespace ws {

TweenRequest TweenRequest::Move(Object& target, Vec3 position, double duration, TweenOptions options) {
    return {&target, TweenProperty::Position, position, duration, std::move(options)};
}

TweenRequest TweenRequest::Rotate(Object& target, float degrees, double duration, TweenOptions options) {
    // The angle travels in x, so one request type can carry all three properties.
    return {&target, TweenProperty::Rotation, Vec3{degrees, 0, 0}, duration, std::move(options)};
}

TweenRequest TweenRequest::Scale(Object& target, Vec3 scale, double duration, TweenOptions options) {
    return {&target, TweenProperty::Scale, scale, duration, std::move(options)};
}

double Ease(double t) {
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    // Two parabolas meet at (0.5, 0.5): t = 0.25 gives 2 * 0.0625 = 0.125, and t = 0.75 gives u =
    // 0.5 and 1 - 0.125 = 0.875.
    if (t < 0.5)
        return 2 * t * t;
    const double u = 2 - 2 * t;
    return 1 - u * u / 2;
}

void TweenHandle::Kill() const {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->KillTween(*this);
}

bool TweenHandle::IsPlaying() const {
    const Scheduler* scheduler = Scheduler::Current();
    return scheduler && scheduler->IsPlaying(*this);
}

TweenHandle StartTween(TweenRequest request) {
    if (Scheduler* scheduler = Scheduler::Current())
        return scheduler->StartTween(std::move(request));
    // The request is dropped here, so its completion callback does not run.
    Log::Error("a tween was not started: no scheduler runs");
    return {};
}

TweenHandle MoveTo(Object& target, Vec3 position, double duration, TweenOptions options) {
    return StartTween(TweenRequest::Move(target, position, duration, std::move(options)));
}

TweenHandle RotateTo(Object& target, float degrees, double duration, TweenOptions options) {
    return StartTween(TweenRequest::Rotate(target, degrees, duration, std::move(options)));
}

TweenHandle ScaleTo(Object& target, Vec3 scale, double duration, TweenOptions options) {
    return StartTween(TweenRequest::Scale(target, scale, duration, std::move(options)));
}

void KillTweens(const Object& target) {
    if (Scheduler* scheduler = Scheduler::Current())
        scheduler->KillTweens(target);
}

} // namespace ws
