#pragma once

namespace ws {

class Scene;

// A component that places things by the screen's layout class or size. When
// the screen changes size (a rotation, a window resize), the engine tells
// every receiver of the scene, shown or hidden, at the start of the next
// frame: first those of the Screen pass (the drawing layers, which fit
// their roots to the new size), then those of the Frames pass (the designed
// frames of a screen), then those of the Content pass (controllers that
// place things relative to the designed frames, in screen positions).
class LayoutReceiver {
public:
    enum class Pass { Screen, Frames, Content };

    virtual ~LayoutReceiver() = default;
    virtual Pass LayoutPass() const { return Pass::Content; }
    virtual void OnLayoutChanged() = 0;
};

// Tells every layout receiver of `scene`, pass by pass, in scene order.
void TellLayoutReceivers(Scene& scene);

} // namespace ws
