// ffmpeg reads our SCC files: each caption's text and times, and the row it stands on.
#include "formats/sccplugin.h"

#include "plugintesting.h"
#include "readertesting.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

class SCCReaders : public testing::Test, public PluginTest
{
protected:
    // Exports the transcript on CC1 at 29.97 drop-frame with the prefix; the file.
    QString exported(const QString &transcript, const QString &prefix)
    {
        useDocument(transcript, TimeCode::Rate2997Drop);
        context.pluginSettings().put(u"scc.channel"_s, qint64(1));
        context.pluginSettings().put(u"scc.prefix"_s, prefix);
        context.pluginSettings().put(u"scc.export_file"_s, path(u"ours.scc"_s));
        SCCPlugin plugin;
        plugin.exportToFile(context);
        EXPECT_FALSE(context.hasErrors()) << context.errors().toStdString();
        EXPECT_TRUE(pluginDialogs.messages.isEmpty())
            << pluginDialogs.messages.join(u'\n').toStdString();
        return path(u"ours.scc"_s);
    }

    QByteArray ffmpeg(const QString &file, const QString &format)
    {
        const ToolRun r = run(u"ffmpeg"_s, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-i"_s, file,
                                            u"-f"_s, format, u"-"_s});
        EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
        EXPECT_TRUE(r.err.isEmpty()) << r.err.toStdString();
        return r.out;
    }

    // The time codes of the caption lines as ffmpeg 5.1 reads them: hours, minutes and seconds
    // plus 33 ms per frame, drop-frame or not.
    static QList<qint64> readerTimes(const QByteArray &scc)
    {
        static const QRegularExpression code(u"^(\\d\\d):(\\d\\d):(\\d\\d)[:;](\\d\\d)\\t"_s,
                                             QRegularExpression::MultilineOption);
        QList<qint64> times;
        auto it = code.globalMatch(QString::fromUtf8(scc));
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            times << ((m.captured(1).toLongLong() * 60 + m.captured(2).toLongLong()) * 60
                      + m.captured(3).toLongLong())
                             * 1000
                         + m.captured(4).toLongLong() * 33;
        }
        return times;
    }

    // Text without the font and position tags ffmpeg adds.
    static QString untagged(QString text)
    {
        static const QRegularExpression tags(u"<[^>]*>|\\{\\\\[^}]*\\}"_s);
        return text.remove(tags);
    }
};

// An extended character ("\u00FC") takes the place of the character before it, which a reader
// without the extended set shows instead ("u").
TEST_F(SCCReaders, ffmpeg_reads_each_caption_with_its_text_and_times)
{
    const QString file = exported(u"[00:00:01;15] Hello there!{EOC}\n"
                                  u"[00:00:04;00] Caf\u00E9 \u00BFs\u00ED? u\u00FC {note}{EOC}\n"
                                  u"[00:01:00;02] One minute on{EOC}\n"
                                  u"[00:01:03;10] {NOP}{EDM}\n"_s,
                                  u"{RCL}{ENM}{1500}"_s);
    const QByteArray scc = readFile(file);
    const QList<qint64> times = readerTimes(scc);
    ASSERT_EQ(times.size(), 4) << scc.toStdString();
    EXPECT_EQ(times[0], 1495); // 00:00:01;15

    QList<Cue> cues = readSubrip(ffmpeg(file, u"srt"_s));
    for (Cue &cue : cues)
        cue.text = untagged(cue.text);
    const QList<Cue> expected{
        {times[0], times[1], u"Hello there!"_s},
        {times[1], times[2], u"Caf\u00E9 \u00BFs\u00ED? \u00FC \u266A"_s},
        {times[2], times[3], u"One minute on"_s},
    };
    EXPECT_EQ(cues, expected);
}

struct TypedCase
{
    QString typed;
    QString shown;
};

