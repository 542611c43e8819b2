#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

class Material;
class RenderTexture;
class Texture;

// One pass renders the whole destination from the source, reading its parameters from the material.
using ShaderPass = std::function<void(const Texture& source, RenderTexture& destination, const Material& material)>;

// A named, ordered list of passes written in C++; materials are made from registered shaders.
class Shader {
public:
    Shader(std::string name, std::vector<ShaderPass> passes);

    // Registering a name again replaces its passes for materials created afterwards.
    static std::shared_ptr<const Shader> Register(std::string name, std::vector<ShaderPass> passes);
    // Null when no shader has that name.
    static std::shared_ptr<const Shader> Find(const std::string& name);

    const std::string& Name() const { return _name; }
    int PassCount() const { return static_cast<int>(_passes.size()); }
    const ShaderPass& Pass(int index) const { return _passes.at(static_cast<std::size_t>(index)); }

private:
    std::string _name;
    std::vector<ShaderPass> _passes;
};

} // namespace Platform
