/*
 * Creates document windows and equips those for transcripts with the program's services. create()
 * looks inside the document: without a transcript it makes a plain window, otherwise it fills a
 * TranscriptWindowServices and moves it into a TranscriptWindow. Some services are pointers or
 * values taken at that moment, while others are callbacks that ask the hooks again on each use.
 * The windows receive pointers to the factory and to objects it owns, so the factory has to
 * outlive them.
 */
#include "app/transcriptwindowfactory.h"

#include "app/app.h"
#include "app/appversion.h"
#include "app/appwindowmanager.h"
#include "app/preferencessettings.h"
#include "app/programhooks.h"
#include "app/telemetry.h"
#include "app/transcriptdocumentsource.h"
#include "base/appbroadcaster.h"
#include "controls/hunspellchecker.h"
#include "formats/formatplugins.h"
#include "formats/gui/formatplugindialogs.h"
#include "input/gui/entersnippetwindow.h"
#include "library/librarydatabase.h"
#include "media/gui/definemediadialog.h"
#include "transcription/transcriptionservice.h"
#include "transcription/whisperjob.h"
#include "window/gui/adjusttimesdialog.h"
#include "window/gui/inserttimeseriesdialog.h"
#include "window/gui/transcriptsettingsdialog.h"
#include "window/gui/transcriptwindow.h"

#include <QUrl>

