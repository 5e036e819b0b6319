/*
 * Checks that the dialog openers configure, run and close their dialogs in the right order and
 * hand back the right answer. A fake factory supplies dialogs that write into one shared log; the
 * tests call the openers on the utilities object, then compare the log and the returned value.
 * Further tests use a factory that lacks the dialogs, or let errors arrive while an earlier one is
 * still on screen. Those change program-wide settings, the logger or the data folder, which must
 * be reset before the test ends.
 */
#include "standins.h"

#include "base/applocations.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogresult.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/logger.h"
#include "base/qixexception.h"

#include "support/loglines.h"
#include "support/printers.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <utility>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Every fake dialog writes its calls into one log, so the order of configuration, modal run
// and closing shows across dialogs.
using Log = QStringList;

// Adds logging to a dialog role. The destructor writes "closed", so the log shows when the opener
// let go of the dialog as well as when it ran it. The log is held by reference and must outlive
// the dialog.
template<typename Role> class Logged : public Role
{
public:
    Logged(Log &log, QString name)
        : m_log(log)
        , m_name(std::move(name))
    {}
    ~Logged() override { note(u"closed"_s); }
    void runModal() override { note(u"runModal"_s); }

protected:
    void note(const QString &call) { m_log.append(m_name + u'.' + call); }
    Log &m_log;
    QString m_name;
};

class FakeShortcutEditor : public Logged<ShortcutEditorDialog>
{
public:
    using Logged::Logged;
    void displaySet(int set) override { note(u"displaySet(%1)"_s.arg(set)); }
    void selectShortcut(QZ_Shortcut *shortcut) override
    {
        note(u"selectShortcut(%1)"_s.arg(shortcut ? shortcut->name : u"none"_s));
    }
};

// Success stays false until runModal has run, so an opener that asked too early would get false
// even where the test expects true.
class FakeExportWizard : public Logged<ExportWizardDialog>
{
public:
    FakeExportWizard(Log &log, bool succeeds)
        : Logged(log, u"export"_s)
        , m_succeeds(succeeds)
    {}
    void setDocument(TranscriptDocument &, const TimeCode &) override { note(u"setDocument"_s); }
    void displayFormat(const QString &id) override { note(u"displayFormat("_s + id + u')'); }
    void preflight() override { note(u"preflight"_s); }
    void runModal() override
    {
        Logged::runModal();
        m_success = m_succeeds;
    }
    bool successfulExport() const override { return m_success; }

private:
    bool m_succeeds;
    bool m_success = false;
};

class FakeTriggerCapture : public Logged<TriggerCaptureDialog>
{
public:
    FakeTriggerCapture(Log &log, std::shared_ptr<InputCombo> captured)
        : Logged(log, u"capture"_s)
        , m_captured(std::move(captured))
    {}
    void setShortcut(QZ_Shortcut *shortcut) override
    {
        note(u"setShortcut("_s + shortcut->name + u')');
    }
    void setTrigger(std::shared_ptr<InputCombo> trigger) override
    {
        note(u"setTrigger("_s + (trigger ? trigger->text : u"none"_s) + u')');
    }
    std::shared_ptr<InputCombo> getNewTrigger() const override { return m_captured; }

private:
    std::shared_ptr<InputCombo> m_captured;
};

// Stands for a dialog that writes its answer into a result object supplied from outside. setResult
// has to come before runModal, which writes through the stored pointer, and the object must stay
// alive until the run is over.
class FakeWidthPrompt : public Logged<TranscriptWidthPrompt>
{
public:
    FakeWidthPrompt(Log &log, bool ok)
        : Logged(log, u"width"_s)
        , m_ok(ok)
    {
        m_window.resize(300, 200);
    }
    QWidget *window() override { return &m_window; }
    void setTranscriptWidth(int width) override
    {
        // The position is logged at the moment of configuration, which shows that the window had
        // been placed by then.
        note(u"setTranscriptWidth(%1) at %2,%3"_s.arg(width).arg(m_window.x()).arg(m_window.y()));
        m_width = width;
    }
    void setResult(DialogResult *result) override
    {
        note(u"setResult"_s);
        m_result = result;
    }
    void runModal() override
    {
        Logged::runModal();
        if (m_ok) {
            m_result->setCommandID(1);
            // The added half shows that the value crosses as a double without rounding: 72 comes
            // back as 72.5.
            m_result->mParams.insert(u"width"_s, double(m_width) + 0.5);
        } else {
            m_result->setCommandID(2);
        }
    }

private:
    QWidget m_window;
    bool m_ok;
    int m_width = 0;
    DialogResult *m_result = nullptr;
};

