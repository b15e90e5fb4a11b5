#pragma once

#include "platform/core/Json.h"

#include <string>

namespace ws {

// `value` as one line of JSON: no spaces, members in their order, the
// characters JSON needs escaped escaped and the rest as they are. Text that is
// not UTF-8 is written as U+FFFD, so a dump never fails on a damaged name.
std::string JsonLine(const Json& value);

// A number as the dumps write it: a whole number without a decimal point
// (a negative zero as 0), any other in the shortest form that reads back as
// the same double, and a NaN or an infinity (which JSON has not) as null.
Json JsonNumber(double value);

} // namespace ws
