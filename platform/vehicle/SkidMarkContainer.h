#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/math/Vector3.h"

#include <cstddef>
#include <vector>

namespace engine::vehicle
{

/// One piece of a tyre's trace on the ground.
struct SkidMarkSegment
{
    Vector3 from;           ///< where the piece starts, on the ground, in the container object's space
    Vector3 to;             ///< where it ends, in the container object's space
    Vector3 normal;         ///< ground normal
    float intensity = 1.0f; ///< 0..1, how hard the tyre slid
};

/// The skid marks of every vehicle, kept on the scene's object named "SkidContainer". The oldest
/// marks give way once the limit is reached. Destroying the container clears every mark. The marks
/// are kept in the space of the container's object: moving the object moves every mark.
class SkidMarkContainer : public Component
{
public:
    /// Name of the object that holds the skid marks.
    static constexpr const char* kObjectName = "SkidContainer";

    /// The container of the current scene, made (as a root object) when there is none.
    static SkidMarkContainer* FindOrCreate(Engine& engine);

    /// Most segments kept (> 0; 2000 by default).
    std::size_t MaxSegments() const { return m_maxSegments; }
    void SetMaxSegments(std::size_t count);

    /// Adds a segment, dropping the oldest when full.
    void Add(const SkidMarkSegment& segment);
    /// Segments from oldest to newest.
    const std::vector<SkidMarkSegment>& Segments() const { return m_segments; }
    /// Removes every mark.
    void Clear() { m_segments.clear(); }

private:
    std::size_t m_maxSegments = 2000;
    std::vector<SkidMarkSegment> m_segments;
};

} // namespace engine::vehicle
