/*
 * Checks how the text of a bug report is put together and how the reporting dialog is prepared.
 * One group drives the Markdown writer and compares its exact output, blank lines included. The
 * next feeds the appendix builder from replaceable sources, so a section can be missing, filled or
 * failing at will. The last asks the dialog utilities for a reporter and reads the order of calls
 * from a log in the fake factory, which must outlive the dialogs writing to it.
 */
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/markdownoutputstream.h"
#include "base/gui/scripteddialogrunner.h"

#include "support/printers.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Each override calls the function object of the same subject, so a test swaps one section's
// behaviour by assigning a lambda. An untouched slot returns nullopt, which the appendix reports
// as not loaded.
class FakeSources : public BugReportSources
{
public:
    std::function<std::optional<QString>()> preferences = [] { return std::nullopt; };
    std::function<std::optional<QString>()> shortcuts = [] { return std::nullopt; };
    std::function<std::optional<QString>()> devices = [] { return std::nullopt; };
    std::function<std::optional<QList<BugReportWindow>>()> windows = [] { return std::nullopt; };

    std::optional<QString> preferencesJson() override { return preferences(); }
    std::optional<QString> shortcutsJson() override { return shortcuts(); }
    std::optional<QString> inputDeviceElements() override { return devices(); }
    std::optional<QList<BugReportWindow>> transcriptWindows() override { return windows(); }
};

// Fits the three text sources as well as a window's media function. The window list has another
// type and needs its own failing lambda.
std::optional<QString> throwing()
{
    throw std::runtime_error("cannot convert");
}

// The Media header comes without a body or a notice, and the text ends with one line feed, not
// with the blank line that separates sections.
const QString kNothingLoaded = u"### Preferences\n\n"
                               u"Preferences haven't been loaded yet.\n\n"
                               u"### Shortcuts\n\n"
                               u"Shortcuts haven't been loaded yet.\n\n"
                               u"### Input Device Elements\n\n"
                               u"Input device manager hasn't been loaded yet.\n\n"
                               u"### Media\n"_s;

// Records calls in the order they arrive. The log belongs to the factory and is held by reference,
// so it stays readable after the dialog has gone.
class FakeBugReport : public BugReportDialog
{
public:
    explicit FakeBugReport(QStringList &log)
        : m_log(log)
    {}
    void setURL(const QUrl &address) override { m_log.append(u"setURL "_s + address.toString()); }
    void setProject(const QString &project, const QString &code) override
    {
        m_log.append(u"setProject "_s + project + u' ' + code);
    }
    void setAppSpecificInfo(const QString &markdown) override
    {
        m_log.append(u"setAppSpecificInfo"_s);
        info = markdown;
    }
    void setError(std::exception_ptr) override {}
    void reportBug() override { m_log.append(u"reportBug"_s); }
    void suggestFeature() override {}
    QString info;

private:
    QStringList &m_log;
};

class BugReportFactory : public DialogFactory
{
public:
    QUrl url = QUrl(u"https://example.org/applink/report/"_s);
    QStringList log;
    int created = 0;
    std::unique_ptr<BugReportDialog> createBugReportDialog() override
    {
        ++created;
        return std::make_unique<FakeBugReport>(log);
    }
    QUrl bugReportUrl() const override { return url; }
};

} // namespace

TEST(MarkdownOutputStream, separates_chunks_by_an_empty_line)
{
    MarkdownOutputStream md;
    md.header(3, u"Title"_s);
    md.code(u"{\n  \"a\": 1\n}\n \t"_s, u"json"_s);
    md.paragraph(u"Text"_s);
    md.header(0, u"Low"_s);
    EXPECT_EQ(md.toString(), u"### Title\n\n```json\n{\n  \"a\": 1\n}\n```\n\nText\n\n# Low\n"_s);
    EXPECT_EQ(MarkdownOutputStream().toString(), QString());
}

TEST(MarkdownOutputStream, code_holding_backtick_fences_gets_a_longer_fence)
{
    MarkdownOutputStream md;
    // The longest run of backticks inside is four, so the fence takes five and stays longer than
    // any run in the content.
    md.code(u"{\"snippet\": \"```x``` and ````\"}"_s, u"json"_s);
    EXPECT_EQ(md.toString(),
              u"`````json\n{\"snippet\": \"```x``` and ````\"}\n`````\n"_s);
    MarkdownOutputStream shortRuns;
    shortRuns.code(u"a `b` ``c``"_s, QString());
    EXPECT_EQ(shortRuns.toString(), u"```\na `b` ``c``\n```\n"_s);
}

