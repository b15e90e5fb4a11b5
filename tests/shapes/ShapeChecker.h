#pragma once

// The rules every screen keeps at every shape: every shown object inside the
// screen, and touch targets, dragged tiles and text at least as large as a
// child needs, in CSS pixels. A checker looks at the scene as it stands,
// records the smallest of each kind and reports every shortfall that its
// list of known shortfalls does not name.

#include "ShapeTable.h"

#include "platform/core/LayoutClass.h"

#include <string>
#include <utility>
#include <vector>

namespace ws {
class Engine;
} // namespace ws

namespace shapes {

enum class Kind { Target, DraggedTile, Word, Label };
inline constexpr int KindCount = 4;

const char* KindName(Kind kind);

// A design that does not reach a size yet: the class, the screen (-1: any),
// what falls short and a part of the path of the objects concerned.
struct Shortfall {
    ws::LayoutClass layout;
    int screen;
    Kind kind;
    const char* pathPart;
};

// The shortfalls still allowed, listed with the shape table's test.
const std::vector<Shortfall>& KnownShortfalls();

struct Smallest {
    float size = 1e9f;
    std::string what;
};

class ShapeChecker {
public:
    ShapeChecker(const Shape& at, std::vector<Shortfall> allowed) : shape(at), known(std::move(allowed)) {}

    // Checks the engine's scene as it stands; failures name `where`.
    void Check(ws::Engine& engine, const std::string& where);

    // The smallest of each kind, all and outside the known shortfalls.
    const Smallest& SmallestOf(Kind kind) const { return smallest[static_cast<int>(kind)]; }
    const Smallest& SmallestDesignedOf(Kind kind) const { return smallestDesigned[static_cast<int>(kind)]; }
    // Prints the smallest of each kind for the shape.
    void Report() const;

private:
    bool IsKnown(int screen, Kind kind, const std::string& path) const;

    Shape shape;
    std::vector<Shortfall> known;
    Smallest smallest[KindCount];
    Smallest smallestDesigned[KindCount];
};

} // namespace shapes