class FakeFind : public Logged<FindOptionsDialog>
{
public:
    using Logged::Logged;
    void setOptions(SearchOptions &options) override
    {
        // Tells whether the field had been filled in by the time the options arrived, so the order
        // of the two steps shows.
        note(options.field ? u"setOptions(with field)"_s : u"setOptions(no field)"_s);
    }
};

// The settings are handed to a dialog when it is created, so a test must change them before
// calling the opener. A null captured trigger stands for a cancelled capture, and null options for
// a program that has not started up yet.
class FakeFactory : public DialogFactory
{
public:
    Log log;
    bool exportSucceeds = false;
    std::shared_ptr<InputCombo> captured;
    bool okWidth = true;
    SearchOptions *options = nullptr;

    std::unique_ptr<ShortcutEditorDialog> createShortcutEditor() override
    {
        return std::make_unique<FakeShortcutEditor>(log, u"editor"_s);
    }
    std::unique_ptr<ExportWizardDialog> createExportWizard() override
    {
        return std::make_unique<FakeExportWizard>(log, exportSucceeds);
    }
    std::unique_ptr<TriggerCaptureDialog> createTriggerCapture() override
    {
        return std::make_unique<FakeTriggerCapture>(log, captured);
    }
    std::unique_ptr<TranscriptWidthPrompt> createTranscriptWidthPrompt() override
    {
        return std::make_unique<FakeWidthPrompt>(log, okWidth);
    }
    std::unique_ptr<FindOptionsDialog> createFindWindow() override
    {
        return std::make_unique<FakeFind>(log, u"find"_s);
    }
    SearchOptions *searchOptions() override { return options; }
    void setSearchField(SearchOptions &o, TranscriptField *field) override
    {
        log.append(u"options.setField"_s);
        o.field = field;
    }
};

// Members are initialised in the order declared, so utilities comes after the three objects it is
// built from, and is destroyed before them.
struct Openers
{
    ScriptedDialogRunner runner;
    FakeFactory factory;
    BugReportSources sources;
    DialogUtilities utilities{runner, factory, sources};
};

} // namespace

TEST(DialogResult, starts_with_command_zero_and_no_params)
{
    DialogResult result;
    EXPECT_EQ(result.getCommandID(), 0);
    EXPECT_TRUE(result.mParams.isEmpty());
    result.setCommandID(7);
    EXPECT_EQ(result.mCommandID, 7);
}

// The same editor serves both openers: set 1 for shortcuts, set 2 for snippets. A null selection
// is passed on rather than skipped, and the first editor is closed before the second is
// configured.
TEST(DialogOpeners, shortcut_editor_shows_its_list_and_closes_after_the_run)
{
    Openers o;
    QZ_Shortcut play{u"Play"_s};
    o.utilities.dlgEditShortcuts(&play);
    o.utilities.dlgEditSnippets(nullptr);
    EXPECT_EQ(
        o.factory.log,
        (QStringList{u"editor.displaySet(1)"_s, u"editor.selectShortcut(Play)"_s,
                     u"editor.runModal"_s, u"editor.closed"_s, u"editor.displaySet(2)"_s,
                     u"editor.selectShortcut(none)"_s, u"editor.runModal"_s, u"editor.closed"_s}));
}

TEST(DialogOpeners, export_answers_whether_the_wizard_exported)
{
    for (bool succeeds : {false, true}) {
        Openers o;
        o.factory.exportSucceeds = succeeds;
        TranscriptDocument document;
        TimeCode end;
        // The answer has to be read after the run and before the wizard is destroyed, as it lives
        // in the wizard.
        EXPECT_EQ(o.utilities.dlgExport(document, end, u"srt"_s), succeeds);
        EXPECT_EQ(o.factory.log,
                  (QStringList{u"export.setDocument"_s, u"export.displayFormat(srt)"_s,
                               u"export.preflight"_s, u"export.runModal"_s, u"export.closed"_s}));
    }
}

