#pragma once

#include "media/timelessmediaprovider.h"

namespace Qix {

/// The provider of a document timed by nothing: time stays 0 and every transport command does
/// nothing.
class OfflineNoneProvider : public TimelessMediaProvider
{
    Q_OBJECT

public:
    OfflineNoneProvider(const MediaSource &source, const MediaClock &clock,
                        QObject *parent = nullptr);
};

} // namespace Qix
