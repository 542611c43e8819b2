#pragma once

#include <string>

namespace Platform {

// The desktop's clipboard while the window system runs (SDL's), otherwise one kept in this
// process, so a headless run still has what was copied. Main thread only.
class Clipboard {
public:
    void SetText(const std::string& text);
    std::string GetText() const;

private:
    std::string _text;
};

} // namespace Platform
