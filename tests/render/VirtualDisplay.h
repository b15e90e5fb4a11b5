#pragma once

#include "tests/render/StopProcess.h"

#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace ws::test {

// A display for the window: the one in DISPLAY, or an Xvfb started for
// these tests and stopped after them.
class VirtualDisplay {
public:
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    VirtualDisplay() {
        if (const char* display = std::getenv("DISPLAY"); display && *display) {
            ready = true;
            return;
        }
        // Xvfb picks a free display and writes its number to the pipe once it
        // accepts clients. Without -noreset it resets when its last client
        // leaves, and a window opened meanwhile finds no server.
        int channel[2] = {-1, -1};
        if (pipe(channel) != 0) {
            message = "no pipe for Xvfb";
            return;
        }
        const std::string fd = std::to_string(channel[1]);
        const char* argv[] = {"Xvfb",         "-displayfd", fd.c_str(), "-screen",  "0",
                              "1280x1024x24", "-nolisten",  "tcp",      "-noreset", nullptr};
        const int spawned =
            posix_spawnp(&server, "Xvfb", nullptr, nullptr, const_cast<char**>(argv), environ);
        close(channel[1]);
        if (spawned != 0) {
            close(channel[0]);
            server = 0;
            message = "Xvfb is not installed (Debian package xvfb; scripts/setup installs it)";
            return;
        }
        std::string number;
        pollfd wait{channel[0], POLLIN, 0};
        char c = 0;
        while (poll(&wait, 1, 10000) > 0 && read(channel[0], &c, 1) == 1 && c != '\n')
            number += c;
        close(channel[0]);
        if (number.empty()) {
            message = "Xvfb is installed but did not start";
            return;
        }
        const std::string name = ":" + number;
        setenv("DISPLAY", name.c_str(), 1);
        ready = true;
    }
    ~VirtualDisplay() {
        if (server > 0) {
            StopProcess(server);
            unsetenv("DISPLAY");
        }
    }

    bool ready = false;
    std::string message;

private:
    pid_t server = 0;
};

} // namespace ws::test
