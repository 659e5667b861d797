// Engine::Validate: the engine's cross-linked structures checked against each other. Each check
// names the invariant the frame loop relies on.
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

#include <functional>

namespace engine
{
namespace
{
/// Counts and logs broken links.
struct Checker
{
    int failures = 0;
    /// `what` makes the message only when the check fails: checks run after every frame.
    template <class Message> void Expect(bool holds, const Message& what)
    {
        // The callable is invoked only past this return, so a passing check never builds its
        // string; the lambdas may therefore call NameOf or concatenate names freely.
        if (holds)
            return;
        ++failures;
        Log::Error("Engine check failed: " + std::string(what()));
    }
};

std::string NameOf(const Component& c)
{
    return "a component of " + c.Object().Name();
}
} // namespace

// Recounts each structure from its entries and compares the result with what the engine keeps
// incrementally. A failed check does not stop the walk, so one broken link can add several
// failures to the returned number.
int Engine::Validate() const
{
    Checker check;
    // Cheap enough to run after every frame of long scenarios: no maps, one pass per structure.
    std::uint64_t ownedRoutines = 0;
    int endOfFrameWaiters = 0, frameWaiters = 0;
    for (const RoutineEntry& entry : m_routines)
    {
        // An entry without a handle adds to none of the sums below, so the kept counts must not
        // include it either.
        if (!entry.handle)
            continue;
        // Adds one per routine whose owner still exists; the component loop later subtracts each
        // m_routineCount. With three owned routines, counts of 2 and 1 end at 0, while 2 and 2
        // wrap the unsigned value to its maximum, which still fails the zero test.
        ownedRoutines += entry.owner ? 1 : 0;
        check.Expect(entry.counted || entry.running,
                     [&] { return "a waiting routine is missing from the waiter counts"; });
        endOfFrameWaiters += entry.wait == WaitKind::EndOfFrame ? 1 : 0;
        frameWaiters += entry.wait == WaitKind::None || entry.wait == WaitKind::NextFrame ? 1 : 0;
        // The bound may be early but not late. For a routine due at 5.0, a bound of 4.0 costs a
        // useless scan, but 6.0 would let a pass at 5.5 skip the scan and leave the routine
        // asleep.
        check.Expect(
            entry.wait != WaitKind::GameTime || m_earliestGameWait <= entry.until, [&]
            { return "a routine waiting on game time is due before the earliest wait the engine knows"; });
        check.Expect(
            entry.wait != WaitKind::RealTime || m_earliestRealWait <= entry.until, [&]
            { return "a routine waiting on real time is due before the earliest wait the engine knows"; });
    }
    check.Expect(endOfFrameWaiters == m_endOfFrameWaiters,
                 [&] { return "the count of routines waiting for the end of the frame"; });
    check.Expect(frameWaiters == m_frameWaiters,
                 [&] { return "the count of routines waiting for the next routine pass"; });

    // Every component: its slot in the dispatch list, its passes, its kind list, its routines.
    int inPass[kFramePassCount] = {};
    int runnableInPass[kFramePassCount] = {};
    std::vector<std::size_t> ofKind(m_live.size(), 0);
    for (std::size_t i = 0; i < m_dispatch.size(); ++i)
    {
        const Component* c = m_dispatch[i];
        check.Expect(c || m_dispatchHasHoles,
                     [&] { return "a hole in the component list that nobody will compact"; });
        if (!c)
            continue;
        check.Expect(c->m_dispatchIndex == i,
                     [&] { return NameOf(*c) + " knows the wrong slot of the component list"; });
        // Tested in one direction only: an enabled state requires the component's own flag and an
        // active object, but those two without the state are not reported.
        check.Expect(
            !c->m_enabledState || (c->m_enabled && c->m_object->m_activeInHierarchy),
            [&] { return NameOf(*c) + " counts as enabled on a disabled component or inactive object"; });
        check.Expect(
            !c->m_runnable || (c->m_enabledState && c->m_started), [&]
            { return NameOf(*c) + " is called per frame before its first activation or while disabled"; });
        for (int pass = 0; pass < kFramePassCount; ++pass)
        {
            // Bit n of the mask stands for pass n, so a mask of 5 joins passes 0 and 2.
            if ((c->m_class.passes & (1u << pass)) == 0)
                continue;
            ++inPass[pass];
            runnableInPass[pass] += c->m_runnable ? 1 : 0;
            const std::vector<Component*>& list = m_passes[pass];
            const Component* expected = c->m_runnable ? c : nullptr;
            // A component that is not runnable keeps its slot, which must then hold null. The size
            // test comes first so that a wrong index is reported rather than read out of bounds.
            check.Expect(c->m_passIndex[pass] < list.size() && list[c->m_passIndex[pass]] == expected,
                         [&] { return NameOf(*c) + " has the wrong slot in a pass its class joins"; });
        }
        if (c->m_enabledState && c->m_class.liveKind >= 0)
            ++ofKind[static_cast<std::size_t>(c->m_class.liveKind)];
        ownedRoutines -= c->m_routineCount;
    }
    check.Expect(ownedRoutines == 0,
                 [&] { return "the components' routine counts do not add up to the routines they own"; });
    for (int pass = 0; pass < kFramePassCount; ++pass)
    {
        const std::vector<Component*>& list = m_passes[pass];
        // Slots beyond the joined components are accepted only while the holes flag is set;
        // without it the sizes must match exactly.
        check.Expect(m_dispatchHasHoles || list.size() == std::size_t(inPass[pass]),
                     [&] { return "a pass list holds slots that nobody will compact"; });
        int listed = 0;
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            const Component* c = list[i];
            if (!c)
                continue;
            ++listed;
            // The reverse of the check in the component loop: it starts from the slot, so it also
            // finds a component sitting in a second slot it does not know about.
            check.Expect((c->m_class.passes & (1u << pass)) && c->m_runnable && c->m_passIndex[pass] == i,
                         [&] { return "a pass calls a component that is not runnable in that slot"; });
        }
        // Four listed components against three runnable ones found through m_dispatch means that
        // one pointer outlived its place there.
        check.Expect(listed == runnableInPass[pass],
                     [&] { return "a pass calls a component that is no longer in the component list"; });
    }
    for (std::size_t kind = 0; kind < m_live.size(); ++kind)
    {
        const std::vector<Component*>& list = m_live[kind];
        check.Expect(list.size() == ofKind[kind],
                     [&] { return "a kind list does not hold exactly the enabled components"; });
        for (std::size_t i = 0; i < list.size(); ++i)
        {
            check.Expect(list[i]->m_enabledState && list[i]->m_class.liveKind == static_cast<int>(kind),
                         [&] { return "a kind list holds a disabled component or one of another kind"; });
            // The strict comparison also rules out duplicates, which the size check would miss
            // when one component is listed twice and another is absent.
            check.Expect(i == 0 || list[i - 1]->m_serial < list[i]->m_serial,
                         [&] { return "a kind list is out of creation order"; });
        }
    }

