#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>

namespace Qix {

class TestResults;
class TimeCode;

/// Prints a TimeCode through a template of "%" directives and an optional wrapper whose first
/// "x" stands for the printed time ("[x]"). Directives: %h %m %s %f (frames, milliseconds at
/// rate 1000), %p (source name), %- (sign when negative); a digit 1-3 after % sets the minimum
/// width (2 by default). Letters match in either case; any other character after % prints as
/// itself and a % left open at the end prints nothing. A plain value; copy it freely.
class TimeCodeFormatter
{
public:
    /// Rate code and whether the default template drops the frames; templates and wrapper
    /// start empty, so call defaultTemplate or setTemplate before format.
    explicit TimeCodeFormatter(qint64 rate = 0, bool omitFrames = false);

    TimeCodeFormatter clone() const { return *this; }

    /// Sets both templates from the current rate and omit-frames flag; with includeSourceName
    /// the template for times with a source starts with "%p ".
    void defaultTemplate(bool includeSourceName);
    /// Both templates become templ.
    void setTemplate(const QString &templ);
    void setTemplate(const QString &sourceTemplate, const QString &templ);
    /// An empty wrapper removes it.
    void setWrapper(const QString &wrapper);

    /// format_raw, then placed in the wrapper's first x (either case); a wrapper without an x
    /// comes back unchanged.
    QString format(const TimeCode &tc) const;
    /// The template applied to the time's fields at the rate.
    QString format_raw(const TimeCode &tc) const;

    // The "rate" and "omit_frames" properties: changing them leaves the templates alone.
    qint64 rate() const { return mRate; }
    void setRate(qint64 rate) { mRate = rate; }
    bool omitFrames() const { return mOmitFrames; }
    void setOmitFrames(bool omit) { mOmitFrames = omit; }

    QString sourceTemplate() const { return mSourceTemplate; }
    QString templateText() const { return mTemplate; }
    QString wrapper() const { return mWrapper; }

    /// Applies a template to given fields; the worker behind format_raw.
    static QString applyTemplate(QStringView templ, QStringView source, bool negative, qint64 hours,
                                 qint64 minutes, qint64 seconds, qint64 frames);
    /// The wrapper with its first x (either case) replaced by text; unchanged without an x.
    static QString wrap(QStringView wrapper, QStringView text);

    /// Self-test: the default template at a rate prints a parsed text as TimeCode::toString
    /// does; a mismatch is logged at DEBUG in "test".
    static bool test_string(const QString &text, qint64 rate);
    /// Two test_string checks, recorded as "TimeCodeFormatter.testSuite".
    static void testSuite(TestResults &results);

private:
    bool mOmitFrames = false;
    qint64 mRate = 0;
    QString mSourceTemplate;
    QString mTemplate;
    QString mWrapper;
};

} // namespace Qix
