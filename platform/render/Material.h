#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/render/Color.h"
#include "platform/render/Shader.h"

namespace Platform {

// A shader with its parameter values. Copying gives an independent material (a private copy).
class Material {
public:
    // A material without a shader has no passes; Blit with it copies the source.
    Material() = default;
    explicit Material(std::shared_ptr<const Shader> shader);

    // Throws std::invalid_argument when no shader of that name is registered.
    static std::shared_ptr<Material> Create(const std::string& shaderName);

    const std::shared_ptr<const Shader>& GetShader() const { return _shader; }
    int PassCount() const { return _shader ? _shader->PassCount() : 0; }

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    void SetFloat(const std::string& property, float value) { _floats[property] = value; }
    // The fallback when the property was never set.
    float GetFloat(const std::string& property, float fallback = 0.0f) const;
    bool HasFloat(const std::string& property) const { return _floats.contains(property); }

    void SetInt(const std::string& property, int value) { SetFloat(property, static_cast<float>(value)); }
    int GetInt(const std::string& property, int fallback = 0) const;

    void SetColor(const std::string& property, Color value) { _colors[property] = value; }
    Color GetColor(const std::string& property, Color fallback = Color::White()) const;

private:
    std::shared_ptr<const Shader> _shader;
    std::string _name;
    std::map<std::string, float, std::less<>> _floats;
    std::map<std::string, Color, std::less<>> _colors;
};

} // namespace Platform
