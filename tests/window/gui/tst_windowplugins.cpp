// The plug-in formats run from the document window, over a fake plug-in.
#include "plugintesting.h"
#include "windowtesting.h"

#include "formats/foreigndatacontext.h"
#include "formats/formatplugins.h"
#include "formats/plugindialogs.h"

#include <gtest/gtest.h>

using namespace Qix;
using namespace QixTest;
using namespace Qt::StringLiterals;

namespace {

// One plug-in "fake" whose jobs do what the test scripts.
class FakePlugins : public FormatPlugins
{
public:
    // Only "fake" is known here. run() asks this too, so an id such as "html" is turned away
    // before a run is counted or the job is called.
    bool hasPlugin(const QString &id) const override { return id == u"fake"_s; }
    // The caller owns the context it gets. The counter lets a test tell a context that is kept for
    // later runs from one that is made anew.
    std::unique_ptr<ForeignDataContext> createContext(TranscriptDocument &document) override
    {
        auto context = std::make_unique<ForeignDataContext>(files, dialogs);
        context->setDocument(&document);
        ++contexts;
        return context;
    }
    bool exportTranscript(const QString &id, ForeignDataContext &context) override
    {
        return run(id, context);
    }
    bool importTranscript(const QString &id, ForeignDataContext &context) override
    {
        return run(id, context);
    }

    // The script for the next run. A test can replace it between runs; the default does nothing,
    // which stands for a run without errors and without content.
    std::function<void(ForeignDataContext &)> job = [](ForeignDataContext &) {};
    // The document that the context held at each run, in order, noted before the job can touch the
    // context.
    QList<TranscriptDocument *> documents;
    int contexts = 0;
    int runs = 0;

private:
    // Export and import share this path. False means only that the plug-in is unknown; a job that
    // reports errors still gives true, so the failure has to be read from the context.
    bool run(const QString &id, ForeignDataContext &context)
    {
        if (!hasPlugin(id))
            return false;
        ++runs;
        documents.append(context.document());
        job(context);
        return true;
    }
    ScriptedDialogRunner files;
    NoPluginDialogs dialogs;
};

class WindowPlugins : public testing::Test
{
protected:
    // This runs before a test body, so a window opened there finds the fake in the services. A
    // test that wants no plug-ins clears the pointer before it calls window().
    WindowPlugins() { f.services.formatPlugins = &plugins; }

    TranscriptWindow *window(const QString &text)
    {
        TranscriptWindow *w = f.openShown(f.newDocument(text));
        w->MyTranscript()->setFocus();
        return w;
    }

    // Declared before the fixture and so destroyed after it, because the fixture's services hold a
    // plain pointer to this object.
    FakePlugins plugins;
    WindowFixture f;
};

} // namespace

TEST_F(WindowPlugins, export_errors_are_shown_once_and_a_later_export_starts_clean)
{
    TranscriptWindow *w = window(u"text"_s);
    EXPECT_TRUE(w->pluginFormatAvailable(u"fake"_s));
    EXPECT_FALSE(w->pluginFormatAvailable(u"html"_s));
    // Two errors in one run have to end in a single message whose explanation carries both, not in
    // one message each.
    plugins.job = [](ForeignDataContext &context) {
        context.reportError(u"No captions."_s);
        context.reportError(u"No file."_s);
    };
    EXPECT_FALSE(w->doPluginExport(u"fake"_s));
    ASSERT_EQ(f.runner.messages().size(), 1);
    const MessageRequest &shown = f.runner.messages().first();
    EXPECT_EQ(shown.message, u"There was an error during the export process."_s);
    EXPECT_TRUE(shown.explanation.contains(u"No captions."_s));
    EXPECT_TRUE(shown.explanation.contains(u"No file."_s));
    EXPECT_EQ(shown.title, u"Export Error"_s);

    // The job is now silent but the context is the same one, so errors left in it by the first run
    // would make this export fail too.
    plugins.job = [](ForeignDataContext &) {};
    EXPECT_TRUE(w->doPluginExport(u"fake"_s));
    EXPECT_EQ(f.runner.messages().size(), 1) << "the first export's errors are not shown again";
    EXPECT_EQ(plugins.contexts, 1) << "one context for the window's life";
    EXPECT_EQ(plugins.documents,
              (QList<TranscriptDocument *>{&f.doc(w), &f.doc(w)}));
    EXPECT_FALSE(w->doPluginExport(u"html"_s)) << "no such plug-in";
    // Still 2 after three export calls: the "html" call is refused before the counter.
    EXPECT_EQ(plugins.runs, 2);
}