TEST(MarkdownOutputStream, writes_the_blocks_of_a_report_section_as_documented)
{
    MarkdownOutputStream md;
    md.header(2, u"User Description"_s);
    md.paragraph(u"(No description provided.)"_s);
    md.list({u"QixNoterra 3.0.1.430"_s, u"CPU cores: 8"_s});
    md.code(u"\"a\": 1,\n\"b\": 2\n\n"_s, u"json"_s);
    // Splitting at the line feed turns the final one into an empty last entry, so the eleven lines
    // appear as twelve entries.
    const QStringList lines = md.toString().split(u'\n');
    EXPECT_EQ(lines, (QStringList{u"## User Description"_s, QString(),
                                  u"(No description provided.)"_s, QString(),
                                  u"- QixNoterra 3.0.1.430"_s, u"- CPU cores: 8"_s, QString(),
                                  u"```json"_s, u"\"a\": 1,"_s, u"\"b\": 2"_s, u"```"_s,
                                  QString()}))
        << "eleven lines as given, the last one ended by a line feed";
    EXPECT_EQ(md.toString(), md.toString()) << "reading changes nothing";
    EXPECT_EQ(md.chunks().size(), 4);
}

// One call on the writer and the text it should add. The name becomes part of the test name, where
// GoogleTest accepts letters, digits and underscores.
struct MarkdownCase
{
    const char *name;
    std::function<void(MarkdownOutputStream &)> write;
    QString expected;
};

class MarkdownBlocks : public testing::TestWithParam<MarkdownCase>
{};

// A paragraph goes in first so that the separator shows as well. Chunks are joined by an empty
// line and the whole ends with one line feed: an empty list adds an empty chunk, so "before" is
// followed by two line feeds for the join and one for the end.
TEST_P(MarkdownBlocks, add_exactly_one_chunk_each)
{
    MarkdownOutputStream md;
    md.paragraph(u"before"_s);
    GetParam().write(md);
    EXPECT_EQ(md.chunks().size(), 2);
    EXPECT_EQ(md.toString(), u"before\n\n"_s + GetParam().expected);
}

