#pragma once

#include "environment/VeldraConstants.h"

#include <optional>

namespace Veldra
{

/// The render pipeline the program draws with. The game has the engine's one renderer, which
/// counts as the built-in pipeline; tests put another one in its place to try the rows and option
/// lists that differ by pipeline.
class ActivePipeline
{
public:
    ActivePipeline() = delete;

    static EnvironmentRenderer Get() { return m_override.value_or(EnvironmentRenderer::BuiltIn); }
    /// Replaces the answer until cleared with nothing.
    static void Override(std::optional<EnvironmentRenderer> pipeline) { m_override = pipeline; }

private:
    inline static std::optional<EnvironmentRenderer> m_override;
};

} // namespace Veldra
