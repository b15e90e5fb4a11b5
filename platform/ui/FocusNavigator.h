#pragma once

#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/Keys.h"

#include <functional>
#include <utility>
#include <vector>

namespace ws {

class Engine;
class Object;
class FocusScanner;

// The keyboard focus, for play without a pointer: Tab / Shift+Tab and the
// arrows move it over the screen's Focusable objects in reading order (rows
// from the top, each row left to right, wrapping round); Enter or Space
// submits the focused object; Escape runs the cancel handlers (a picked
// tile is put down) or, failing them, presses a shown cancel button (a
// popover's). The focus starts on nothing and appears with the first key; a
// pointer press hides it. A thick two-tone ring, on a layer above every
// other, is drawn around the focused object, inside the screen.
//
// With a scan interval set (one-switch play), the focus moves on by itself
// every interval, never while the scan hold says the app is speaking, and
// Enter or Space acts on it.
//
// The event system owns one and hands it the keys in the frame's input
// phase, in the order they came with the pointer events.
class FocusNavigator {
public:
    // Draws over every layer of the screens.
    static constexpr int RingSortOrder = 10000;
    static constexpr const char* RingName = "FocusRing";

    explicit FocusNavigator(Engine& engine);
    ~FocusNavigator();
    FocusNavigator(const FocusNavigator&) = delete;
    FocusNavigator& operator=(const FocusNavigator&) = delete;

    void HandleKey(Key key);
    // A pointer went down: the ring hides until the next key.
    void OnPointerPress();
    // Once a frame, after the input: the ring follows its object, and goes
    // when the object no longer takes the focus.
    void Refresh();

    // The object with the focus while the ring shows, else null.
    Object* GetFocused() const;
    // Puts the focus (and the ring) on `object`; null hides it.
    void SetFocused(Object* object);
    // Moves the focus one step in reading order (+1 onwards, -1 back),
    // showing the ring; from nothing it goes to the first (or last).
    void Step(int direction);

    // Seconds between scan steps; 0 (the default) scans not at all.
    void SetScanInterval(double seconds);
    double ScanInterval() const { return scanInterval; }
    // Seconds until the app has stopped speaking (0: it is quiet); the scan
    // waits them out before each step.
    void SetScanHold(std::function<double()> hold) { scanHold = std::move(hold); }

    // Escape asks these in the order they were added; the first that returns
    // true has handled it. Returns an id for RemoveCancelHandler.
    int AddCancelHandler(std::function<bool()> handler);
    void RemoveCancelHandler(int id);
    // Told of every key before it acts (a tile still flying lands first).
    int AddKeyObserver(std::function<void(Key)> observer);
    void RemoveKeyObserver(int id);
    // Told whenever the focus lands on an object by a key or a scan step,
    // the same one again included (the app says its name). A pointer never
    // moves the focus, and SetFocused tells no one.
    int AddLandingObserver(std::function<void(Object&)> observer);
    void RemoveLandingObserver(int id);

private:
    friend class FocusScanner;

    struct Candidate {
        Ref<Object> object;
        Rect rect;
    };

    void CollectCandidates(std::vector<Candidate>& out) const;
    bool IsCandidate(const Object* object) const;
    // SetFocused, then the landing observers are told.
    void Land(Object* object);
    void Submit();
    void Cancel();
    void ScanStep();
    void RestartScan();
    void EnsureRing();
    void PlaceRing(Rect around);
    void HideRing();
    Object* RingFrame() const;

    Engine* engine;
    int screenListener = 0;
    Ref<Object> focused;
    bool shown = false;
    Rect lastRect{};
    Ref<Object> ring;
    double scanInterval = 0;
    std::function<double()> scanHold;
    std::vector<std::pair<int, std::function<bool()>>> cancelHandlers;
    int nextCancelId = 1;
    std::vector<std::pair<int, std::function<void(Key)>>> keyObservers;
    int nextKeyObserverId = 1;
    std::vector<std::pair<int, std::function<void(Object&)>>> landingObservers;
    int nextLandingObserverId = 1;
};

} // namespace ws
