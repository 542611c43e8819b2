#pragma once

#include "src/screens/IScreensRegistry.h"

#include <initializer_list>

namespace Orvane {

// Rows in order of entry, each type's template under its folder and the type's name.
class ScreensRegistryTable : public IScreensRegistry {
public:
    const Map& Registry() const override { return _registry; }
    const std::vector<std::string>& Types() const override { return _types; }

protected:
    void Add(std::string_view folder, std::initializer_list<std::string_view> types);

private:
    Map _registry;
    std::vector<std::string> _types;
};

// Every screen of the running app.
class ScreensRegistry : public ScreensRegistryTable {
public:
    ScreensRegistry();
};

// The start-up popups: only the universal popup.
class EarlyScreensRegistry : public ScreensRegistryTable {
public:
    EarlyScreensRegistry();
};

} // namespace Orvane
