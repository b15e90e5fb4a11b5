/*
 * Hands out RunNativeWindow as a function pointer, so asking for the runner runs nothing yet.
 */
#include "platform/app/AppConfig.h"
#include "platform/app/NativeWindow.h"

namespace ws {

NativeRunner DefaultNativeRunner() {
    return &RunNativeWindow;
}

} // namespace ws
