#pragma once

#include "platform/core/Component.h"

namespace ws {
class EventSystem;
class Object;
} // namespace ws

// The focus speaks: where the keyboard or switch focus lands, the app says
// the object's name (SpokenNameFor) as speech, cutting off what was said
// before; the scan waits for it as for any speech. A pointer never moves the
// focus, so a touch or a click says nothing more than it did. It sits on the
// audio player, which lives as long as the app.
class FocusSpeech final : public ws::Component {
public:
    FocusSpeech() = default;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static void SayNameOf(ws::Object& focused);

    ws::EventSystem* events = nullptr;
    int landingObserver = 0;
};
