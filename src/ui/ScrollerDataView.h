#pragma once
#include "platform/scene/Component.h"

namespace Orvane::UI {

template <class T = void>
class ScrollerDataView;

// Base of every card in a controlled list.
template <>
class ScrollerDataView<void> : public Platform::Component {
};

// A card showing one T; null means a placeholder (data not known yet).
template <class T>
class ScrollerDataView : public ScrollerDataView<void> {
public:
    virtual void SetDataOrNull(const T* data) = 0;
};

} // namespace Orvane::UI
