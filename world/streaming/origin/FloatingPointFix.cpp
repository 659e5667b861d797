#include "world/streaming/origin/FloatingPointFix.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneNode.h"
#include "platform/engine/physics/PhysicsSystem.h"
#include "platform/particles/ParticleSystem.h"
#include "world/streaming/TerrainLoaderManager.h"
#include "world/streaming/VeldraSessionManager.h"
#include "world/streaming/origin/FloatingPointFixMember.h"

#include <algorithm>
#include <cmath>

namespace Veldra
{

engine::Ref<FloatingPointFix> FloatingPointFix::instance;
engine::Ref<VeldraSessionManager> FloatingPointFix::m_sessionManager;

namespace
{
using ParticleList = std::vector<engine::Ref<engine::ParticleSystem>>;

} // namespace

FloatingPointFix* FloatingPointFix::Find()
{
    if (FloatingPointFix* known = instance.Get())
        return known;
    engine::Engine* engine = engine::Engine::Current();
    return engine ? engine->FindComponent<FloatingPointFix>() : nullptr;
}

FloatingPointFix* FloatingPointFix::Instance()
{
    FloatingPointFix* found = Find();
    if (!found)
        engine::Log::Error("No Floating Point Fix Instance could be found, please add a Floating Point Fix "
                           "component to the main player / camera object.");
    return found;
}

bool FloatingPointFix::IsActive()
{
    return Find() != nullptr;
}

VeldraSessionManager* FloatingPointFix::SessionManager()
{
    // While the world is torn down nothing is made, and nothing is searched for either: every
    // member's removal would otherwise walk every object left, quadratic in a big world.
    const engine::Engine* engine = engine::Engine::Current();
    if (!m_sessionManager && !(engine && engine->TearingDown()))
        m_sessionManager = VeldraSessionManager::GetSessionManager(false, true);
    return m_sessionManager.Get();
}

void FloatingPointFix::AddMember(FloatingPointFixMember* member)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::Instance();
    if (!manager || !member || member->m_listedBy == manager)
        return;
    member->m_listIndex = manager->m_allFloatingPointFixMembers.size();
    manager->m_allFloatingPointFixMembers.emplace_back(member);
    member->m_listedBy = manager;
}

void FloatingPointFix::RemoveMember(FloatingPointFixMember* member)
{
    // Removal runs from destroy handlers: it never makes a manager of its own.
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !SessionManager())
        return;
    auto& list = manager->m_allFloatingPointFixMembers;
    std::size_t at = member->m_listIndex;
    if (at >= list.size() || list[at] != member)
        at = static_cast<std::size_t>(std::find(list.begin(), list.end(), member) - list.begin());
    if (at == list.size())
        return;
    // The last entry takes its place: removing every member of a big world one by one (as a
    // scene's end does) stays linear instead of moving the rest of the list each time.
    if (at + 1 != list.size())
    {
        list[at] = std::move(list.back());
        if (FloatingPointFixMember* moved = list[at].member.Get())
            moved->m_listIndex = at;
    }
    list.pop_back();
    member->m_listedBy.Reset();
}

void FloatingPointFix::AddWorldSpaceParticleSystem(engine::ParticleSystem* system)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::Instance();
    if (!manager || !system)
        return;
    ParticleList& list = manager->m_allWorldSpaceParticleSystems;
    if (std::find(list.begin(), list.end(), system) == list.end())
        list.emplace_back(system);
}

void FloatingPointFix::RemoveWorldSpaceParticleSystem(engine::ParticleSystem* system)
{
    TerrainLoaderManager* manager = TerrainLoaderManager::GetInstanceWithoutCreation();
    if (!manager || !SessionManager())
        return;
    ParticleList& list = manager->m_allWorldSpaceParticleSystems;
    if (const auto found = std::find(list.begin(), list.end(), system); found != list.end())
        list.erase(found);
}

engine::Vector3 FloatingPointFix::ConvertToOriginalSpace(engine::Vector3 position) const
{
    return position + totalOffset;
}

void FloatingPointFix::OnEnabled()
{
    if (!instance)
        instance = this;
    else if (instance.Get() != this)
        GetEngine().Destroy(&Object());
}

void FloatingPointFix::OnAfterFrame()
{
    const engine::Vector3 position = Node().Position();
    const Vector3Double horizontal{static_cast<double>(position.x), 0.0, static_cast<double>(position.z)};
    if (std::sqrt(horizontal.x * horizontal.x + horizontal.z * horizontal.z) <=
        static_cast<double>(threshold))
        return;
    TerrainLoaderManager* manager = TerrainLoaderManager::Instance();
    if (!manager)
        return;
    manager->SetOrigin(horizontal + manager->GetOrigin());
    Node().SetPosition({0.0f, Node().Position().y, 0.0f});
    // The rest of the world reached the physics inside SetOrigin; this object follows at once too.
    if (auto* physics = engine::PhysicsSystem::Find(GetEngine()))
        physics->SyncMovedNodes();
}

} // namespace Veldra
