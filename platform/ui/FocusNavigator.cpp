#include "platform/ui/FocusNavigator.h"

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/time/Routine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Focusable.h"
#include "platform/ui/Image.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayerOrder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace ws {

namespace {

// The ring in design units: a dark band, a bright band inside it, and a thin
// dark band again, so it shows on light and dark pictures alike.
constexpr float RingGap = 6;
constexpr float RingThickness = 26;
constexpr float BrightInset = 5;
constexpr float BrightThickness = 14;
constexpr Color RingDark{0.08f, 0.06f, 0.22f, 1};
constexpr Color RingBright{1, 0.84f, 0.05f, 1};
constexpr std::size_t BarsPerFrame = 4;

Focusable* WantingFocusable(const Object& object) {
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        auto* focusable = ComponentAs<Focusable>(c);
        if (focusable && c->IsActiveAndEnabled() && focusable->WantsFocus())
            return focusable;
    }
    return nullptr;
}

// A finger at the object's centre reaches it: nothing is hit there, or what
// is hit is the object, a part of it, or something else that takes part
// (a tile lying over its cell). A popover's dimmed screen hides what lies
// beneath it.
bool Reachable(const Scene& scene, const Object& object, Rect rect) {
    const Object* hit = HitTest(scene, rect.Center());
    if (!hit)
        return true;
    for (const Object* o = hit; o; o = o->GetParent())
        if (o == &object || WantingFocusable(*o))
            return true;
    return false;
}

float CentreY(const Rect& r) {
    return r.y + r.h * 0.5f;
}

float CentreX(const Rect& r) {
    return r.x + r.w * 0.5f;
}

// Rows from the top of the screen, each left to right: an object belongs to
// the row of the highest object above it whose height spans its centre.
template <class Entry>
void SortInReadingOrder(std::vector<Entry>& list) {
    std::stable_sort(list.begin(), list.end(),
                     [](const Entry& a, const Entry& b) { return CentreY(a.rect) > CentreY(b.rect); });
    std::size_t start = 0;
    while (start < list.size()) {
        const Rect& first = list[start].rect;
        const float bottom = CentreY(first) - first.h * 0.5f;
        std::size_t end = start + 1;
        while (end < list.size() && CentreY(list[end].rect) >= bottom)
            ++end;
        std::stable_sort(list.begin() + static_cast<std::ptrdiff_t>(start),
                         list.begin() + static_cast<std::ptrdiff_t>(end),
                         [](const Entry& a, const Entry& b) { return CentreX(a.rect) < CentreX(b.rect); });
        start = end;
    }
}

} // namespace

// Moves the focus on by itself every scan interval, once the app is quiet.
// It lives on the ring's object, one per screen, so it ends with the screen.
class FocusScanner final : public Component {
public:
    explicit FocusScanner(FocusNavigator& scanned) : navigator(&scanned) {}

    void Restart() {
        StopAllRoutines(*this);
        if (navigator->ScanInterval() > 0 && IsActiveAndEnabled())
            StartRoutine(*this, Scan());
    }

protected:
    void Start() override { Restart(); }

private:
    Routine Scan() {
        for (;;) {
            co_await Wait(navigator->ScanInterval());
            // Speech goes first: the screen's help, a word, a hint.
            for (double quiet = Hold(); quiet > 0; quiet = Hold())
                co_await Wait(quiet);
            navigator->ScanStep();
        }
    }

    double Hold() const { return navigator->scanHold ? navigator->scanHold() : 0.0; }

    FocusNavigator* navigator;
};

FocusNavigator::FocusNavigator(Engine& owner) : engine(&owner) {
    // A new screen starts with the focus on nothing, and its first Tab goes
    // to its first object, not on from where the focus was on the screen
    // before; a scanning one starts scanning.
    screenListener = engine->AddScreenOpenedListener([this](int) {
        focused.Reset();
        lastRect = {};
        shown = false;
        if (scanInterval > 0)
            EnsureRing();
    });
}

FocusNavigator::~FocusNavigator() {
    if (Engine::CurrentOrNull() == engine)
        engine->RemoveScreenOpenedListener(screenListener);
}

Object* FocusNavigator::GetFocused() const {
    return shown ? focused.Get() : nullptr;
}

bool FocusNavigator::IsCandidate(const Object* object) const {
    if (!object || !object->IsActive() || !WantingFocusable(*object))
        return false;
    const Rect rect = object->Transform().GetScreenRect();
    return Reachable(engine->GetScene(), *object, rect);
}