// The expected texts include the closing line feed that toString adds, which is why a paragraph or
// raw chunk ending in its own break shows two. Code differs: its trailing blanks and breaks are
// cut, while leading blanks, inner empty lines and an inner CRLF stay.
INSTANTIATE_TEST_SUITE_P(
    Markdown, MarkdownBlocks,
    testing::Values(
        MarkdownCase{"header_level_three", [](auto &md) { md.header(3, u"Media"_s); },
                     u"### Media\n"_s},
        // Kept: a level below 1 still makes a heading rather than a bare line.
        MarkdownCase{"header_level_zero", [](auto &md) { md.header(0, u"Low"_s); },
                     u"# Low\n"_s},
        MarkdownCase{"header_negative", [](auto &md) { md.header(-2, u"Low"_s); }, u"# Low\n"_s},
        MarkdownCase{"empty_list", [](auto &md) { md.list({}); }, u"\n"_s},
        MarkdownCase{"list_item_with_a_break",
                     [](auto &md) { md.list({u"a\nb"_s, u"*c*"_s}); }, u"- a\nb\n- *c*\n"_s},
        MarkdownCase{"empty_code", [](auto &md) { md.code(QString(), QString()); },
                     u"```\n\n```\n"_s},
        MarkdownCase{"code_trailing_blanks_and_breaks",
                     [](auto &md) { md.code(u"  x\n\ny \t\r\n\n  "_s, u"txt"_s); },
                     u"```txt\n  x\n\ny\n```\n"_s},
        MarkdownCase{"code_keeps_inner_crlf",
                     [](auto &md) { md.code(u"a()\r\nb()\r\n"_s, QString()); },
                     u"```\na()\r\nb()\n```\n"_s},
        MarkdownCase{"paragraph_ending_in_a_break",
                     [](auto &md) { md.paragraph(u"text\n"_s); }, u"text\n\n"_s},
        MarkdownCase{"raw_as_it_is",
                     [](auto &md) { md.raw(u"## Part\n\n- x\n"_s); }, u"## Part\n\n- x\n\n"_s},
        MarkdownCase{"add_chunk", [](auto &md) { md.addChunk(u"# *x*"_s); }, u"# *x*\n"_s}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(BugReportAppendix, says_what_is_not_loaded_and_ends_with_the_media_header)
{
    FakeSources sources;
    EXPECT_EQ(DialogUtilities::bugReportAppendix(sources), kNothingLoaded);

    sources.windows = [] { return QList<BugReportWindow>{}; }; // a window manager, no windows
    EXPECT_EQ(DialogUtilities::bugReportAppendix(sources), kNothingLoaded);
}

// Windows keep the order of the list and get level four headers. JSON becomes fenced blocks,
// whereas the device text goes in as a plain paragraph, its line break and angle brackets
// unchanged.
TEST(BugReportAppendix, lists_every_section_and_each_window_front_to_back)
{
    FakeSources sources;
    sources.preferences = [] { return u"{\n    \"autosave.enabled\": true\n}\n"_s; };
    sources.shortcuts = [] { return u"{}"_s; };
    sources.devices = [] { return u"Pedal (active)\n<unknown> (ignored)"_s; };
    sources.windows = [] {
        return QList<BugReportWindow>{
            {u"Front.qixntr"_s, [] { return u"{\"file\": \"/m/a.mp4\"}"_s; }},
            {u"Back.qixntr"_s, [] { return u"{\"file\": \"/m/b.wav\"}"_s; }},
        };
    };
    EXPECT_EQ(DialogUtilities::bugReportAppendix(sources),
              u"### Preferences\n\n"
              u"```json\n{\n    \"autosave.enabled\": true\n}\n```\n\n"
              u"### Shortcuts\n\n"
              u"```json\n{}\n```\n\n"
              u"### Input Device Elements\n\n"
              u"Pedal (active)\n<unknown> (ignored)\n\n"
              u"### Media\n\n"
              u"#### Front.qixntr\n\n"
              u"```json\n{\"file\": \"/m/a.mp4\"}\n```\n\n"
              u"#### Back.qixntr\n\n"
              u"```json\n{\"file\": \"/m/b.wav\"}\n```\n"_s);
}

// A section that throws is replaced by its own error line and the next one still runs. Within
// Media the same holds per window, so the fourth window is listed in full after the second has
// thrown.
TEST(BugReportAppendix, a_failing_section_says_so_and_the_rest_still_follows)
{
    FakeSources sources;
    sources.preferences = throwing;
    sources.shortcuts = throwing;
    sources.devices = throwing;
    sources.windows = [] {
        // The third window holds an empty function, which must be tested for before the call.
        // Calling it would throw std::bad_function_call and give the error text of the second
        // window instead of the notice about a missing provider.
        return QList<BugReportWindow>{
            {u"No media.qixntr"_s, [] { return std::nullopt; }},
            {u"Broken.qixntr"_s, throwing},
            {u"Unset.qixntr"_s, {}},
            {u"Good.qixntr"_s, [] { return u"{}"_s; }},
        };
    };
    EXPECT_EQ(DialogUtilities::bugReportAppendix(sources),
              u"### Preferences\n\nError generating preferences JSON\n\n"
              u"### Shortcuts\n\nError generating shortcuts JSON\n\n"
              u"### Input Device Elements\n\nError listing input device elements\n\n"
              u"### Media\n\n"
              u"#### No media.qixntr\n\nNo media provider.\n\n"
              u"#### Broken.qixntr\n\nError generating media information JSON\n\n"
              u"#### Unset.qixntr\n\nNo media provider.\n\n"
              u"#### Good.qixntr\n\n```json\n{}\n```\n"_s);

    // An int is thrown to show that the handling doesn't depend on std::exception. The return type
    // has to be spelled out, since a lambda that just throws would be deduced to return void.
    sources.windows = []() -> std::optional<QList<BugReportWindow>> { throw 42; };
    EXPECT_TRUE(DialogUtilities::bugReportAppendix(sources).endsWith(
        u"### Media\n\nError listing transcript windows\n"_s));
}

// The address goes in first, then the project, then the appendix. The caller gets the dialog
// unrun: reportBug doesn't appear in the log.
TEST(BugReporter, is_configured_in_order_and_not_shown)
{
    ScriptedDialogRunner runner;
    BugReportFactory factory;
    FakeSources sources;
    DialogUtilities utilities(runner, factory, sources);

    Result<std::unique_ptr<BugReportDialog>> reporter = utilities.dlgGetBugReporter();
    ASSERT_TRUE(reporter);
    EXPECT_EQ(factory.log,
              (QStringList{u"setURL https://example.org/applink/report/"_s,
                           u"setProject QixNoterra media"_s, u"setAppSpecificInfo"_s}));
    EXPECT_EQ(static_cast<FakeBugReport &>(*reporter.value()).info, kNothingLoaded);
    EXPECT_TRUE(runner.messages().isEmpty());
}

// Two wrong schemes, an https address without a host and an empty address are turned down alike.
// The creation count of zero shows that the address is checked before a dialog is made.
TEST(BugReporter, refuses_an_address_that_is_not_https)
{
    for (const QString &address : {u"http://example.org/applink/report/"_s, u"ftp://example.org/"_s,
                                   u"https:///nohost"_s, QString()}) {
        ScriptedDialogRunner runner;
        BugReportFactory factory;
        factory.url = QUrl(address);
        FakeSources sources;
        DialogUtilities utilities(runner, factory, sources);

        Result<std::unique_ptr<BugReportDialog>> reporter = utilities.dlgGetBugReporter();
        ASSERT_FALSE(reporter) << address.toStdString();
        EXPECT_EQ(reporter.error().code, ErrorCode::AccessDenied);
        EXPECT_EQ(factory.created, 0);
    }
}

// The address here passes the check, so the failure comes from the factory, whose inherited
// createBugReportDialog supplies no dialog. The caller gets an error code instead of a null
// pointer.
TEST(BugReporter, fails_cleanly_without_a_bug_report_dialog)
{
    class UrlOnly : public DialogFactory
    {
    public:
        QUrl bugReportUrl() const override { return QUrl(u"https://example.org/"_s); }
    } factory;
    ScriptedDialogRunner runner;
    FakeSources sources;
    DialogUtilities utilities(runner, factory, sources);
    Result<std::unique_ptr<BugReportDialog>> reporter = utilities.dlgGetBugReporter();
    ASSERT_FALSE(reporter);
    EXPECT_EQ(reporter.error().code, ErrorCode::Unsupported);
}
