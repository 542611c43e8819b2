#pragma once

#include "src/reader/ReadPageViewModelScope.h"

namespace Orvane::Reader {

// A test of the reader's state that decides whether a row is shown.
class IReadPageViewModelCondition {
public:
    virtual ~IReadPageViewModelCondition() = default;
    // Injection from the screen's scope, once before the first test.
    virtual void Initialize(const ReadPageViewModelScope& scope) = 0;
    virtual bool IsTrue() const = 0;
};

} // namespace Orvane::Reader
