// Snippets in the document window: the variables' values and the insertion, also from inside
// a key event.
#include "windowtesting.h"

#include "input/keyfilterevent.h"
#include "timecode/timecode.h"

#include <QTextCursor>

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

class WindowSnippets : public testing::Test
{
protected:
    // Fixes the clock, the locale and the version before a window is opened, so the expected texts
    // do not depend on the machine or the day. The locale is set explicitly because the date order
    // and the 12-hour clock come from it.
    WindowSnippets()
    {
        f.services.now = [] { return QDateTime(QDate(2024, 1, 5), QTime(14, 3, 9)); };
        f.services.locale = QLocale(QLocale::English, QLocale::UnitedStates);
        f.services.version = u"3.0.1.430"_s;
    }

    // A shown window whose media stands at the time (read at the rate), the document at the rate.
    TranscriptWindow *windowAt(const QString &time, qint64 rate, const QString &text = {})
    {
        TranscriptWindow *w = f.openShown(f.documentWithMedia(text));
        f.doc(w).setTimecodeFPS(rate);
        TimeCode at;
        // The text is read at the same rate as the document's: the last field counts frames at 30
        // and milliseconds at 1000.
        EXPECT_TRUE(at.setTime(time, rate)) << time.toStdString();
        // The fake's position is what the time variables read as the current media time.
        f.fake(w)->position = at;
        w->MyTranscript()->setFocus();
        return w;
    }
    // Gives the expanded text without inserting it, so the document stays as it was.
    QString expand(TranscriptWindow *w, const QString &snippet)
    {
        return SnippetExpander().expand(snippet, *w);
    }

    WindowFixture f;
};

struct VariableCase
{
    const char *name;
    QString time;
    qint64 rate;
    QString snippet;
    QString expected;
};

class SnippetVariables : public WindowSnippets, public testing::WithParamInterface<VariableCase>
{
};

} // namespace

TEST_P(SnippetVariables, give_their_values)
{
    const VariableCase &c = GetParam();
    TranscriptWindow *w = windowAt(c.time, c.rate);
    EXPECT_EQ(expand(w, c.snippet), c.expected);
}

// Hours are written without a leading zero and the other fields with at least two digits: 5 ms
// gives "05" and 125 ms gives "125". Offsets are added to the media time, so 00:01:02.03 plus 5 s
// is 00:01:07.03 and minus 2 s is 00:01:00.03; an offset that cannot be read, or none at all, adds
// nothing. concat drops the spaces around its arguments, so "a, b ,c" becomes "abc". An escaped
// variable keeps its backslash, and an unknown one is reported in its own spelling although known
// names ignore case.
INSTANTIATE_TEST_SUITE_P(
    Window, SnippetVariables,
    testing::Values(
        VariableCase{"fields", u"01:05:03.07"_s, 30,
                     u"{$time_hours}|{$time_minutes}|{$time_seconds}|{$time_frames}"_s,
                     u"1|05|03|07"_s},
        VariableCase{"zero_hours", u"00:01:02.03"_s, 30, u"{$time_hours}"_s, u"0"_s},
        VariableCase{"five_ms", u"00:00:00.005"_s, 1000, u"{$time_frames}"_s, u"05"_s},
        VariableCase{"many_ms", u"00:00:00.125"_s, 1000, u"{$time_frames}"_s, u"125"_s},
        VariableCase{"time_and_raw", u"00:01:02.03"_s, 30, u"{$time} {$time_raw}"_s,
                     u"[00:01:02.03] 00:01:02.03"_s},
        VariableCase{"name_case_ignored", u"00:01:02.03"_s, 30, u"{$TIME}{$Time}{$time}"_s,
                     u"[00:01:02.03][00:01:02.03][00:01:02.03]"_s},
        VariableCase{"offset_none", u"00:01:02.03"_s, 30, u"{$time_offset}"_s,
                     u"[00:01:02.03]"_s},
        VariableCase{"offset_later", u"00:01:02.03"_s, 30, u"{$time_offset(00:00:05.00)}"_s,
                     u"[00:01:07.03]"_s},
        VariableCase{"offset_earlier", u"00:01:02.03"_s, 30, u"{$time_offset(-00:00:02.00)}"_s,
                     u"[00:01:00.03]"_s},
        VariableCase{"offset_unreadable", u"00:01:02.03"_s, 30, u"{$time_offset(abc)}"_s,
                     u"[00:01:02.03]"_s},
        VariableCase{"raw_offset", u"00:01:02.03"_s, 30, u"{$time_raw_offset(00:00:05.00)}"_s,
                     u"00:01:07.03"_s},
        VariableCase{"no_reel", u"00:01:02.03"_s, 30, u"<{$time_reel}>"_s, u"<>"_s},
        VariableCase{"concat", u"00:00:00.00"_s, 30, u"{$concat(a, b ,c)}<{$concat}>"_s,
                     u"abc<>"_s},
        VariableCase{"unknown_keeps_its_case", u"00:00:00.00"_s, 30, u"{$Foo} x"_s,
                     u"[unknown variable: $Foo] x"_s},
        VariableCase{"escaped_stays", u"00:00:00.00"_s, 30, u"\\{$time}"_s, u"\\{$time}"_s},
        VariableCase{"version", u"00:00:00.00"_s, 30, u"{$version}"_s, u"3.0.1.430"_s},
        VariableCase{"dates", u"00:00:00.00"_s, 30,
                     u"{$date_short}|{$date_long}|{$date_abbrev}"_s,
                     u"1/5/24|Friday, January 5, 2024|Fri, Jan 5, 2024"_s}),
    [](const testing::TestParamInfo<VariableCase> &info) { return std::string(info.param.name); });

