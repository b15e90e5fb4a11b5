/*
 * Keeps the tree of objects: a parent owns its children and the scene owns the roots, so moving an
 * object means handing its unique_ptr from one list to another. Changes of visibility run down the
 * tree through RefreshActive, which caches the active flag and lets SyncOwnComponents call Awake,
 * OnEnable and OnDisable to match. Those calls can alter the tree, so the loops around them go by
 * index or weak reference. Destruction has two stages: DestroyNow runs the last callbacks, and the
 * scene then drops ownership. Copies are built detached and join the tree once complete.
 */
#include "platform/core/Object.h"

#include "platform/core/Log.h"
#include "platform/core/Scene.h"

#include <algorithm>
#include <typeinfo>

namespace ws {

Object::Object(std::string objectName) : name(std::move(objectName)) {
}

Object* Object::Create(std::string name, Object* parent) {
    std::unique_ptr<Object> object(new Object(std::move(name)));
    Object* raw = object.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(object));
        Scene::NoteChangeInCurrent();
    } else if (Scene* scene = Scene::Current()) {
        scene->AddRoot(std::move(object));
    } else {
        // Without an engine there is no scene to own the object; keep it
        // alive rather than lose it, as a root of nothing. Tests always make
        // an engine first.
        Log::Error("Object::Create without a scene: " + raw->name);
        object.release();
    }
    // `active` starts out false, so this is what turns on an object whose parent is active.
    raw->RefreshActive();
    return raw;
}

Object::~Object() {
    // Children go first, moved out so nothing walks a half-destroyed list.
    auto doomed = std::move(children);
    doomed.clear();
    // Components outlive the children, so a child's destructor runs while its parent's components
    // still exist.
    auto parts = std::move(components);
    parts.clear();
}

void Object::SetActive(bool shown) {
    if (selfActive == shown)
        return;
    selfActive = shown;
    RefreshActive();
}

// The flag depends on the own switch, the parent's cached flag and destroyPending. Children read
// only this cached flag, so when it does not change the whole subtree can be skipped: hiding an
// object under a hidden parent calls nothing.
void Object::RefreshActive() {
    const bool parentActive = parent ? parent->active : true;
    const bool nowActive = selfActive && parentActive && !destroyPending;
    if (nowActive == active) {
        // Still sync: a component may have been added while inactive.
        return;
    }
    active = nowActive;
    Scene::NoteChangeInCurrent();
    SyncOwnComponents();
    // A callback above may have moved a child elsewhere. SetParent has then refreshed it already,
    // so it is skipped here.
    for (const Ref<Object>& kid : HoldWeakly(children))
        if (Object* child = kid.Get(); child && child->parent == this)
            child->RefreshActive();
}

// Compares each component's flags with the state it should have and calls only the steps that are
// due, so it can run again at any time. During a scene build it waits; EndBuild catches up through
// SyncLifecycle.
void Object::SyncOwnComponents() {
    Scene* scene = Scene::Current();
    if (scene && scene->IsBuilding())
        return;
    // Index loop: a step may add components to this object.
    for (std::size_t i = 0; i < components.size(); ++i) {
        Ref<Component> ref(components[i].get());
        Component* c = ref.Get();
        if (!c || c->destroyed)
            continue;
        if (active && !c->awoken) {
            // Set before the call: if Awake adds a component, AttachComponent enters this loop
            // again and must not wake this one twice.
            c->awoken = true;
            c->Awake();
            if (!(c = ref.Get()))
                continue;
        }
        // Worked out after Awake, so a component that clears its enabled flag there gets no
        // OnEnable.
        const bool shouldBeEnabled = active && c->enabled && c->awoken && !c->destroyed;
        // enableNotified keeps the calls in pairs: OnDisable follows only an OnEnable, and a
        // second sync without a change calls neither.
        if (shouldBeEnabled && !c->enableNotified) {
            c->enableNotified = true;
            c->OnEnable();
        } else if (!shouldBeEnabled && c->enableNotified) {
            c->enableNotified = false;
            ++c->disableCount;
            c->OnDisable();
        }
    }
}

// Goes down even where the active flag has not changed, unlike RefreshActive. A build or a copy
// sets the flags first and leaves the life steps to this walk.
void Object::SyncLifecycle() {
    SyncOwnComponents();
    for (const Ref<Object>& kid : HoldWeakly(children))
        if (Object* child = kid.Get(); child && child->parent == this)
            child->SyncLifecycle();
}

