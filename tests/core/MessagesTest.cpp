/*
 * Checks how SendUpwards carries a message from an object through its ancestors to the components
 * that implement a given interface. The receivers log what they hear, so the order of the log is
 * the order of delivery. One receiver can also hide and destroy an object while the message is
 * still on its way, which shows how delivery copes with a tree that changes under it.
 */
#include "platform/core/Messages.h"
#include "platform/core/Engine.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

struct EventReceiver {
    virtual ~EventReceiver() = default;
    virtual void OnEvent(int value) = 0;
};

struct Receiver : Component, EventReceiver {
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Empty unless a test sets it; Get then gives null and the receiver only logs.
    Ref<Object> destroyOnEvent;
    void OnEvent(int value) override {
        log->push_back(name + " " + std::to_string(value));
        if (Object* doomed = destroyOnEvent.Get()) {
            // Hiding is what stops the message. Destroy alone leaves the object active until the
            // destruction step of the next frame, so it would still hear the message.
            doomed->SetActive(false);
            Destroy(doomed);
        }
    }
};

struct Bystander : Component {};

Receiver* AddReceiver(Object* object, std::vector<std::string>& log, std::string name) {
    auto* receiver = object->AddComponent<Receiver>();
    receiver->log = &log;
    receiver->name = std::move(name);
    return receiver;
}

TEST(MessagesTest, MessageReachesEveryReceiverOnTheObjectAndItsAncestorsNearestFirstDisabledOnesToo) {
    std::vector<std::string> log;
    Engine engine;
    Object* root = Object::Create("Root");
    Object* middle = Object::Create("Middle", root);
    Object* leaf = Object::Create("Leaf", middle);
    Object* sibling = Object::Create("Sibling", root);
    AddReceiver(root, log, "root");
    // Only the component is switched off here, its object stays active, so it still hears the
    // message. The sibling added below lies off the path from leaf to root and must not.
    AddReceiver(middle, log, "middle")->SetEnabled(false);
    middle->AddComponent<Bystander>();
    AddReceiver(leaf, log, "leaf a");
    AddReceiver(leaf, log, "leaf b");
    AddReceiver(sibling, log, "sibling");

    SendUpwards<EventReceiver>(leaf, [](EventReceiver& r) { r.OnEvent(7); });
    EXPECT_EQ(log, (std::vector<std::string>{"leaf a 7", "leaf b 7", "middle 7", "root 7"}));
}

TEST(MessagesTest, ReceiverThatHidesAnAncestorStopsItHearingTheMessage) {
    std::vector<std::string> log;
    Engine engine;
    Object* root = Object::Create("Root");
    Object* leaf = Object::Create("Leaf", root);
    AddReceiver(root, log, "root");
    AddReceiver(leaf, log, "leaf")->destroyOnEvent = root;

    SendUpwards<EventReceiver>(leaf, [](EventReceiver& r) { r.OnEvent(1); });
    EXPECT_EQ(log, (std::vector<std::string>{"leaf 1"}));
    engine.Frame(1.0 / 60);
    // The root was only marked while the message was sent; the frame's destruction step then
    // removes it along with its leaf.
    EXPECT_EQ(engine.GetScene().GetRootCount(), 0u);
}

} // namespace
} // namespace ws
