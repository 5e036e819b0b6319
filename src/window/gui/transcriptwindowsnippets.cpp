// Snippets in the document window: the values of their variables and their insertion.
#include "window/gui/transcriptwindow.h"

#include "app/appversion.h"
#include "controls/gui/transcriptfield.h"
#include "controls/gui/typedtext.h"
#include "input/keyfilterevent.h"
#include "input/shortcutservice.h"
#include "timecode/timecode.h"
#include "transcript/mediareference.h"
#include "transcript/savedfiledescription.h"
#include "transcript/transcriptdocument.h"

#include <QDir>
#include <QTextCursor>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The platform's abbreviated date: its long form with short month and day names.
QString abbreviatedDate(const QLocale &locale, const QDate &date)
{
    // A long form such as "dddd, MMMM d, yyyy" becomes "ddd, MMM d, yyyy". The order and
    // punctuation of the locale stay, and a form without long names is unchanged.
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.replace(u"MMMM"_s, u"MMM"_s);
    format.replace(u"dddd"_s, u"ddd"_s);
    return locale.toString(date, format);
}

// Two digits are the least, not the most: 7 gives "07" and 123 gives "123".
QString padded(qint64 value)
{
    return u"%1"_s.arg(value, 2, 10, QChar(u'0'));
}

} // namespace

// The brackets mark the variables that take arguments; expandSnippetVariable compares the names
// without them. The two lists are kept by hand, so a new variable needs an entry here and a branch
// there.
QStringList TranscriptWindow::getSnippetVariableNames()
{
    return {u"concat()"_s,     u"clock_long"_s,    u"clock_short"_s,  u"date_abbrev"_s,
            u"date_long"_s,    u"date_short"_s,    u"doc_name"_s,     u"doc_path"_s,
            u"media_name"_s,   u"media_path"_s,    u"selection"_s,    u"time"_s,
            u"time_frames"_s,  u"time_hours"_s,    u"time_minutes"_s, u"time_offset()"_s,
            u"time_raw"_s,     u"time_raw_offset()"_s, u"time_reel"_s, u"time_seconds"_s,
            u"version"_s};
}

