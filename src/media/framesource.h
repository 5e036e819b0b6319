#pragma once

#include "timecode/timecode.h"

#include <QObject>
#include <QVariant>

namespace Qix {

/// Pictures of a medium's video frames, asked for one at a time by adjusted (document) time.
/// Each request is answered exactly once by frameReady, later than the request call returns
/// (never inside it), and requests are answered in the order they were made. Main thread.
class FrameSource : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Asks for the frame shown at time.
    virtual void requestFrame(const TimeCode &time) = 0;

signals:
    /// The answer to a request: the picture (a QImage in a QVariant), or a null QVariant when
    /// the medium shows none at that time (past its end, no video, or no frame came in time).
    void frameReady(const Qix::TimeCode &time, const QVariant &picture);
};

} // namespace Qix