// Accented words of the extended sets show as typed, with or without the fallback typed by
// hand; a row over 32 columns shows its first 32 and is the one warning.
TEST_F(SCCReaders, ffmpeg_shows_captions_as_typed)
{
    const QString tooLong = u"This caption row runs past 32, so"_s + u" it's cut"_s;
    const TypedCase cases[] = {
        {u"Grüße aus Köln"_s, u"Grüße aus Köln"_s},
        {u"Äpfel, Öl, Übermaß"_s, u"Äpfel, Öl, Übermaß"_s},
        {u"Gruüsße aus Koöln"_s, u"Grüße aus Köln"_s},
        {u"À bientôt, Noël! Où? Être naïf"_s, u"À bientôt, Noël! Où? Être naïf"_s},
        {u"«Ça va?» dit Île, Ève"_s, u"«Ça va?» dit Île, Ève"_s},
        {u"\"«CÇa va?\"» EÈve"_s, u"«Ça va?» Ève"_s},
        {u"¡Hola! ¿Qué tal, Ángel?"_s, u"¡Hola! ¿Qué tal, Ángel?"_s},
        {u"Úrsula, pingüino, Ñandú"_s, u"Úrsula, pingüino, Ñandú"_s},
        {u"!¡Hola! UÚrsula"_s, u"¡Hola! Úrsula"_s},
        {u"São João, irmãos põem Õ"_s, u"São João, irmãos põem Õ"_s},
        {u"Ídolo, Ìsola, Òpera, è à"_s, u"Ídolo, Ìsola, Òpera, è à"_s},
        {u"Saão Joaão OÕ"_s, u"São João Õ"_s},
        {u"Åse på Øen, så søde"_s, u"Åse på Øen, så søde"_s},
        // ffmpeg draws the dash, the single quotes and the bullet with look-alikes of its own.
        {u"\u201CHi\u201D, {copy} 2024"_s, u"\u201CHi\u201D, \u00A9 2024"_s},
        {tooLong, tooLong.left(32)},
    };
    QString transcript;
    for (qsizetype i = 0; i < std::size(cases); ++i)
        transcript += u"[00:00:%1;00] "_s.arg(2 * i + 1, 2, 10, QLatin1Char('0')) + cases[i].typed
                      + u"{EOC}\n"_s;
    transcript += u"[00:00:40;00] {EDM}"_s;
    useDocument(transcript, TimeCode::Rate2997Drop);
    context.pluginSettings().put(u"scc.channel"_s, qint64(1));
    context.pluginSettings().put(u"scc.prefix"_s, u"{RCL}{ENM}{1500}"_s);
    context.pluginSettings().put(u"scc.export_file"_s, path(u"typed.scc"_s));
    SCCPlugin plugin;
    plugin.exportToFile(context);
    ASSERT_FALSE(context.hasErrors()) << context.errors().toStdString();
    EXPECT_EQ(pluginDialogs.messages,
              QStringList{u"SCC Export Warning: The following captions have rows longer than 32 "
                          u"characters, which caption decoders cut off / [00:00:29;00]"_s});

    QList<Cue> cues = readSubrip(ffmpeg(path(u"typed.scc"_s), u"srt"_s));
    ASSERT_EQ(cues.size(), std::size(cases));
    for (qsizetype i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(untagged(cues[i].text), cases[i].shown) << cases[i].typed.toStdString();
}

TEST_F(SCCReaders, ffmpeg_places_each_row_below_the_one_before)
{
    QString transcript;
    for (int row = 1; row <= 15; ++row) {
        transcript
            += u"[00:00:%1;00] {RCL}{ENM}{%2Wh}Row %3{EOC}\n"_s.arg(row, 2, 10, QLatin1Char('0'))
                   .arg(row, 2, 10, QLatin1Char('0'))
                   .arg(row);
    }
    transcript += u"[00:00:16;00] {1504}Indented{EOC}\n[00:00:17;00] {EDM}"_s;
    const QByteArray ass = ffmpeg(exported(transcript, {}), u"ass"_s);

    static const QRegularExpression dialogue(u"^Dialogue:.*\\\\pos\\((\\d+),(\\d+)\\)\\}(.*)$"_s,
                                             QRegularExpression::MultilineOption);
    QList<int> ys;
    QList<int> xs;
    QStringList texts;
    auto it = dialogue.globalMatch(QString::fromUtf8(ass).remove(u'\r'));
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        xs << m.captured(1).toInt();
        ys << m.captured(2).toInt();
        texts << m.captured(3);
    }
    ASSERT_EQ(texts.size(), 16) << ass.toStdString();
    for (int row = 1; row <= 15; ++row)
        EXPECT_EQ(texts[row - 1], u"Row %1"_s.arg(row));
    // Fifteen rows, top to bottom, each caption on its own.
    EXPECT_TRUE(std::is_sorted(ys.begin(), ys.begin() + 15)) << ass.toStdString();
    EXPECT_EQ(std::adjacent_find(ys.begin(), ys.begin() + 15), ys.begin() + 15);
    // Row 15 at indent 4 stands on the last row, four columns in.
    EXPECT_EQ(texts[15], u"Indented"_s);
    EXPECT_EQ(ys[15], ys[14]);
    EXPECT_GT(xs[15], xs[14]);
}

} // namespace
