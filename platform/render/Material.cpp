/*
 * Builds materials from registered shaders and looks up their parameter values by property name,
 * with the caller's fallback for missing ones. Ints and floats share one map, so a value set as
 * either can be read as the other.
 */
#include "platform/render/Material.h"

#include <cmath>
#include <stdexcept>

namespace Platform {

Material::Material(std::shared_ptr<const Shader> shader) : _shader(std::move(shader))
{
    // A null shader leaves the name empty.
    if (_shader) {
        _name = _shader->Name();
    }
}

std::shared_ptr<Material> Material::Create(const std::string& shaderName)
{
    auto shader = Shader::Find(shaderName);
    if (!shader) {
        throw std::invalid_argument("No shader registered under '" + shaderName + "'");
    }
    return std::make_shared<Material>(std::move(shader));
}

float Material::GetFloat(const std::string& property, float fallback) const
{
    const auto found = _floats.find(property);
    return found == _floats.end() ? fallback : found->second;
}

int Material::GetInt(const std::string& property, int fallback) const
{
    const auto found = _floats.find(property);
    // Rounds to nearest with halves away from zero: 2.5 reads as 3 and -2.5 as -3.
    return found == _floats.end() ? fallback : static_cast<int>(std::lround(found->second));
}

Color Material::GetColor(const std::string& property, Color fallback) const
{
    const auto found = _colors.find(property);
    return found == _colors.end() ? fallback : found->second;
}

} // namespace Platform
