#pragma once

namespace Qix {

class MediaProvider;

/// Hears a provider's events (codes: see MediaProvider::Event).
class MediaListener
{
public:
    virtual ~MediaListener() = default;
    virtual void providerEvent(MediaProvider *provider, int eventCode) = 0;
};

} // namespace Qix
