#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

namespace Qix {

/// Turns a child's output, delivered in chunks cut anywhere, into whole lines. CR LF, a lone CR
/// and LF each end a line; a line (or a UTF-8 sequence, or a CR LF pair) cut between two
/// chunks is joined, and the text after the last line end waits for the next chunk or for
/// flush(). Bytes that are not UTF-8 read as U+FFFD.
class OutputLineAssembler
{
public:
    /// The lines that this chunk completes, in order; empty lines between line ends included.
    QStringList addChunk(QByteArrayView chunk);
    /// The unfinished last line, once the child has ended; empty when there is none.
    QStringList flush();

private:
    QStringList takeLines(bool final);

    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_pending;
};

} // namespace Qix
