/*
 * Checks that a sequence starts each inserted tween at its own time and can be killed as a whole.
 * The fixture steps frames of 1/60 s, so times in seconds turn into frame counts.
 */
#include "platform/time/Sequence.h"
#include "tests/time/TimeFixture.h"

namespace ws::test {
namespace {

class SequenceTest : public TimeTest {};

TEST_F(SequenceTest, InsertedTweensStartAtTheirTimesFromWhereTheirTargetsAreThen) {
    Object* ship = Object::Create("Ship");
    Object* seal = Object::Create("Seal");
    ship->Transform().anchoredPosition = {1000, 500};
    seal->Transform().anchoredPosition = {800, 300};
    Sequence harbour;
    harbour.Insert(0, TweenRequest::Move(*ship, {27, 143, 0}, 4))
        .Insert(0, TweenRequest::Scale(*ship, {0.4f, 0.4f, 1}, 4))
        .Insert(5.5, TweenRequest::Move(*seal, {800, 0, 0}, 1, {.onComplete = [this] {
                    log.push_back(At("seal down"));
                }}));
    harbour.Play();
    EXPECT_TRUE(harbour.IsPlaying());
    Frames(240);
    EXPECT_EQ(ship->Transform().GetPosition(), (Vec3{27, 143, 0}));
    EXPECT_EQ(seal->Transform().GetPosition(), (Vec3{800, 300, 0}));
    // The seal's tween starts at 5.5 s, frame 330, so it must begin from this new x of 900. At
    // frame 360 it is halfway: (900 + 800) / 2 = 850 and (300 + 0) / 2 = 150.
    seal->Transform().anchoredPosition = {900, 300};
    Frames(120);
    EXPECT_NEAR(seal->Transform().GetPosition().y, 150, 1e-3);
    EXPECT_NEAR(seal->Transform().GetPosition().x, 850, 1e-3);
    Frames(30);
    EXPECT_EQ(log, (std::vector<std::string>{"seal down@390"}));
    EXPECT_FALSE(harbour.IsPlaying());
}

TEST_F(SequenceTest, KillStopsEveryTweenOfTheSequence) {
    Object* a = Object::Create("A");
    Sequence sequence;
    sequence.Insert(0, TweenRequest::Move(*a, {100, 0, 0}, 1)).Insert(0.5, TweenRequest::Rotate(*a, 90, 1));
    sequence.Play();
    Frames(20);
    // Frame 20 comes before the rotation's start at frame 30, so the kill must also drop the tween
    // that is still waiting.
    sequence.Kill();
    const Vec3 stopped = a->Transform().GetPosition();
    Frames(100);
    EXPECT_EQ(a->Transform().GetPosition(), stopped);
    EXPECT_EQ(a->Transform().GetRotation(), 0);
}

} // namespace
} // namespace ws::test