namespace {

// One import into "one two three": the selection, what the job puts into the context, and the text
// that must result. An expected text equal to the starting text means that the import must leave
// no trace.
struct PluginImportCase
{
    const char *name;
    int selectionStart;
    int selectionLength;
    QString content;
    bool replacesEverything;
    QStringList errors;
    QString expected;
};

class PluginImport : public WindowPlugins, public testing::WithParamInterface<PluginImportCase>
{
};

} // namespace

TEST_P(PluginImport, inserts_at_the_selection_or_over_everything_and_fails_without_a_change)
{
    const PluginImportCase &c = GetParam();
    QStringList imported;
    // Collects the format id at each call, so the list shows both whether an import was counted
    // and how often.
    f.services.imported = [&imported](const QString &format) { imported << format; };
    TranscriptWindow *w = window(u"one two three"_s);
    // The selection is made before the import because it decides where the content goes; a length
    // of 0 is just a caret.
    selectText(w, c.selectionStart, c.selectionLength);
    plugins.job = [&c](ForeignDataContext &context) {
        context.setImportContent(c.content);
        context.setImportReplacesEverything(c.replacesEverything);
        for (const QString &error : c.errors)
            context.reportError(error);
    };
    w->doPluginImport(u"fake"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), c.expected);
    // Derived from the expected text, so the counter, the modified flag and the Undo check all
    // follow from one value. It is false for "no_content" and "errors_keep_the_text".
    const bool changed = c.expected != u"one two three"_s;
    EXPECT_EQ(imported, changed ? QStringList{u"fake"_s} : QStringList())
        << "counted once the window inserted text";
    EXPECT_EQ(w->isWindowModified(), changed);
    if (c.errors.isEmpty()) {
        EXPECT_TRUE(f.runner.messages().isEmpty());
    } else {
        ASSERT_EQ(f.runner.messages().size(), 1);
        EXPECT_EQ(f.runner.messages().first().message,
                  u"There was an error during the import process."_s);
        // An exact comparison: the explanation is the job's errors, one per line, with nothing
        // added.
        EXPECT_EQ(f.runner.messages().first().explanation, c.errors.join(u'\n'));
        EXPECT_EQ(f.runner.messages().first().title, u"Import Error"_s);
    }
    if (changed) {
        // Replacing a selection removes and inserts text, yet a single Undo has to bring back the
        // whole starting text.
        EXPECT_TRUE(w->MyTranscript()->_EditUndo_Action());
        EXPECT_EQ(w->MyTranscript()->toPlainText(), u"one two three"_s) << "one Undo";
    }
}

// Position 4 is just before "two", so length 0 inserts there and length 3 replaces the word: "one
// 2 three". With the replace flag the selection no longer matters and "new" is all that remains. A
// null content changes nothing even with that flag, and an error outweighs content that was
// already set.
INSTANTIATE_TEST_SUITE_P(
    Window, PluginImport,
    testing::Values(
        PluginImportCase{"at_the_caret", 4, 0, u"[00:00:01.00] "_s, false, {},
                   u"one [00:00:01.00] two three"_s},
        PluginImportCase{"over_the_selection", 4, 3, u"2"_s, false, {}, u"one 2 three"_s},
        PluginImportCase{"over_everything", 4, 0, u"new"_s, true, {}, u"new"_s},
        PluginImportCase{"no_content", 4, 3, QString(), true, {}, u"one two three"_s},
        PluginImportCase{"errors_keep_the_text", 0, 0, u"partial"_s, true, {u"Bad line 3."_s},
                   u"one two three"_s}),
    [](const testing::TestParamInfo<PluginImportCase> &info) { return std::string(info.param.name); });

TEST_F(WindowPlugins, without_plugins_nothing_runs)
{
    // Cleared before the window opens. With no plug-ins at all, the query and the export answer
    // false, and the import returns without a message or a change.
    f.services.formatPlugins = nullptr;
    TranscriptWindow *w = window(u"text"_s);
    EXPECT_FALSE(w->pluginFormatAvailable(u"scc"_s));
    EXPECT_FALSE(w->doPluginExport(u"scc"_s));
    w->doPluginImport(u"scc"_s);
    EXPECT_EQ(w->MyTranscript()->toPlainText(), u"text"_s);
    EXPECT_TRUE(f.runner.messages().isEmpty());
}
