#pragma once

#include <cstdint>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ws {

class Component;

// Component look-ups ("is this component a Layer, a drop handler, a
// Graphic?") run for every object of every hit test and every draw. Each
// concrete component class gets a small dense number (its kind) when its
// first component is attached; for every class T that is asked for, a table
// indexed by kind remembers whether components of that kind are Ts. The
// runtime type check runs once per pair of kind and T, and a miss, the usual
// answer, is then a table read.
std::uint32_t ComponentKindOf(const std::type_info& type);

namespace detail {

enum class KindAnswer : std::uint8_t { Unknown, Yes, No };

// Whether components of `kind` are Ts, asked of `sample` (a component of
// that kind) the first time.
template <class T>
bool KindIs(std::uint32_t kind, const Component* sample) {
    static std::vector<KindAnswer> answers;
    if (kind >= answers.size())
        answers.resize(kind + 1, KindAnswer::Unknown);
    KindAnswer& answer = answers[kind];
    if (answer == KindAnswer::Unknown)
        answer = dynamic_cast<const T*>(sample) ? KindAnswer::Yes : KindAnswer::No;
    return answer == KindAnswer::Yes;
}

} // namespace detail

} // namespace ws
