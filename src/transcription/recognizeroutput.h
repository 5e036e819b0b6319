#pragma once

#include <QString>
#include <QStringList>

namespace Qix {

/// What the transcription job reads of the speech recognizer's output lines. A progress line
/// holds the end time of a recognised segment after its last "--> " ("[00:01:02.500 -->
/// 00:01:05.480]  text"); every other line is diagnostics for the job log. Stateless.
namespace RecognizerOutput {

/// The lines of one chunk of output sorted in two, each in arrival order.
struct Chunk
{
    QStringList progressLines;
    QStringList otherLines;
    /// The end time of the last progress line in whole seconds; -1 without any.
    qint64 endSeconds = -1;
};

/// Progress of a job that has transcribed endSeconds of its media.
struct Progress
{
    double elapsed = 0;   ///< seconds since the job started
    double remaining = 0; ///< estimated seconds left; negative when the media length is unknown
    double rate = 0;      ///< seconds of media per second of processing
};

/// Whether the line holds a segment end time that can be read.
bool isTimeLine(const QString &line);
/// The end time after the line's last "--> ", as hours:minutes:seconds rounded to whole seconds
/// (halves away from zero); -1 for a line without one, or with numbers too big to read.
qint64 lineEndTime(const QString &line);
Chunk sortLines(const QStringList &lines);
/// rate = end / elapsed (0 when no time has passed); remaining = (duration - end) / rate
/// (0 when the rate is 0).
Progress estimate(qint64 endSeconds, double elapsedSeconds, double mediaDuration);

} // namespace RecognizerOutput
} // namespace Qix
