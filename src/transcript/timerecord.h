#pragma once

#include "timecode/timecode.h"

#include <QString>
#include <QTypeInfo>

#include <optional>

namespace Qix {

/// One caption: in point, optional out point, speaker and text. Made by CaptionsDOM and by
/// the importers, read by every exporter.
class TimeRecord
{
public:
    QString speaker;
    QString text;
    TimeCode timeIN;
    std::optional<TimeCode> timeOUT;

    /// timeOUT less timeIN (in timeOUT's tick base); empty without an out point.
    std::optional<TimeCode> duration() const;
    /// Splits the text at the first occurrence of the delimiter: the part before becomes the
    /// speaker, the rest the text (neither trimmed). No delimiter in the text, or an empty
    /// delimiter, changes nothing.
    void extractSpeaker(const QString &delimiter);
    /// The text is empty or only white space.
    bool hasNoText() const;
};

} // namespace Qix

// Its members hold no pointers to themselves, so lists may move records with realloc; growing a
// list of 100,000 captions then costs no per-record moves.
Q_DECLARE_TYPEINFO(Qix::TimeRecord, Q_RELOCATABLE_TYPE);
