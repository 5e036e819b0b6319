#pragma once

#include <QString>
#include <QVariantMap>

namespace Qix {

/// The answer of a dialog that returns more than a button: how it was closed and the values
/// it hands back. The dialog and the consumer read and write mParams directly.
class DialogResult
{
public:
    DialogResult() = default;
    virtual ~DialogResult() = default;

    virtual qint64 getCommandID() const;
    virtual void setCommandID(qint64 id);

    qint64 mCommandID = 0; ///< e.g. 1 for OK, 2 for Cancel in the transcript-width dialog
    QVariantMap mParams;   ///< text keys to values, e.g. "width" as typed
};

} // namespace Qix