TEST_F(WindowSnippets, the_clock_comes_from_the_locale_and_the_given_time)
{
    TranscriptWindow *w = windowAt(u"00:00:00.00"_s, 30);
    const QLocale us(QLocale::English, QLocale::UnitedStates);
    const QTime at(14, 3, 9);
    // The expected text is taken from QLocale instead of being written out, since the exact
    // characters around "PM" depend on the locale data Qt uses. The next two checks pin down the
    // digits alone: 14:03:09 begins with 2:03.
    EXPECT_EQ(expand(w, u"{$clock_short}"_s), us.toString(at, QLocale::ShortFormat));
    EXPECT_TRUE(expand(w, u"{$clock_short}"_s).startsWith(u"2:03"_s));
    EXPECT_TRUE(expand(w, u"{$clock_long}"_s).startsWith(u"2:03:09"_s));
}

TEST_F(WindowSnippets, document_and_media_names_and_paths)
{
    TranscriptWindow *w = windowAt(u"00:00:00.00"_s, 30);
    // Without a file there is no path to give, so the path variable falls back to the document's
    // title.
    EXPECT_EQ(expand(w, u"{$doc_path}"_s), expand(w, u"{$doc_name}"_s)) << "never saved";
    EXPECT_EQ(expand(w, u"{$doc_name}"_s), f.doc(w).title());
    EXPECT_EQ(expand(w, u"{$media_name}"_s), u"talk.mp4"_s);
    EXPECT_EQ(expand(w, u"{$media_path}"_s), f.doc(w).media().mediaFileDescription->getDisplayPath());
    EXPECT_FALSE(expand(w, u"{$media_path}"_s).isEmpty());

    const QString file = f.dir.filePath(u"saved.qixntr"_s);
    f.runner.addAnswer(ChosenFile{file});
    // Fatal on failure, because the path checked next exists only after this save.
    ASSERT_EQ(w->doSave(true), 1);
    EXPECT_EQ(expand(w, u"{$doc_path}"_s), QDir::toNativeSeparators(file));

    f.doc(w).setMedia(MediaReference::newOfflineReference(u"stopwatch"_s, QString(),
                                                          f.doc(w).services().preferences));
    EXPECT_EQ(expand(w, u"{$media_path}"_s), QString()) << "offline timing has no file";
}

TEST_F(WindowSnippets, every_offered_name_is_known)
{
    const QStringList names = TranscriptWindow::getSnippetVariableNames();
    // A variable added to or taken from the offered list changes this count, so the number has to
    // be changed with it.
    ASSERT_EQ(names.size(), 21);
    EXPECT_EQ(names.first(), u"concat()"_s);
    // concat() stands apart at the top; sorting a copy of the remainder and comparing it shows
    // that the remainder was in order already.
    QStringList rest = names.mid(1);
    rest.sort();
    EXPECT_EQ(rest, names.mid(1)) << "the rest in alphabetical order";
    TranscriptWindow *w = windowAt(u"00:00:01.00"_s, 30);
    // Taken by value because the loop edits it: "time_offset()" has to lose its brackets before it
    // is expanded without arguments.
    for (QString name : names) {
        name.remove(u"()"_s);
        EXPECT_FALSE(expand(w, u"{$"_s + name + u"}"_s).startsWith(u"[unknown variable"_s))
            << name.toStdString();
    }
    EXPECT_EQ(w->getSnippetPrefix(), QString());
}