// Owner and kind must be in place before the sync, which may run Awake at once. On an active
// object outside a build, Awake therefore runs before AddComponent returns, too early to see
// anything the caller sets afterwards.
void Object::AttachComponent(std::unique_ptr<Component> component) {
    component->owner = this;
    const Component& attached = *component;
    component->kind = ComponentKindOf(typeid(attached));
    components.push_back(std::move(component));
    Scene::NoteChangeInCurrent();
    SyncOwnComponents();
}

// Hands ownership to the caller; dropping the result frees the object and everything below it.
// Returns null when no list holds the object. The active flag is left as it was, so a caller that
// puts the object elsewhere must call RefreshActive.
std::unique_ptr<Object> Object::DetachFromParent() {
    if (!parent) {
        Scene* scene = Scene::Current();
        return scene ? scene->TakeRoot(this) : nullptr;
    }
    auto& siblings = parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& child) { return child.get() == this; });
    if (it == siblings.end())
        return nullptr;
    std::unique_ptr<Object> self = std::move(*it);
    siblings.erase(it);
    parent = nullptr;
    Scene::NoteChangeInCurrent();
    return self;
}

void Object::SetParent(Object* newParent, KeepWorldPosition keep) {
    // A cycle would make an object own itself and would never let the walks up the parent chain
    // end.
    if (newParent == this || (newParent && newParent->IsDescendantOf(this))) {
        Log::Error("SetParent would make a cycle: " + name);
        return;
    }
    // Read before detaching, because all three values depend on the old ancestors.
    const Vec3 worldPosition = transform.GetPosition();
    const float worldRotation = transform.GetRotation();
    const Vec3 worldScale = transform.GetLossyScale();

    std::unique_ptr<Object> self = DetachFromParent();
    if (!self)
        return;
    if (newParent) {
        parent = newParent;
        newParent->children.push_back(std::move(self));
        Scene::NoteChangeInCurrent();
    } else if (Scene* scene = Scene::Current()) {
        scene->AddRoot(std::move(self));
    }

    if (keep == KeepWorldPosition::Yes) {
        // Divides the new parent's scale out: a world scale of 2 under a parent scale of 4 gives a
        // local scale of 0.5. Under a zero scale no local value can restore it, so the world scale
        // is stored unchanged.
        const Vec3 parentScale = parent ? parent->transform.GetLossyScale() : Vec3{1, 1, 1};
        auto divide = [](float a, float b) {
            return b == 0 ? a : a / b;
        };
        transform.localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                                divide(worldScale.z, parentScale.z)};
        transform.SetRotation(worldRotation);
        transform.SetPosition(worldPosition);
    }
    // Comes last, so an OnEnable or OnDisable caused by the new ancestors sees the final parent
    // and layout.
    RefreshActive();
}

