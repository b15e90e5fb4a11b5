#include "platform/app/AppConfig.h"

namespace ws {

// The windowed main loop plugs in here once it exists.
NativeRunner DefaultNativeRunner() {
    return nullptr;
}

} // namespace ws
