#pragma once

#include "media/timelessmediaprovider.h"

namespace Qix {

/// The provider of a document whose media is not chosen yet: time stays 0 and every transport
/// command does nothing.
class UndefinedProvider : public TimelessMediaProvider
{
    Q_OBJECT

public:
    UndefinedProvider(const MediaSource &source, const MediaClock &clock,
                      QObject *parent = nullptr);
};

} // namespace Qix