TEST_F(WindowSnippets, a_snippet_replaces_the_selection_and_one_undo_removes_it)
{
    TranscriptWindow *w = windowAt(u"00:00:01.00"_s, 30, u"Hello bob, bye"_s);
    // Selects "bob", characters 6 to 9. The snippet turns it into the five characters "(bob)", so
    // the caret ends at 6 + 5 = 11.
    selectText(w, 6, 3);
    w->insertSnippet(u"({$selection})"_s, u"Wrap"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Hello (bob), bye"_s);
    EXPECT_EQ(w->MyTranscript()->textCursor().position(), 11) << "the caret after the snippet";
    EXPECT_TRUE(w->isWindowModified());
    // One undo has to restore the selected word as well as remove the snippet, so both belong to
    // the same edit.
    EXPECT_TRUE(w->MyTranscript()->_EditUndo_Action());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"Hello bob, bye"_s);

    // Across paragraphs the selection reads with the text's own line ends.
    selectText(w, 0, 0);
    w->MyTranscript()->insert(u"a\nb "_s);
    // Three characters: "a", the paragraph break and "b". Qt's selectedText() gives a break as
    // U+2029, while the variable has to give a line feed.
    selectText(w, 0, 3);
    EXPECT_EQ(expand(w, u"{$selection}"_s), u"a\nb"_s);
}

TEST_F(WindowSnippets, inside_a_key_event_snippets_wait_and_go_in_in_order_once)
{
    TranscriptWindow *w = windowAt(u"00:01:02.03"_s, 30, u"x"_s);
    // Puts the caret behind "x", so the queued snippets are expected to follow it.
    selectText(w, 1, 0);
    {
        // While this object lives the code counts as running inside a key event, and
        // insertSnippet() queues instead of editing.
        KeyFilterEvent::Scope keyEvent;
        w->insertSnippet(u" {$time} A:"_s, QString());
        w->insertSnippet(u" B:"_s, u"second"_s);
        EXPECT_EQ(w->MyTranscript()->toPlainText(), u"x"_s) << "not while the key is handled";
        // The queue holds expanded text: the time is read when the snippet is asked for, not when
        // it reaches the document.
        EXPECT_EQ(w->queuedSnippetInserts(), (QStringList{u" [00:01:02.03] A:"_s, u" B:"_s}));
    }
    // Leaving the scope does not insert anything by itself; the deferred insertion runs from the
    // event loop.
    QCoreApplication::processEvents();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"x [00:01:02.03] A: B:"_s);
    EXPECT_TRUE(w->queuedSnippetInserts().isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"x [00:01:02.03] A: B:"_s)
        << "the second deferred call inserts nothing more";

    // Outside a key event (menus, pedals) at once.
    w->insertSnippet(u"!"_s, QString());
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"x [00:01:02.03] A: B:!"_s);
}

TEST_F(WindowSnippets, select_snippet_opens_the_snippets_window_when_there_is_one)
{
    TranscriptWindow *none = windowAt(u"00:00:00.00"_s, 30);
    // No showSnippets callback is installed yet, so the window reports none, and the command that
    // follows has to cope without it.
    EXPECT_FALSE(none->snippetsWindowAvailable());
    none->doInsertSnippet();

    QStringList prefixes;
    // Records each prefix it is called with. The list is captured by reference, so it must outlive
    // the calls made below.
    f.services.showSnippets = [&](const QString &prefix) { prefixes << prefix; };
    TranscriptWindow *w = windowAt(u"00:00:00.00"_s, 30, u"some text"_s);
    selectText(w, 2, 3);
    EXPECT_TRUE(w->snippetsWindowAvailable());
    w->doInsertSnippet();
    // The selected text must not be passed on as a prefix: one call, with an empty string.
    EXPECT_EQ(prefixes, QStringList{QString()}) << "its type-ahead starts empty";
}
