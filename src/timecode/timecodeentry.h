#pragma once

#include "timecode/timecode.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace Qix {

/// Reads what a user types into a time-code field with a lenient grammar: fields separated by
/// any of "+.,:;&" or spaces, digit runs split into pairs from the right ("1221"), named units
/// ("1h 30m15s", "5f"), stray characters at the edges ("[00:01:02.03]"), and a leading "+" or
/// "-" that moves the time the entry already holds. Typed fields are read at rate(); with
/// omitFrames() a delimited entry has hours, minutes and seconds only.
class TimeCodeEntry
{
public:
    /// Character classes (and token types).
    enum CharClass : qint64 {
        Delimiter = 1,
        Digit = 2,
        Unit = 3,
        Illegal = 4,
        Space = 5,
    };

    TimeCodeEntry() = default;

    /// Runs the grammar; true when understood, and currentTime() then holds the new time.
    /// False leaves currentTime() unchanged: not understood, a number beyond 64 bits, or a
    /// result outside the tick range.
    bool Convert(QStringView text);
    /// What Convert would answer, leaving currentTime() as it was.
    bool validate(QStringView text);

    void tokenize(QStringView text);
    static CharClass getCharClass(QChar c);
    bool hasIllegalTokens() const;
    bool includesNamedFields() const;
    /// Named-unit conversion of the last token list; nothing when no unit has a number before
    /// it.
    std::optional<TimeCode> ConvertNamedFields() const;
    /// Delimited conversion of the last token list; nothing when there is no number.
    std::optional<TimeCode> ConvertDelimitedFields() const;
    /// "1234567890hmsf+.,:;& ".
    static QString validCharacters();

    const TimeCode &currentTime() const { return m_currentTime; }
    void setCurrentTime(const TimeCode &tc) { m_currentTime = tc; }
    qint64 rate() const { return m_rate; }
    void setRate(qint64 rate) { m_rate = rate; }
    bool omitFrames() const { return m_omitFrames; }
    void setOmitFrames(bool omit) { m_omitFrames = omit; }

    const QList<QString> &tokenStrings() const { return m_tokenStrings; }
    const QList<qint64> &tokenTypes() const { return m_tokenTypes; }

private:
    TimeCode m_currentTime;
    qint64 m_rate = TimeCode::Rate30;
    bool m_omitFrames = false;
    QList<QString> m_tokenStrings;
    QList<qint64> m_tokenTypes;
};

} // namespace Qix
