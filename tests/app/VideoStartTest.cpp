/*
 * Checks which video drivers are to be tried for a user's choice, the display names and the
 * runtime folder, and how the named displays are worded.
 */
#include "platform/app/VideoStart.h"

#include <gtest/gtest.h>

namespace ws {
namespace {

TEST(VideoStartTest, NamedDisplaysGetOnlyTheirDriversAndWaylandIsNotAskedWhereItCouldFindNothing) {
    // The expected lists keep this order, which is why x11 comes before wayland when both displays
    // are named.
    const std::vector<std::string> built{"x11", "wayland", "KMSDRM", "offscreen", "dummy"};
    // A null pointer stands for a variable that is not set; the rows with an empty display name
    // expect the same as if it were null.
    struct Case {
        const char* name;
        const char* user;
        const char* x;
        const char* wayland;
        const char* runtime;
        std::string drivers;
        std::string named;
    };
    // The driver list is empty when the user has named a driver, and when no display is named but
    // the runtime folder is an absolute path. A relative one such as "run" counts as none, so only
    // wayland is dropped from the built list.
    const Case cases[] = {
        {"an X display", nullptr, ":0", nullptr, nullptr, "x11", "the X display \":0\""},
        {"an X display in a session with a runtime folder", nullptr, ":1", "", "/run/user/1000", "x11",
         "the X display \":1\""},
        {"a Wayland display", nullptr, nullptr, "wayland-0", "/run/user/1000", "wayland",
         "the Wayland display \"wayland-0\""},
        {"both", nullptr, ":0", "wayland-0", "/run/user/1000", "x11,wayland",
         "the X display \":0\" and the Wayland display \"wayland-0\""},
        {"the user's own choice", "offscreen", ":0", nullptr, nullptr, "", "the X display \":0\""},
        {"no display and no runtime folder", nullptr, nullptr, nullptr, nullptr, "x11,KMSDRM,offscreen,dummy",
         ""},
        {"no display and a relative runtime folder", nullptr, "", "", "run", "x11,KMSDRM,offscreen,dummy",
         ""},
        {"no display named but a runtime folder", nullptr, nullptr, nullptr, "/run/user/1000", "", ""},
    };
    for (const Case& c : cases) {
        const VideoDriverChoice choice = ChooseVideoDrivers(c.user, c.x, c.wayland, c.runtime, built);
        EXPECT_EQ(c.drivers, choice.drivers) << c.name;
        EXPECT_EQ(c.named, choice.namedDisplays) << c.name;
    }
}

} // namespace
} // namespace ws