void FocusNavigator::CollectCandidates(std::vector<Candidate>& out) const {
    out.clear();
    const Scene& scene = engine->GetScene();
    VisitDrawnObjects(scene, [&](Layer&, Object& object) {
        if (!WantingFocusable(object))
            return;
        const Rect rect = object.Transform().GetScreenRect();
        if (Reachable(scene, object, rect))
            out.push_back({Ref<Object>(&object), rect});
    });
    SortInReadingOrder(out);
}

void FocusNavigator::SetFocused(Object* object) {
    focused = object;
    shown = object != nullptr;
    if (!object) {
        HideRing();
        return;
    }
    lastRect = object->Transform().GetScreenRect();
    PlaceRing(lastRect);
}

void FocusNavigator::Step(int direction) {
    std::vector<Candidate> list;
    CollectCandidates(list);
    if (list.empty()) {
        SetFocused(nullptr);
        return;
    }
    const auto at =
        std::find_if(list.begin(), list.end(), [this](const Candidate& c) { return c.object == focused; });
    std::size_t next = 0;
    if (at != list.end()) {
        const std::size_t i = static_cast<std::size_t>(at - list.begin());
        next = direction > 0 ? (i + 1) % list.size() : (i + list.size() - 1) % list.size();
    } else if (focused || lastRect.w > 0) {
        // The focused object no longer takes part (a tile just placed): go on
        // from where it was in reading order.
        list.push_back({Ref<Object>(), lastRect});
        SortInReadingOrder(list);
        const auto gap = std::find_if(list.begin(), list.end(), [](const Candidate& c) { return !c.object; });
        const std::size_t i = static_cast<std::size_t>(gap - list.begin());
        list.erase(gap);
        next = direction > 0 ? i % list.size() : (i + list.size() - 1) % list.size();
    } else if (direction < 0) {
        next = list.size() - 1;
    }
    Land(list[next].object.Get());
}

void FocusNavigator::Land(Object* object) {
    SetFocused(object);
    const Ref<Object> landed(object);
    const auto observers = landingObservers;
    for (const auto& [id, observer] : observers) {
        // An observer may have hidden or destroyed it.
        Object* now = landed.Get();
        if (!now || now != focused.Get())
            return;
        if (observer)
            observer(*now);
    }
}

void FocusNavigator::HandleKey(Key key) {
    const auto observers = keyObservers;
    for (const auto& [id, observer] : observers)
        if (observer)
            observer(key);
    const bool valid = shown && IsCandidate(focused.Get());
    switch (key) {
    case Key::Tab:
    case Key::Right:
    case Key::Down:
        if (!shown && IsCandidate(focused.Get()))
            Land(focused.Get());
        else
            Step(+1);
        break;
    case Key::ShiftTab:
    case Key::Left:
    case Key::Up:
        if (!shown && IsCandidate(focused.Get()))
            Land(focused.Get());
        else
            Step(-1);
        break;
    case Key::Enter:
    case Key::Space:
        // The first key only shows where the focus is.
        if (valid)
            Submit();
        else
            Step(+1);
        break;
    case Key::Escape:
        Cancel();
        break;
    }
    RestartScan();
}

void FocusNavigator::Submit() {
    Object* object = focused.Get();
    Focusable* focusable = object ? WantingFocusable(*object) : nullptr;
    if (focusable)
        focusable->OnSubmit();
}

void FocusNavigator::Cancel() {
    const auto handlers = cancelHandlers;
    for (const auto& [id, handler] : handlers)
        if (handler && handler())
            return;
    std::vector<Candidate> list;
    CollectCandidates(list);
    for (const Candidate& candidate : list) {
        Object* object = candidate.object.Get();
        Button* button = object ? object->GetComponent<Button>() : nullptr;
        if (button && button->cancels) {
            button->Click();
            return;
        }
    }
}

void FocusNavigator::OnPointerPress() {
    if (!shown)
        return;
    shown = false;
    HideRing();
}

void FocusNavigator::Refresh() {
    if (!shown)
        return;
    Object* object = focused.Get();
    if (!object || !object->IsActive()) {
        // Gone with its screen or hidden: the ring goes; the next key goes on from where it was.
        shown = false;
        focused.Reset();
        HideRing();
        return;
    }
    lastRect = object->Transform().GetScreenRect();
    PlaceRing(lastRect);
}

void FocusNavigator::ScanStep() {
    Step(+1);
}

void FocusNavigator::SetScanInterval(double seconds) {
    scanInterval = seconds > 0 ? seconds : 0;
    if (scanInterval > 0)
        EnsureRing();
    RestartScan();
}

void FocusNavigator::RestartScan() {
    Object* object = ring.Get();
    if (auto* scanner = object ? object->GetComponent<FocusScanner>() : nullptr)
        scanner->Restart();
}

