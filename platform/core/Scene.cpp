/*
 * Owns the root objects and runs the components' Start and Update calls and the delayed
 * destruction. A walk over the active tree fills the start and update lists, which are reused
 * until the change stamp moves; code that alters the tree therefore has to report it through
 * NoteChange. Callbacks may create, move or destroy objects, so the lists hold weak references and
 * each entry is checked again just before its call.
 */
#include "platform/core/Scene.h"

#include "platform/core/Engine.h"

#include <algorithm>

namespace ws {

Scene* Scene::Current() {
    Engine* engine = Engine::CurrentOrNull();
    return engine ? &engine->GetScene() : nullptr;
}

std::uint64_t Scene::lastStamp = 0;

Scene::Scene() {
    NoteChange();
}

void Scene::NoteChangeInCurrent() {
    if (Scene* scene = Current())
        scene->NoteChange();
}

Scene::~Scene() {
    Clear();
}

// Leaves the active flag alone; the caller refreshes it once the object is in place.
void Scene::AddRoot(std::unique_ptr<Object> object) {
    object->parent = nullptr;
    roots.push_back(std::move(object));
    NoteChange();
}

// The caller becomes the owner, and dropping the result frees the object. Null means that it is
// not a root.
std::unique_ptr<Object> Scene::TakeRoot(const Object* object) {
    const auto it =
        std::find_if(roots.begin(), roots.end(), [object](const auto& r) { return r.get() == object; });
    if (it == roots.end())
        return nullptr;
    std::unique_ptr<Object> taken = std::move(*it);
    roots.erase(it);
    NoteChange();
    return taken;
}

namespace {

// An inactive object hides its whole subtree from the search. The order is depth first, so a deep
// match under the first child wins over the second child itself.
Object* FindIn(Object& object, std::string_view name) {
    if (!object.IsActive())
        return nullptr;
    if (object.GetName() == name)
        return &object;
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        if (Object* found = FindIn(*object.GetChild(i), name))
            return found;
    return nullptr;
}

void FindTagIn(Object& object, std::string_view tag, std::vector<Object*>& out) {
    if (!object.IsActive())
        return;
    // The walk goes on below a match, so nested objects with the same tag are found too. Results
    // are appended to what `out` already holds.
    if (object.GetTag() == tag)
        out.push_back(&object);
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        FindTagIn(*object.GetChild(i), tag, out);
}

} // namespace

Object* Scene::Find(std::string_view name) const {
    for (const auto& root : roots)
        if (Object* found = FindIn(*root, name))
            return found;
    return nullptr;
}

void Scene::FindAllWithTag(std::string_view tag, std::vector<Object*>& out) const {
    for (const auto& root : roots)
        FindTagIn(*root, tag, out);
}

void Scene::BeginBuild() {
    building = true;
}

void Scene::EndBuild() {
    // Cleared first, because SyncOwnComponents does nothing while it is set. Awake then runs with
    // the whole tree already built.
    building = false;
    for (const Ref<Object>& ref : HoldWeakly(roots))
        if (Object* root = ref.Get())
            root->SyncLifecycle();
}

void Scene::QueueDestruction(Object* object) {
    destroyQueue.emplace_back(object);
}

void Scene::FlushDestruction() {
    // Destroying may queue more (an OnDestroy that destroys another object):
    // keep going until the queue is empty.
    while (!destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        // Callbacks add to destroyQueue while the batch is being walked; adding to the same vector
        // would invalidate the loop's iterators.
        batch.swap(destroyQueue);
        for (const auto& ref : batch) {
            Object* object = ref.Get();
            if (!object || object->destroyPending)
                continue;
            object->DestroyNow();
            // DestroyNow may have freed an ancestor's handle meanwhile; re-read.
            if ((object = ref.Get()))
                object->DetachFromParent().reset();
        }
    }
}

// Works in two passes, so each OnDestroy can still reach the other doomed roots before the first
// of them is freed.
void Scene::ClearForScreenChange() {
    std::vector<Ref<Object>> doomed;
    for (const auto& root : roots)
        if (!root->survivesScreenChange)
            doomed.emplace_back(root.get());
    for (const auto& ref : doomed)
        if (Object* object = ref.Get())
            object->DestroyNow();
    for (const auto& ref : doomed)
        if (Object* object = ref.Get())
            TakeRoot(object).reset();
    destroyQueue.clear();
    NoteChange();
}

// Takes every root, including those that survive a change of screen.
void Scene::Clear() {
    for (const Ref<Object>& ref : HoldWeakly(roots))
        if (Object* object = ref.Get())
            object->DestroyNow();
    // Moved out first, so destructors that reach the scene do not meet a half-freed list.
    auto freed = std::move(roots);
    freed.clear();
    destroyQueue.clear();
    NoteChange();
}

// Lists a parent before its children and components in their order on the object, which fixes the
// order of the Start and Update calls.
void Scene::CollectUpdatable(Object& object, std::vector<Ref<Component>>& starts,
                             std::vector<Ref<Component>>& updates) {
    if (!object.IsActive())
        return;
    for (std::size_t i = 0; i < object.GetComponentCount(); ++i) {
        Component* c = object.GetComponentAt(i);
        if (!c->IsActiveAndEnabled())
            continue;
        if (!c->started)
            starts.emplace_back(c);
        if (!c->updateIsEmpty)
            updates.emplace_back(c);
    }
    for (std::size_t i = 0; i < object.GetChildCount(); ++i)
        CollectUpdatable(*object.GetChild(i), starts, updates);
}

void Scene::CollectIfChanged() {
    // Unchanged since the last walk: every component it found has started
    // or been left unstarted by a change that moved the stamp, so nothing
    // waits to start, and the update list is what a walk would find.
    if (collectedStamp == stamp) {
        startList.clear();
        return;
    }
    startList.clear();
    updateList.clear();
    for (const auto& root : roots)
        CollectUpdatable(*root, startList, updateList);
    // Noted before any Start runs: a Start that changes the tree moves the stamp on, and the next
    // call walks again.
    collectedStamp = stamp;
}

void Scene::StartCollected() {
    for (const auto& ref : startList) {
        Component* c = ref.Get();
        // An earlier Start may have destroyed or disabled this one. It then stays unstarted, and a
        // later walk can pick it up.
        if (c && !c->started && c->IsActiveAndEnabled()) {
            c->started = true;
            c->Start();
        }
    }
    startList.clear();
}

void Scene::RunStarts() {
    CollectIfChanged();
    StartCollected();
}

void Scene::RunUpdates() {
    // Walks again if a Start in RunStarts changed the tree, so components created there can start
    // and update in the same frame.
    CollectIfChanged();
    // Every Start of the frame runs before its first Update.
    StartCollected();
    for (const auto& ref : updateList) {
        Component* c = ref.Get();
        // Testing `started` matters when an earlier Update enables a component whose Start was
        // skipped: it must not update before it has started.
        if (c && c->started && c->IsActiveAndEnabled())
            c->Update();
    }
}

} // namespace ws
