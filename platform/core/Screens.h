#pragma once

#include <functional>
#include <map>

namespace ws {

class Scene;

// Builders of the app's screens by index. A builder makes the objects of its
// screen in the scene it is given.
class Screens {
public:
    using Builder = std::function<void(Scene&)>;

    void Register(int index, Builder builder) { builders[index] = std::move(builder); }
    bool Has(int index) const { return builders.count(index) != 0; }
    const Builder* Find(int index) const {
        const auto it = builders.find(index);
        return it == builders.end() ? nullptr : &it->second;
    }

private:
    std::map<int, Builder> builders;
};

} // namespace ws
