/*
 * Keeps skid segments in one vector ordered from oldest to newest, so trimming erases from the
 * front. The container lives on a named scene object that is looked up first and created only when
 * missing.
 */
#include "platform/vehicle/SkidMarkContainer.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace engine::vehicle
{

SkidMarkContainer* SkidMarkContainer::FindOrCreate(Engine& engine)
{
    SceneObject* object = engine.FindObject(kObjectName);
    if (!object)
        object = engine.CreateObject(kObjectName);
    if (!object)
        return nullptr;
    // An object that already has the name but lacks the component gets one added.
    SkidMarkContainer* container = object->GetComponent<SkidMarkContainer>();
    return container ? container : object->AddComponent<SkidMarkContainer>();
}

void SkidMarkContainer::SetMaxSegments(std::size_t count)
{
    // With a limit of 0, Add would try to erase a segment from an empty list.
    if (count == 0)
    {
        Log::Warning("Skid marks: the container must keep at least one segment; the limit was not changed");
        return;
    }
    m_maxSegments = count;
    if (m_segments.size() > m_maxSegments)
        m_segments.erase(m_segments.begin(),
                         m_segments.begin() + static_cast<std::ptrdiff_t>(m_segments.size() - m_maxSegments));
}

// At the default limit of 2000, a full list drops 500 and the next 500 additions move nothing. The
// minimum of 1 matters for limits below 4, where the quarter rounds down to 0.
void SkidMarkContainer::Add(const SkidMarkSegment& segment)
{
    // A full container drops its oldest quarter at once, so a long slide does not shift the
    // whole list for every new piece.
    if (m_segments.size() >= m_maxSegments)
        m_segments.erase(m_segments.begin(),
                         m_segments.begin() +
                             static_cast<std::ptrdiff_t>(std::max<std::size_t>(1, m_maxSegments / 4)));
    m_segments.push_back(segment);
}

} // namespace engine::vehicle
