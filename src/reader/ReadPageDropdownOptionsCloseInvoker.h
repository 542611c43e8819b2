#pragma once

#include "platform/runtime/Event.h"

namespace Orvane::Reader {

// Lets a value provider ask the overlay panel to close.
class ReadPageDropdownOptionsCloseInvoker {
public:
    Platform::Event<bool>& OnRequestClose() { return _onRequestClose; }
    void RequestClose(bool immediately)
    {
        if (_onRequestClose.HasHandlers())
            _onRequestClose.Invoke(immediately);
    }

private:
    Platform::Event<bool> _onRequestClose;
};

} // namespace Orvane::Reader
