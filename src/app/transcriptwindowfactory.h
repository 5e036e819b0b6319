#pragma once

#include "library/libraryservices.h"

#include <functional>
#include <memory>

namespace Qix {

class App;
class AppDocument;
class DialogFactory;
class DialogUtilities;
class DocumentWindow;
class DocumentWindowHost;
class FormatPluginDialogs;
class FormatPlugins;
class HunspellChecker;
class PreferencesSettings;
class ProgramStartupHooks;
class TranscriptionService;

/// Makes the program's document windows: a TranscriptWindow for every transcript document, the
/// plain window for anything else. The windows reach the start-up's services (shortcuts, file
/// types, library, transcription, preferences) as they are at the moment they ask.
class TranscriptWindowFactory : private LibraryRecorder
{
public:
    TranscriptWindowFactory(std::function<App *()> app, ProgramStartupHooks &hooks,
                            PreferencesSettings &settings, DialogUtilities &dialogs);
    ~TranscriptWindowFactory() override;

    DocumentWindow *create(std::unique_ptr<AppDocument> document, DocumentWindowHost &host);
    /// The factory behind the dialogs: the windows enable the items of its dialogs while it
    /// makes them. Not owned; none disables those items.
    void setDialogFactory(DialogFactory *factory) { m_dialogFactory = factory; }

private:
    void addDocument(const TranscriptDocument *document) override;
    void addMedia(const MediaReference *reference) override;

    std::function<App *()> m_app;
    ProgramStartupHooks &m_hooks;
    PreferencesSettings &m_settings;
    DialogUtilities &m_dialogs;
    DialogFactory *m_dialogFactory = nullptr;
    std::unique_ptr<HunspellChecker> m_spelling;
    std::unique_ptr<TranscriptionService> m_transcription;
    std::unique_ptr<FormatPluginDialogs> m_pluginDialogs;
    std::unique_ptr<FormatPlugins> m_formatPlugins;
    bool m_spellingTried = false;
};

} // namespace Qix
