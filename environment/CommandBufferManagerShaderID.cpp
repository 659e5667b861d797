/*
 * Looks up the shader property ids once and hands the same record to every later caller.
 */
#include "environment/CommandBufferManagerShaderID.h"

#include "platform/engine/ShaderProperty.h"

namespace Veldra
{

const CommandBufferManagerShaderID::ShaderIds& CommandBufferManagerShaderID::Ids()
{
    static const ShaderIds ids{engine::ShaderProperty::IdOf("_CameraOpaqueTexture")};
    return ids;
}

} // namespace Veldra