    // Every object: parent and scene links, activity, destroy marks, its components' back-pointers.
    auto queued = [&](const SceneObject& o)
    {
        for (const Ref<SceneObject>& ref : m_destroyQueue)
            if (ref.Get() == &o)
                return true;
        return false;
    };
    // A std::function, because the lambda has to call itself by name for the children.
    std::function<void(const SceneObject&, const SceneObject*, const Scene*)> visit =
        [&](const SceneObject& o, const SceneObject* parent, const Scene* scene)
    {
        check.Expect(o.m_parent == parent, [&] { return o.Name() + " has the wrong parent"; });
        // Only a root stores its scene; a child must hold null and belongs to the scene through
        // its parents.
        check.Expect(o.m_scene == (parent ? nullptr : scene),
                     [&] { return o.Name() + " has the wrong scene"; });
        // A root has no parent to take activity from, so its live flag stands in. A self-active
        // child under an inactive parent must be inactive.
        const bool parentActive = parent ? parent->m_activeInHierarchy : o.m_live;
        check.Expect(
            o.m_activeInHierarchy == (o.m_activeSelf && parentActive && o.m_live),
            [&] { return o.Name() + " is active in the hierarchy against its own and its parents' flags"; });
        const bool underDestroyed = parent && parent->m_destroyRequested;
        // The mark is inherited: if only the parent is queued, the child must be marked too, and a
        // marked object with neither cause is an error.
        check.Expect(o.m_destroyRequested == (o.m_destroyQueued || underDestroyed), [&]
                     { return o.Name() + " carries a destroy mark that neither it nor a parent asked for"; });
        // The queue is searched linearly, but only for objects that claim to be queued, which
        // keeps the walk cheap.
        check.Expect(!o.m_destroyQueued || queued(o),
                     [&] { return o.Name() + " awaits destruction but is not in the destroy queue"; });
        for (const auto& c : o.m_components)
            check.Expect(c->m_object == &o,
                         [&] { return "a component of " + o.Name() + " points at another object"; });
        for (const auto& child : o.m_children)
            visit(*child, &o, scene);
    };
    auto visitScene = [&](const Scene& scene)
    {
        for (const auto& root : scene.m_roots)
        {
            visit(*root, nullptr, &scene);
            // The kept scene is exempt from the loaded test; in other scenes that are not loaded,
            // each root must already be marked for destruction.
            check.Expect(
                scene.IsLoaded() || &scene == m_scenes.m_kept.get() || root->m_destroyRequested, [&]
                { return root->Name() + " is a root of a scene being unloaded but will not be destroyed"; });
        }
    };
    for (const auto& scene : m_scenes.m_scenes)
        visitScene(*scene);
    visitScene(*m_scenes.m_kept);
    return check.failures;
}

} // namespace engine
