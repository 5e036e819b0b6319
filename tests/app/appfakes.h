/*
 * Implements the application's scheduler, start-up hooks, settings and documents in memory, so
 * that a test can choose their answers and see what was asked of them. The scheduler, the hooks
 * and the settings write short step names into a QStringList; when they share one list, it shows
 * the order of events across all three. None of them owns that list, so it must outlive them. The
 * public fields serve both as records to check and as switches to set before the code under test
 * runs.
 */
#pragma once

#include "app/appdocument.h"
#include "app/appsettings.h"
#include "app/scheduler.h"
#include "app/startuphooks.h"

#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace QixTest {

/// Keeps deferred calls until the test runs them, with their delays.
class RecordingScheduler : public Qix::Scheduler
{
public:
    struct Call
    {
        int delayMs;
        QString label;
        std::function<void()> run;
    };

    // The context object is ignored, so destroying it does not cancel the call. A test must not
    // run a pending call whose captured objects are gone.
    void callLater(int delayMs, QObject *context, const QString &label,
                   std::function<void()> call) override
    {
        Q_UNUSED(context);
        pending.append({delayMs, label, std::move(call)});
        // The step is written when the call is deferred, not when it runs: label "startupCore"
        // with delay 0 gives "defer startupCore 0".
        if (steps)
            steps->append(QStringLiteral("defer %1 %2").arg(label).arg(delayMs));
    }
    /// Runs the first pending call of that label; false when there is none.
    bool run(const QString &label)
    {
        for (qsizetype i = 0; i < pending.size(); ++i) {
            if (pending.at(i).label == label) {
                // Taken out of the list before it runs, because the call may defer further calls
                // and so change `pending`. The loop returns straight afterwards, so the index is
                // not used on the changed list. Of two calls with the same label, the one queued
                // first runs and the other stays.
                Call call = pending.takeAt(i);
                call.run();
                return true;
            }
        }
        return false;
    }
    bool has(const QString &label) const
    {
        for (const Call &call : pending) {
            if (call.label == label)
                return true;
        }
        return false;
    }

    // In the order of deferral; the delays are kept for checking and are not waited for.
    QList<Call> pending;
    // May stay null, in which case deferrals are only queued and not logged.
    QStringList *steps = nullptr;
};

/// Records each step of the start-up chain by name.
class RecordingHooks : public Qix::StartupHooks
{
public:
    explicit RecordingHooks(QStringList &steps)
        : m_steps(steps)
    {}

    /// The windows and dialogs the program has: their menu commands are offered.
    bool hasMenuCommandTarget(Qix::MenuCommandTarget target) const override
    {
        return targets.contains(target);
    }
    void manageDevices() override { m_steps << "manageDevices"; }
    void manualUpdateCheck() override { m_steps << "manualUpdateCheck"; }
    void showSplash() override { m_steps << "showSplash"; }
    void closeSplash() override { m_steps << "closeSplash"; }
    void createFileTypeManager() override { m_steps << "fileTypes"; }
    void initRemote() override { m_steps << "initRemote"; }
    // The flag is not recorded: the step is "menus" for either value.
    void startupMenus(bool) override { m_steps << "menus"; }
    void migrateVersion2(bool p, bool s, bool o) override
    {
        // Flags print as 1 or 0, so true, false, true gives "migrate 1 0 1".
        m_steps << QStringLiteral("migrate %1 %2 %3").arg(p).arg(s).arg(o);
    }
    void createUpdater(bool automatic) override
    {
        m_steps << QStringLiteral("updater %1").arg(automatic);
    }
    void startupShortcuts(bool enabled) override
    {
        m_steps << QStringLiteral("shortcuts %1").arg(enabled);
    }
    void createModelManager() override { m_steps << "models"; }
    void startupRecentFiles() override { m_steps << "recentFiles"; }
    void createSearchOptions() override { m_steps << "searchOptions"; }
    void createImageManager() override { m_steps << "images"; }
    void createWindowManager() override { m_steps << "windowManager"; }
    void loadLibrary() override { m_steps << "library"; }
    void createFloatingWindows() override { m_steps << "floatingWindows"; }
    void runSelfTests() override { m_steps << "selfTests"; }
    bool restoreUIState(bool newDocument, const QStringList &documents) override
    {
        // The documents are joined by commas into one step, for example "restoreUIState 0
        // a.txt,b.txt".
        m_steps << QStringLiteral("restoreUIState %1 %2").arg(newDocument).arg(documents.join(','));
        return restoreHandled;
    }
    void saveUIState() override { m_steps << "saveUIState"; }
    void showLibraryCategory(const QString &category) override
    {
        m_steps << QStringLiteral("showLibraryCategory ") + category;
    }
    bool showLibraryWindow() override
    {
        m_steps << "showLibrary";
        return hasLibraryWindow;
    }
    void showPreferencesWindow() override { m_steps << "showPreferences"; }
    QWidget *libraryWindowForState(bool make) override
    {
        // Unlike showLibraryWindow this leaves no step. The emptiness check is needed because
        // calling an empty std::function throws.
        return libraryForState ? libraryForState(make) : nullptr;
    }
    void showWelcomeWizard() override { m_steps << "welcome"; }
    void showBackupsIfPresent() override { m_steps << "backups"; }
    void telemetryLaunched() override { m_steps << "telemetry"; }
    // Only the fact of the error is recorded; the exception itself is dropped.
    void telemetryErrored(std::exception_ptr) override { m_steps << "telemetryError"; }
    void updaterCleanup() override { m_steps << "updaterCleanup"; }