namespace Qix {

namespace {

// The start-up's transcription service as it is at each call: the stand-in until the speech
// models are set up, the program's service after.
class HookedTranscription : public TranscriptionService
{
public:
    explicit HookedTranscription(ProgramStartupHooks &hooks)
        : m_hooks(hooks)
    {}
    bool transcriptionAvailable() const override
    {
        return m_hooks.transcription().transcriptionAvailable();
    }
    bool hasAvailableModels() const override { return m_hooks.transcription().hasAvailableModels(); }
    void showModelsWindow() override { m_hooks.transcription().showModelsWindow(); }
    std::optional<WhisperJob> newJobForFile(const QString &mediaFile) override
    {
        return m_hooks.transcription().newJobForFile(mediaFile);
    }
    bool configureJob(WhisperJob &job, QWidget *parent) override
    {
        return m_hooks.transcription().configureJob(job, parent);
    }
    bool askToTranscribe(QWidget *parent) override
    {
        return m_hooks.transcription().askToTranscribe(parent);
    }
    std::unique_ptr<TranscriptionPane> createPane(QWidget *parent,
                                                  TranscriptionPaneEvents events) override
    {
        return m_hooks.transcription().createPane(parent, std::move(events));
    }

private:
    ProgramStartupHooks &m_hooks;
};

} // namespace

// The application comes as a function because it may not exist yet; the function is called for
// each transcript window and may return null. The hooks, settings and dialogs are kept by
// reference and must outlive the factory.
TranscriptWindowFactory::TranscriptWindowFactory(std::function<App *()> app,
                                                 ProgramStartupHooks &hooks,
                                                 PreferencesSettings &settings,
                                                 DialogUtilities &dialogs)
    : m_app(std::move(app))
    , m_hooks(hooks)
    , m_settings(settings)
    , m_dialogs(dialogs)
    , m_transcription(std::make_unique<HookedTranscription>(hooks))
    , m_pluginDialogs(std::make_unique<FormatPluginDialogs>(dialogs))
{}

// Defined here, where the classes held by unique_ptr are complete; the header only declares them.
TranscriptWindowFactory::~TranscriptWindowFactory() = default;

// Without a library the document goes unrecorded and the caller is not told. The library is looked
// up on each call, so one that appears later is used from then on. addMedia() works the same way.
void TranscriptWindowFactory::addDocument(const TranscriptDocument *document)
{
    if (LibraryDatabase *library = m_hooks.library())
        library->addDocument(document);
}

void TranscriptWindowFactory::addMedia(const MediaReference *reference)
{
    if (LibraryDatabase *library = m_hooks.library())
        library->addMedia(reference);
}

// Takes ownership of the document and passes it into the new window, which is returned as a plain
// pointer. The document must not be null, since it is dereferenced right away.
DocumentWindow *TranscriptWindowFactory::create(std::unique_ptr<AppDocument> document,
                                                DocumentWindowHost &host)
{
    // Looked up before the document is moved. Moving the unique_ptr leaves the object where it is,
    // so this pointer stays good inside the window.
    TranscriptDocument *transcript = TranscriptDocumentSource::unwrap(*document);
    if (!transcript)
        return new PlainDocumentWindow(std::move(document), host);
    App *app = m_app();
    AppPreferences *preferences = m_settings.preferences();
    // The dictionary's name comes from the preferences, so a window made before they are loaded
    // gets no spelling and does not use up the one attempt. The flag is set before opening, so a
    // missing dictionary is not searched for again with every window.
    if (!m_spellingTried && preferences) {
        m_spellingTried = true;
        // Without a dictionary the text shows no underlines; that is all.
        if (auto opened = HunspellChecker::open(HunspellChecker::systemFolder(),
                                                HunspellChecker::dictionaryName(*preferences)))
            m_spelling = std::move(opened).value();
    }
    // Needs the host's dialog runner, which the constructor does not have. The first transcript
    // window makes the plugins and later ones share them.
    if (!m_formatPlugins)
        m_formatPlugins = std::make_unique<RegisteredFormatPlugins>(host.dialogRunner(),
                                                                    *m_pluginDialogs);
    TranscriptWindowServices services;
    services.broadcaster = app ? app->broadcaster() : nullptr;
    services.application = app;
    services.preferences = preferences;
    services.dialogs = &m_dialogs;
    services.shortcuts = &m_hooks.shortcutService();
    services.fileTypes = m_hooks.fileTypeManager();
    // LibraryRecorder is a private base, so only the class itself can pass itself on in this role.
    services.library = this;
    services.textAreaPlugin = app ? app->textAreaPlugin() : nullptr;
    services.spelling = m_spelling.get();
    services.transcription = m_transcription.get();
    services.formatPlugins = m_formatPlugins.get();
    services.version = AppVersion::dottedVersion();
    // Read once for this window: a factory set afterwards reaches only windows made later.
    services.dialogFactory = m_dialogFactory;
    services.documentSettings
        = [](TranscriptWindow &window) { return TranscriptSettingsDialog::displayDialog(window); };
    services.openWebLink
        = [this](const QString &name) { return m_settings.web().openLinkURL(name); };
    // Copies the link callback instead of referring to the local services, which is moved away at
    // the end of create(). The inner lambda drops the callback's result.
    services.adjustTimeCodes = [openLink = services.openWebLink](
                                   TranscriptField &field, const TimeCodeFormatter &formatter,
                                   TranscriptParser parser, const TimecodeFormatSource &format) {
        AdjustTimesDialog::adjustTimesInField(field, formatter, std::move(parser), format,
                                              [openLink](const QString &name) { openLink(name); });
    };
    services.defineMedia = [this, openLink = services.openWebLink](
                               QWidget *parent, TranscriptDocument &document,
                               const TimeCodeFormatter &formatter) {
        DefineMediaDialog::Services dialogServices;
        dialogServices.dialogs = &m_dialogs;
        dialogServices.openLink = [openLink](const QString &name) { openLink(name); };
        DefineMediaDialog::defineMedia(document, formatter, std::move(dialogServices), parent);
    };
    // Whether the window offers snippets is settled here: without a snippets window now, both
    // callbacks stay unset. The callbacks still look it up again on each use and check for null,
    // because it may be gone by then.
    if (m_hooks.snippetsWindow()) {
        services.showSnippets = [this](const QString &prefix) {
            if (EnterSnippetWindow *picker = m_hooks.snippetsWindow())
                picker->invoke(prefix);
        };
        // Gives the shell only while the snippets window is active, and null in every other case.
        services.activeSnippetsWindow = [this]() -> QWidget * {
            EnterSnippetWindow *picker = m_hooks.snippetsWindow();
            return picker && picker->isActive() ? picker->shell() : nullptr;
        };
    }
    services.insertTimeSeries = [this, openLink = services.openWebLink](
                                    QWidget *parent, const TimeCodeFormatter &formatter,
                                    const TimeCode &start, const TimeCode &end) {
        return InsertTimeSeriesDialog::displayDialog(
            parent, formatter, start, end, &m_dialogs,
            [openLink](const QString &name) { openLink(name); });
    };
    // The usage events, when the program sends them; each reads the hooks at its moment.
    services.exported = [this](const QString &format, const TranscriptDocument &document) {
        if (Telemetry *telemetry = m_hooks.telemetry())
            telemetry->exported(format, document);
    };
    services.imported = [this](const QString &format) {
        if (Telemetry *telemetry = m_hooks.telemetry())
            telemetry->imported(format);
    };
    services.mediaSelected = [this](const MediaReference &media, const MediaAttributes &attributes) {
        if (Telemetry *telemetry = m_hooks.telemetry())
            telemetry->mediaSelected(media, attributes);
    };
    // The window manager chooses the suffix when there is one. Without it, a title such as
    // "Interview" becomes "Interview - QixNoterra".
    services.titleWithSuffix = [this](const QString &title) {
        App *owner = m_app();
        if (owner && owner->windowManager())
            return owner->windowManager()->getWindowTitleWithSuffix(title);
        return title + QStringLiteral(" - QixNoterra");
    };
    // The reference to the transcript and the moved document name the same object, which the
    // window now owns. The order in which the arguments are evaluated does not matter, because the
    // object itself does not move.
    return new TranscriptWindow(std::move(document), *transcript, host, std::move(services));
}

} // namespace Qix