// The present trigger is given to the dialog but isn't the answer on cancelling: F7 goes in and
// null comes out, so the caller can tell a cancel from a choice.
TEST(DialogOpeners, shortcut_definition_is_the_captured_trigger_or_none)
{
    QZ_Shortcut shortcut{u"Rewind"_s};
    auto current = std::make_shared<InputCombo>(InputCombo{u"F7"_s});

    Openers cancelled;
    EXPECT_EQ(cancelled.utilities.dlgGetShortcutDefinition(current, &shortcut), nullptr);
    EXPECT_EQ(cancelled.factory.log,
              (QStringList{u"capture.setShortcut(Rewind)"_s, u"capture.setTrigger(F7)"_s,
                           u"capture.runModal"_s, u"capture.closed"_s}));

    Openers confirmed;
    confirmed.factory.captured = std::make_shared<InputCombo>(InputCombo{u"Ctrl+R"_s});
    const std::shared_ptr<InputCombo> trigger
        = confirmed.utilities.dlgGetShortcutDefinition(nullptr, &shortcut);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->text, u"Ctrl+R"_s);
}

TEST(DialogOpeners, transcript_width_result_carries_ok_and_width_or_cancel)
{
    QWidget parent;
    // With a 300 by 200 prompt the spare space is 500 by 400. Half the spare width gives x = 100 +
    // 250 = 350 and a third of the spare height gives y = 50 + 133 = 183, so the prompt sits above
    // the middle.
    parent.setGeometry(100, 50, 800, 600);

    Openers ok;
    const DialogResult accepted = ok.utilities.dlgSetTranscriptWidth(&parent, 72);
    EXPECT_EQ(accepted.getCommandID(), 1);
    EXPECT_EQ(accepted.mParams.value(u"width"_s), QVariant(72.5));
    // Placed over the parent before it is configured and run.
    EXPECT_EQ(ok.factory.log,
              (QStringList{u"width.setTranscriptWidth(72) at 350,183"_s, u"width.setResult"_s,
                           u"width.runModal"_s, u"width.closed"_s}));

    Openers cancel;
    cancel.factory.okWidth = false;
    const DialogResult rejected = cancel.utilities.dlgSetTranscriptWidth(&parent, 72);
    EXPECT_EQ(rejected.getCommandID(), 2);
    EXPECT_FALSE(rejected.mParams.contains(u"width"_s));
}

TEST(DialogOpeners, find_sets_the_field_on_the_shared_options_each_time)
{
    Openers o;
    SearchOptions options;
    o.factory.options = &options;
    TranscriptField first;
    TranscriptField second;
    o.utilities.dlgSearchOptions(&first);
    EXPECT_EQ(options.field, &first);
    o.utilities.dlgSearchOptions(&second);
    EXPECT_EQ(options.field, &second);
    // The log holds two runs by now, so the first four entries cover the first one. The field is
    // set on the options before the dialog receives them.
    EXPECT_EQ(o.factory.log.mid(0, 4),
              (QStringList{u"options.setField"_s, u"find.setOptions(with field)"_s,
                           u"find.runModal"_s, u"find.closed"_s}));

    // Before start-up there are no search options: nothing opens.
    Openers early;
    early.utilities.dlgSearchOptions(&first);
    EXPECT_TRUE(early.factory.log.isEmpty());
}

// A plain DialogFactory provides none of these dialogs. The openers then return a neutral value,
// such as false, null or command 0, and no message is shown.
TEST(DialogOpeners, dialogs_the_program_lacks_open_nothing_and_give_empty_results)
{
    ScriptedDialogRunner runner;
    DialogFactory none;
    BugReportSources sources;
    DialogUtilities utilities(runner, none, sources);
    TranscriptDocument document;
    TimeCode end;
    BaseTextFormat format;
    TranscriptImporter importer;
    QZ_Shortcut shortcut;

    utilities.dlgEditShortcuts(nullptr);
    EXPECT_FALSE(utilities.dlgExport(document, end, u"txt"_s));
    utilities.dlgExportAdvancedEncoding(format);
    EXPECT_EQ(utilities.dlgGetShortcutDefinition(nullptr, &shortcut), nullptr);
    utilities.dlgImportWizard(importer, u"txt"_s);
    EXPECT_EQ(utilities.dlgSetTranscriptWidth(nullptr, 60).getCommandID(), 0);
    utilities.dlgSetupFootPedal();
    utilities.dlgWordCount(u"a"_s, u"a b"_s);
    EXPECT_TRUE(runner.messages().isEmpty());
}