// A root gives 0 wherever it stands among the scene's roots.
int Object::GetSiblingIndex() const {
    if (!parent)
        return 0;
    for (std::size_t i = 0; i < parent->children.size(); ++i)
        if (parent->children[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void Object::SetAsLastSibling() {
    if (!parent) {
        if (Scene* scene = Scene::Current()) {
            auto self = scene->TakeRoot(this);
            if (self)
                scene->AddRoot(std::move(self));
        }
        return;
    }
    auto& siblings = parent->children;
    const auto it = std::find_if(siblings.begin(), siblings.end(),
                                 [this](const auto& child) { return child.get() == this; });
    if (it != siblings.end()) {
        // Moves this child to the end and keeps the order of the rest: for B, the list A B C D
        // becomes A C D B.
        std::rotate(it, it + 1, siblings.end());
        Scene::NoteChangeInCurrent();
    }
}

Object* Object::FindChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->name == childName)
            return child.get();
    return nullptr;
}

// An object is not its own descendant, which is why SetParent tests for that case separately.
bool Object::IsDescendantOf(const Object* ancestor) const {
    for (const Object* p = parent; p; p = p->parent)
        if (p == ancestor)
            return true;
    return false;
}

void Object::MarkSurvivesScreenChange() {
    survivesScreenChange = true;
    // ClearForScreenChange looks at the flag on roots only, so a nested object would still go with
    // its root.
    if (parent)
        SetParent(nullptr, KeepWorldPosition::Yes);
}

// Runs OnDisable and OnDestroy for the subtree but frees nothing; the scene releases the memory
// afterwards, so pointers stay valid during the callbacks.
void Object::DestroyNow() {
    // Children first, so a component's OnDestroy can still see its parent.
    for (const Ref<Object>& kid : HoldWeakly(children))
        if (Object* child = kid.Get())
            child->DestroyNow();

    destroyPending = true;
    Scene::NoteChangeInCurrent();
    RefreshActive(); // OnDisable for whatever was enabled
    for (std::size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        if (c->destroyed)
            continue;
        // Set before the call, so OnDestroy runs at most once even if DestroyNow reaches the
        // object again.
        c->destroyed = true;
        // OnDestroy is the counterpart of Awake: a component that never woke gets neither.
        if (c->awoken)
            c->OnDestroy();
    }
}

std::vector<Ref<Object>> HoldWeakly(const std::vector<std::unique_ptr<Object>>& owned) {
    std::vector<Ref<Object>> held;
    held.reserve(owned.size());
    for (const auto& object : owned)
        held.emplace_back(object.get());
    return held;
}

// destroyPending is set later, in DestroyNow, so an object can be queued twice in a frame.
// FlushDestruction skips the second entry, whose reference reads null by then.
void Destroy(Object* object) {
    if (!object || object->destroyPending)
        return;
    if (Scene* scene = Scene::Current())
        scene->QueueDestruction(object);
}

// Copies depth first and records each original with its copy in `map`, for objects and components
// alike. The copies stay inactive and no life step runs here.
std::unique_ptr<Object> Object::CopyTree(const Object& from, Object* copyParent, CopyMap& map) {
    std::unique_ptr<Object> to(new Object(from.name));
    to->tag = from.tag;
    to->selfActive = from.selfActive;
    to->parent = copyParent;
    to->transform.CopyLayoutFrom(from.transform);
    map.copies[&from] = to.get();
    for (const auto& c : from.components) {
        if (c->destroyed)
            continue;
        std::unique_ptr<Component> clone = c->Clone();
        if (!clone) {
            Log::Once(LogLevel::Warning, "copy:" + from.name,
                      "a component of \"" + from.name + "\" cannot be copied and is left out");
            continue;
        }
        clone->owner = to.get();
        const Component& copied = *clone;
        clone->kind = ComponentKindOf(typeid(copied));
        map.copies[c.get()] = clone.get();
        to->components.push_back(std::move(clone));
    }
    for (const auto& child : from.children)
        to->children.push_back(CopyTree(*child, to.get(), map));
    return to;
}

// Needs the finished map, hence a second pass: a component on the first child may refer to the
// second child, which was copied after it.
void Object::RemapCopies(Object& object, const CopyMap& map) {
    for (const auto& c : object.components)
        c->OnCopied(map);
    for (const auto& child : object.children)
        RemapCopies(*child, map);
}

// Sets the flags for the whole copy without any callback. When SyncLifecycle then runs the first
// Awake, a search that skips inactive objects already finds the copied children.
void Object::ActivateCopy() {
    active = selfActive && (parent ? parent->active : true);
    for (const auto& child : children)
        child->ActivateCopy();
}

Object* Object::InstantiateCopy(const Object& original, Object* parent, KeepWorldPosition keep) {
    // The copy is built detached: components are attached without life
    // steps and references remapped; only then does it join the scene.
    CopyMap map;
    std::unique_ptr<Object> copy = CopyTree(original, nullptr, map);
    RemapCopies(*copy, map);
    Object* raw = copy.get();
    if (parent) {
        raw->parent = parent;
        parent->children.push_back(std::move(copy));
        Scene::NoteChangeInCurrent();
    } else if (Scene* scene = Scene::Current()) {
        scene->AddRoot(std::move(copy));
    } else {
        copy.release();
    }
    // Done after joining the parent, since the setters convert from screen values through the new
    // ancestors. Unlike SetParent, the scale is not adjusted.
    if (keep == KeepWorldPosition::Yes) {
        raw->transform.SetRotation(original.transform.GetRotation());
        raw->transform.SetPosition(original.transform.GetPosition());
    }
    raw->ActivateCopy();
    raw->SyncLifecycle();
    return raw;
}

Object* Instantiate(const Object& original, Object* parent, KeepWorldPosition keep) {
    return Object::InstantiateCopy(original, parent, keep);
}

} // namespace ws
