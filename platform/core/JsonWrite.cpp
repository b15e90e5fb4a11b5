#include "platform/core/JsonWrite.h"

#include <cmath>

namespace ws {

std::string JsonLine(const Json& value) {
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

Json JsonNumber(double value) {
    if (!std::isfinite(value))
        return nullptr;
    // Whole numbers up to 2^53 are exact in a double and in a 64-bit integer;
    // written as integers they carry no ".0".
    constexpr double exactIntegers = 9007199254740992.0;
    if (value == std::trunc(value) && std::abs(value) <= exactIntegers)
        return static_cast<long long>(value);
    return value;
}

} // namespace ws
