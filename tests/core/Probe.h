/*
 * Records the life steps of a component as text in a log owned by the test, so that several probes
 * writing to one log show their order relative to each other.
 */
#pragma once

#include "platform/core/Component.h"

#include <string>
#include <vector>

namespace ws::test {

// Writes "name:Step" into a shared log for every life step it takes.
class Probe : public Component {
public:
    // Only the log's address is kept, so the log must outlive the probe.
    Probe(std::vector<std::string>& sharedLog, std::string probeName)
        : log(&sharedLog), name(std::move(probeName)) {}
    // A copy shares the original's log and name, so its entries look the same until it is renamed.
    Probe(const Probe&) = default;
    WS_COMPONENT_COPYABLE(Probe)

    std::vector<std::string>* log;
    std::string name;

protected:
    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void OnDisable() override { Write("OnDisable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void OnDestroy() override { Write("OnDestroy"); }

    void Write(const char* step) { log->push_back(name + ":" + step); }
};

} // namespace ws::test
