/*
 * Keeps shaders in a process-wide map by name, which Register fills or overwrites and Find
 * searches.
 */
#include "platform/render/Shader.h"

#include <map>

namespace Platform {

namespace {

std::map<std::string, std::shared_ptr<const Shader>, std::less<>>& Registry()
{
    // Created on first use, so registering from another file's static initialiser works too.
    static std::map<std::string, std::shared_ptr<const Shader>, std::less<>> registry;
    return registry;
}

} // namespace

Shader::Shader(std::string name, std::vector<ShaderPass> passes)
    : _name(std::move(name)), _passes(std::move(passes)) { }

std::shared_ptr<const Shader> Shader::Register(std::string name, std::vector<ShaderPass> passes)
{
    // The name is copied here because the next line moves it into the key.
    auto shader = std::make_shared<const Shader>(name, std::move(passes));
    Registry()[std::move(name)] = shader;
    return shader;
}

std::shared_ptr<const Shader> Shader::Find(const std::string& name)
{
    const auto& registry = Registry();
    const auto found = registry.find(name);
    return found == registry.end() ? nullptr : found->second;
}

} // namespace Platform