    bool restoreHandled = true;
    bool hasLibraryWindow = true;
    /// The window state's library window; none when empty.
    std::function<QWidget *(bool make)> libraryForState;
    // Every target listed here is offered from the start; a test removes one to have its command
    // refused.
    QSet<Qix::MenuCommandTarget> targets{Qix::MenuCommandTarget::DeviceManager,
                                         Qix::MenuCommandTarget::FootPedalSetup,
                                         Qix::MenuCommandTarget::Preferences,
                                         Qix::MenuCommandTarget::WelcomeWizard};

private:
    QStringList &m_steps;
};

/// Preferences in memory.
class FakeSettings : public Qix::AppSettings
{
public:
    explicit FakeSettings(QStringList *steps = nullptr)
        : m_steps(steps)
    {}

    // The parameter hides the field of the same name, hence `this->`.
    void setFile(const std::optional<QString> &file) override { this->file = file; }
    // Reads nothing and changes no field, so values a test set beforehand survive the load.
    void load() override
    {
        if (m_steps)
            *m_steps << "preferences";
    }
    bool save() override
    {
        if (m_steps)
            *m_steps << "savePreferences";
        // Counts attempts, including those that answer false because saveSucceeds is off.
        ++saves;
        return saveSucceeds;
    }
    bool firstRun() const override { return isFirstRun; }
    QString logLevel() const override { return level; }
    bool autoUpdateEnabled() const override { return autoUpdate; }
    bool shortcutsEnabled() const override { return shortcuts; }
    void setShortcutsEnabled(bool value) override { shortcuts = value; }
    bool restoreDocumentWindows() const override { return restoreDocuments; }
    QString serverURL() const override { return QStringLiteral("https://svc.example"); }
    bool firstTimeLibrary() const override { return firstLibrary; }
    // The setters change the field at once without touching `saves` or the steps, so a test can
    // tell a changed value from a saved one.
    void setFirstTimeLibrary(bool value) override { firstLibrary = value; }
    bool showWelcomeSetup() const override { return welcome; }
    void notifyHiddenPreferences() override
    {
        if (m_steps)
            *m_steps << "hiddenPreferences";
    }

    std::optional<QString> file;
    bool isFirstRun = true;
    QString level = QStringLiteral("warning");
    bool autoUpdate = true;
    bool shortcuts = true;
    bool firstLibrary = true;
    bool welcome = true;
    bool saveSucceeds = true;
    bool restoreDocuments = true;
    int saves = 0;

private:
    QStringList *m_steps;
};

/// A document in memory whose save answer the test chooses.
class FakeDocument : public Qix::AppDocument
{
public:
    // A path wins over the index: "/a/b.txt" is titled "b.txt". Without a path, indexes 0 and 1
    // both give "untitled", while 2 gives "untitled 2".
    QString title() const override
    {
        if (!path.isEmpty())
            return QFileInfo(path).fileName();
        return index < 2 ? QStringLiteral("untitled") : QStringLiteral("untitled %1").arg(index);
    }
    QString file() const override { return path; }
    QString text() const override { return body; }
    // Leaves `dirty` as it was; a test that needs an edited document sets the flag as well.
    void setText(const QString &text) override { body = text; }
    bool isDirty() const override { return dirty; }
    void setDirty(bool value) override { dirty = value; }
    qint64 untitledIndex() const override { return index; }
    void setUntitledIndex(qint64 value) override { index = value; }
    SaveOutcome save() override
    {
        ++saves;
        // Only a written document becomes clean; after any other outcome the flag keeps its value,
        // while the attempt is still counted.
        if (saveOutcome == SaveOutcome::Written)
            dirty = false;
        return saveOutcome;
    }
    QString lastSaveError() const override
    {
        // Derived from the chosen outcome, not from a past call, so the text is there even before
        // save() has run.
        return saveOutcome == SaveOutcome::NotWritten ? QStringLiteral("disk full") : QString();
    }
    void assignNewMedia(const QString &mediaFile) override
    {
        media = mediaFile;
        // This flag is what sets a new assignment apart from setMediaFile, which changes the path
        // alone.
        awaitingFirstLoad = true;
    }
    QString mediaFile() const override { return media; }
    void setMediaFile(const QString &mediaFile) override { media = mediaFile; }
    void setTimecodeFPS(qint64 rate) override { fps = rate; }
    void setTimecodeAllowUnbracketed(bool allow) override { unbracketed = allow; }

    QString path;
    QString body;
    QString media;
    bool awaitingFirstLoad = false;
    qint64 fps = 30;
    bool unbracketed = false;
    bool dirty = false;
    qint64 index = 0;
    int saves = 0;
    SaveOutcome saveOutcome = SaveOutcome::Written;
};

/// Opens files as fake documents; a file whose name contains "broken" fails.
class FakeDocumentSource : public Qix::DocumentSource
{
public:
    Qix::Result<std::unique_ptr<Qix::AppDocument>> openFile(const QString &file) override
    {
        // Recorded before the check, so failed openings appear in the list too.
        opened.append(file);
        // The whole path is searched, so a folder with "broken" in its name also makes the opening
        // fail. The file is not read and need not exist.
        if (file.contains(QStringLiteral("broken")))
            return Qix::makeError(Qix::ErrorCode::InvalidInput, QStringLiteral("damaged"));
        auto document = std::make_unique<FakeDocument>();
        document->path = file;
        document->body = QStringLiteral("text of ") + QFileInfo(file).fileName();
        // Ownership moves to a pointer of the base type, which is what the Result carries.
        return std::unique_ptr<Qix::AppDocument>(std::move(document));
    }
    std::unique_ptr<Qix::AppDocument> newDocument() override
    {
        return std::make_unique<FakeDocument>();
    }

    QStringList opened;
};

} // namespace QixTest