// The first entry is the name and the rest are its arguments. Names match in any letter case. An
// empty list is allowed: value(0) then gives an empty name, which ends in the unknown-variable
// text.
QString TranscriptWindow::expandSnippetVariable(const QStringList &variable)
{
    const QString written = variable.value(0);
    const QString name = written.toLower();
    const QStringList arguments = variable.mid(1);
    // One moment for the whole request.
    const QDateTime now = m_services.now ? m_services.now() : QDateTime::currentDateTime();
    const QLocale locale = m_services.locale.value_or(QLocale::system());
    // Read once, so that the fields, the shifted time and the raw form all start from the same
    // media time.
    const TimeCode current = getCurrentTime();

    // The fields as the bare printed code shows them (drop-frame numbering, milliseconds at
    // the millisecond rate); the sign is not used.
    QString source;
    bool negative = false;
    qint64 hours = 0, minutes = 0, seconds = 0, frames = 0;
    // The code is printed and parsed back so that the fields agree with the digits a reader would
    // see. If the parse fails, the hour, minute, second and frame variables expand to nothing.
    const bool haveFields = TimeCode::parseTimeCodeString(current.toString(getFPS(), true, false,
                                                                           u'.'),
                                                          source, negative, hours, minutes,
                                                          seconds, frames);
    // Works on a clone, so the current time itself stays unshifted. Only the first argument is
    // used, read at the window's frame rate; without one the result is the current time.
    const auto shifted = [&] {
        TimeCode time = current.clone();
        TimeCode offset;
        // An offset that cannot be read counts as none.
        if (!arguments.isEmpty() && offset.setTime(arguments.first(), getFPS()))
            time.add(offset);
        return time;
    };
    // The document's time-code format is not passed on, so its wrapper is left out, while its
    // settings for the source name and for omitted frames still apply.
    const auto raw = [this](const TimeCode &time) {
        return time.toFormattedString(u"x", getFPS(), getIncludeSourceName(), getOmitFrames());
    };

    // Joined with nothing between them: "a" and "b" give "ab", and no arguments give an empty
    // text.
    if (name == u"concat"_s)
        return arguments.join(QString());
    if (name == u"clock_long"_s)
        return locale.toString(now.time(), QLocale::LongFormat);
    if (name == u"clock_short"_s)
        return locale.toString(now.time(), QLocale::ShortFormat);
    if (name == u"date_abbrev"_s)
        return abbreviatedDate(locale, now.date());
    if (name == u"date_long"_s)
        return locale.toString(now.date(), QLocale::LongFormat);
    if (name == u"date_short"_s)
        return locale.toString(now.date(), QLocale::ShortFormat);
    if (name == u"doc_name"_s)
        return mDocument.title();
    // A document that was never saved has no path, so its title stands in.
    if (name == u"doc_path"_s)
        return mDocument.file().isEmpty() ? mDocument.title()
                                          : QDir::toNativeSeparators(mDocument.file());
    if (name == u"media_name"_s)
        return getMedia().getName();
    if (name == u"media_path"_s) {
        const MediaReference media = getMedia();
        // Media without a file description expands to nothing.
        return media.mediaFileDescription ? media.mediaFileDescription->getDisplayPath()
                                          : QString();
    }
    if (name == u"selection"_s) {
        return typedText(mMyTranscript->textCursor());
    }
    if (name == u"time"_s)
        return formatTimeCode(&current);
    // Hours are not padded, unlike the other fields: for 1:02:03 the three variables give "1",
    // "02" and "03".
    if (name == u"time_hours"_s)
        return haveFields ? QString::number(hours) : QString();
    if (name == u"time_minutes"_s)
        return haveFields ? padded(minutes) : QString();
    if (name == u"time_seconds"_s)
        return haveFields ? padded(seconds) : QString();
    if (name == u"time_frames"_s)
        return haveFields ? padded(frames) : QString();
    if (name == u"time_offset"_s) {
        const TimeCode time = shifted();
        return formatTimeCode(&time);
    }
    if (name == u"time_raw"_s)
        return raw(current);
    if (name == u"time_raw_offset"_s)
        return raw(shifted());
    if (name == u"time_reel"_s)
        return current.getSource();
    if (name == u"version"_s)
        return m_services.version.isEmpty() ? AppVersion::dottedVersion() : m_services.version;
    // An unknown name stays visible in the inserted text, spelled as it was written, so a typing
    // error in a snippet can be found.
    return u"[unknown variable: $"_s + written + u"]"_s;
}

void TranscriptWindow::insertSnippet(const QString &snippet, const QString &name)
{
    Q_UNUSED(name);
    // Expansion happens here, before any delay in insertSnippetText. The clock, the media time and
    // the selection are therefore those of the request, even if the text goes in later.
    insertSnippetText(SnippetExpander().expand(snippet, *this));
}

void TranscriptWindow::focusTranscript()
{
    mMyTranscript->setFocus(Qt::OtherFocusReason);
}

void TranscriptWindow::insertSnippetText(const QString &text)
{
    // Without a shortcut service the key filter's own state is asked directly.
    const bool withinKeyEvent = m_services.shortcuts ? m_services.shortcuts->withinKeyFilterEvent()
                                                     : KeyFilterEvent::within();
    if (!withinKeyEvent) {
        mMyTranscript->insert(text);
        return;
    }
    // The text does not change under the key event that asked for it.
    m_queuedSnippetInserts.append(text);
    // A zero delay runs the call once control is back in the event loop. With the window as its
    // context, the call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &TranscriptWindow::insertSnippetsAfterDelay);
}

void TranscriptWindow::insertSnippetsAfterDelay()
{
    // Taken first: a later deferred call, or one run while these go in, finds nothing.
    const QStringList queued = std::exchange(m_queuedSnippetInserts, {});
    // The texts go in by the order in which they were asked for.
    for (const QString &text : queued)
        mMyTranscript->insert(text);
}

void TranscriptWindow::doInsertSnippet()
{
    if (m_services.showSnippets)
        m_services.showSnippets(getSnippetPrefix());
}

} // namespace Qix