int FocusNavigator::AddCancelHandler(std::function<bool()> handler) {
    const int id = nextCancelId++;
    cancelHandlers.emplace_back(id, std::move(handler));
    return id;
}

void FocusNavigator::RemoveCancelHandler(int id) {
    std::erase_if(cancelHandlers, [id](const auto& entry) { return entry.first == id; });
}

int FocusNavigator::AddKeyObserver(std::function<void(Key)> observer) {
    const int id = nextKeyObserverId++;
    keyObservers.emplace_back(id, std::move(observer));
    return id;
}

void FocusNavigator::RemoveKeyObserver(int id) {
    std::erase_if(keyObservers, [id](const auto& entry) { return entry.first == id; });
}

int FocusNavigator::AddLandingObserver(std::function<void(Object&)> observer) {
    const int id = nextLandingObserverId++;
    landingObservers.emplace_back(id, std::move(observer));
    return id;
}

void FocusNavigator::RemoveLandingObserver(int id) {
    std::erase_if(landingObservers, [id](const auto& entry) { return entry.first == id; });
}

void FocusNavigator::EnsureRing() {
    if (Object* existing = ring.Get(); existing && !existing->IsDestroyPending())
        return;
    Object* object = Object::Create(RingName);
    object->AddComponent<Layer>(LayerUnits::ScreenPixels)->sortOrder = RingSortOrder;
    // The bars hang below a frame object of their own, so hiding the ring
    // leaves the scanner on the layer running.
    Object* frameObject = Object::Create("FocusRingFrame", object);
    frameObject->Transform().SetAnchors({0, 0});
    frameObject->Transform().pivot = {0, 0};
    frameObject->Transform().sizeDelta = {0, 0};
    for (std::size_t i = 0; i < 2 * BarsPerFrame; ++i) {
        Object* bar = Object::Create("FocusRingBar", frameObject);
        RectTransform& frame = bar->Transform();
        frame.SetAnchors({0, 0});
        frame.pivot = {0, 0};
        Image* image = bar->AddComponent<Image>();
        image->raycastTarget = false;
        image->color = i < BarsPerFrame ? RingDark : RingBright;
    }
    object->AddComponent<FocusScanner>(*this);
    frameObject->SetActive(false);
    ring = object;
}

Object* FocusNavigator::RingFrame() const {
    Object* object = ring.Get();
    return object && object->GetChildCount() > 0 ? object->GetChild(0) : nullptr;
}

void FocusNavigator::HideRing() {
    if (Object* frame = RingFrame())
        frame->SetActive(false);
}

void FocusNavigator::PlaceRing(Rect around) {
    EnsureRing();
    Object* object = RingFrame();
    if (!object)
        return;
    // Whole pixels, so that every band is as wide on each side of the ring.
    const float f = engine->ScaleFactor();
    const auto pixels = [f](float units) {
        return std::max(1.0f, std::round(units * f));
    };
    const float thickness = pixels(RingThickness);
    const float reach = pixels(RingGap) + thickness;
    // Never cut off: the ring keeps inside the screen.
    const float width = static_cast<float>(engine->ScreenWidth());
    const float height = static_cast<float>(engine->ScreenHeight());
    const float left = std::clamp(std::round(around.x - reach), 0.0f, width);
    const float bottom = std::clamp(std::round(around.y - reach), 0.0f, height);
    const float right = std::clamp(std::round(around.x + around.w + reach), left, width);
    const float top = std::clamp(std::round(around.y + around.h + reach), bottom, height);
    const Rect outer{left, bottom, right - left, top - bottom};
    const float inset = pixels(BrightInset);
    const Rect inner{outer.x + inset, outer.y + inset, outer.w - 2 * inset, outer.h - 2 * inset};

    const auto frame = [](Rect r, float t) {
        t = std::floor(std::min({t, r.w / 2, r.h / 2}));
        return std::array<Rect, BarsPerFrame>{{
            {r.x, r.y, r.w, t},
            {r.x, r.y + r.h - t, r.w, t},
            {r.x, r.y + t, t, r.h - 2 * t},
            {r.x + r.w - t, r.y + t, t, r.h - 2 * t},
        }};
    };
    const auto dark = frame(outer, thickness);
    const auto bright = frame(inner, pixels(BrightThickness));
    for (std::size_t i = 0; i < object->GetChildCount() && i < 2 * BarsPerFrame; ++i) {
        const Rect r = i < BarsPerFrame ? dark[i] : bright[i - BarsPerFrame];
        RectTransform& bar = object->GetChild(i)->Transform();
        bar.anchoredPosition = {r.x, r.y};
        bar.sizeDelta = {std::max(0.0f, r.w), std::max(0.0f, r.h)};
    }
    object->SetActive(true);
}

} // namespace ws