TEST(DialogOpeners, an_unhandled_error_without_the_report_dialog_is_still_shown)
{
    QTemporaryDir dir;
    // The explanation names the log file's path, so the data folder is moved to a temporary one to
    // make that path known.
    AppLocations::setApplicationDataFolder(dir.path());
    ScriptedDialogRunner runner;
    DialogFactory none;
    BugReportSources sources;
    DialogUtilities utilities(runner, none, sources);
    utilities.dlgHandleException(std::make_exception_ptr(std::runtime_error("boom")));
    utilities.dlgHandleException(std::make_exception_ptr(QixException(u"Grüße failed"_s)));
    // Comes before the ASSERT, which leaves the function on failure and would otherwise skip the
    // reset, pointing later tests at a deleted folder.
    AppLocations::resetRoots();
    ASSERT_EQ(runner.messages().size(), 2);
    const MessageRequest &shown = runner.messages().at(0);
    EXPECT_EQ(shown.message, u"Something went wrong: boom"_s);
    EXPECT_EQ(shown.explanation, u"QixNoterra keeps running. The log file has the details: "_s
                                     + dir.path() + u"/QixNoterra/qixnoterra_log.txt"_s);
    EXPECT_EQ(shown.icon, MessageIcon::Caution);
    EXPECT_EQ(runner.messages().at(1).message, u"Something went wrong: Grüße failed"_s);
}

namespace {

// An error dialog during which further errors arrive, as from a repeating timer that keeps
// failing while the dialog's own event loop runs.
class ReenteringDialog : public ExceptionReportDialog
{
public:
    explicit ReenteringDialog(std::function<void()> during)
        : m_during(std::move(during))
    {}
    void setException(std::exception_ptr) override {}
    // Calls straight into the callback where a real dialog would run its event loop, so the nested
    // errors arrive while this call is still on the stack.
    void runModal() override { m_during(); }

private:
    std::function<void()> m_during;
};

class ReenteringRunner : public ScriptedDialogRunner
{
public:
    DialogAnswer runMessage(const MessageRequest &request) override
    {
        // The callback is taken out before it is called. If it stayed in place, a nested message
        // would call it again, and so on without end.
        if (during)
            std::exchange(during, nullptr)();
        return ScriptedDialogRunner::runMessage(request);
    }
    std::function<void()> during;
};

} // namespace

TEST(DialogOpeners, an_error_while_the_error_dialog_is_up_is_logged_not_shown)
{
    LogLines log;
    Logger::setLevel(LogLevel::Debug);
    Logger::setLogWindow(&log);
    ScriptedDialogRunner runner;
    BugReportSources sources;
    int dialogs = 0;
    // The factory's lambda needs the utilities and the utilities need the factory, so a pointer
    // breaks the circle. It must be set before the first error is handled.
    DialogUtilities *utilities = nullptr;
    class Factory : public DialogFactory
    {
    public:
        std::function<std::unique_ptr<ExceptionReportDialog>()> make;
        std::unique_ptr<ExceptionReportDialog> createExceptionReport() override { return make(); }
    } factory;
    factory.make = [&] {
        ++dialogs;
        return std::make_unique<ReenteringDialog>([&] {
            for (int i = 0; i < 3; ++i)
                utilities->dlgHandleException(std::make_exception_ptr(std::runtime_error("tick")));
        });
    };
    DialogUtilities real(runner, factory, sources);
    utilities = &real;
    real.dlgHandleException(std::make_exception_ptr(std::runtime_error("first")));
    EXPECT_EQ(dialogs, 1);
    // Three ticks during the first dialog give three log lines and no further dialog. The count is
    // taken here because the second dialog below ticks three times too.
    EXPECT_EQ(log.lines.count(u"ERROR [app] Not shown, an error is already on screen: "
                              u"std::runtime_error (tick)"_s),
              3);

    // Once it has closed, the next error gets its dialog again.
    real.dlgHandleException(std::make_exception_ptr(std::runtime_error("later")));
    EXPECT_EQ(dialogs, 2);
    // The logger is program-wide and was given a pointer to the local log, so it is reset before
    // that goes out of scope.
    Logger::reset();
}

TEST(DialogOpeners, the_plain_error_message_is_guarded_the_same_way)
{
    LogLines log;
    Logger::setLevel(LogLevel::Debug);
    Logger::setLogWindow(&log);
    ReenteringRunner runner;
    DialogFactory none;
    BugReportSources sources;
    DialogUtilities utilities(runner, none, sources);
    runner.during = [&] {
        utilities.dlgHandleException(std::make_exception_ptr(QixException(u"again"_s)));
    };
    utilities.dlgHandleException(std::make_exception_ptr(std::runtime_error("boom")));
    // The runner records a request after the callback has run, so a nested message that got
    // through would stand first and make the count two.
    ASSERT_EQ(runner.messages().size(), 1);
    EXPECT_EQ(runner.messages().at(0).message, u"Something went wrong: boom"_s);
    EXPECT_TRUE(log.lines.contains(
        u"ERROR [app] Not shown, an error is already on screen: QixException (again)"_s));
    Logger::reset();
}
