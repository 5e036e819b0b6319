#pragma once

#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// A transcript of the given length in seconds: a time code every 4.9 seconds, 110 characters
// of talk after each (a 3-hour transcript is about 250 KB with 2,200 time codes).
inline QString makeTranscript(int seconds)
{
    using namespace Qt::StringLiterals;
    static const QStringList words
        = {u"the"_s,  u"interview"_s, u"speaker"_s, u"said"_s,   u"that"_s,       u"we"_s,
           u"should"_s, u"record"_s,  u"every"_s,   u"meeting"_s, u"transcribe"_s, u"it"_s};
    QRandomGenerator random(3);
    QString text;
    for (double t = 0; t < seconds; t += 4.9) {
        const int s = int(t);
        text += QString::asprintf("[%02d:%02d:%02d.%02d] ", s / 3600, s / 60 % 60, s % 60,
                                  int((t - s) * 30));
        const qsizetype end = text.size() + 96;
        while (text.size() < end)
            text += words[random.bounded(int(words.size()))] + u' ';
        text += u'\n';
    }
    return text;
}
