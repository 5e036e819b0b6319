/*
 * Lets the application handle transcript documents through its general document interface.
 * openFile() and newDocument() make a TranscriptDocument on the shared m_services and put it into
 * an adapter that owns it; wrap() does the same for a document made by others, and unwrap()
 * reaches back in. The services refer to a preferences object that forwards each question, so
 * setPreferences() can switch from defaults to real settings without touching m_services.
 */
#include "app/transcriptdocumentsource.h"

#include "base/gui/dialogutilities.h"
#include "formats/foreigndataformat.h"
#include "transcript/appdocumentpreferences.h"
#include "transcript/filebackendversion2.h"
#include "transcript/gui/utilitydocumentdialogs.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"

#include <QFileInfo>

namespace Qix {

/// Forwards to the application preferences once they exist.
class TranscriptDocumentSource::LivePreferences : public DocumentPreferences
{
public:
    // Null is allowed and brings the built-in defaults back. Each call drops the previous
    // AppDocumentPreferences, so a reference taken from current() must not be kept across it.
    void setPreferences(const AppPreferences *preferences)
    {
        m_live = preferences ? std::make_unique<AppDocumentPreferences>(*preferences) : nullptr;
    }
    // The getters below ask here on each call instead of storing an answer, which is what lets a
    // change of preferences show at once.
    const DocumentPreferences &current() const
    {
        // The two branches have unrelated types, so one is cast to the shared base to give the
        // conditional a single type.
        return m_live ? static_cast<const DocumentPreferences &>(*m_live) : m_defaults;
    }
    QString transcriptFont() const override { return current().transcriptFont(); }
    qint64 transcriptFontSize() const override { return current().transcriptFontSize(); }
    qint64 printUnits() const override { return current().printUnits(); }
    QRectF printMargins() const override { return current().printMargins(); }
    qint64 timecodeFPS() const override { return current().timecodeFPS(); }
    QString timecodeFormat() const override { return current().timecodeFormat(); }
    bool timecodeOmitFrames() const override { return current().timecodeOmitFrames(); }
    bool timecodeIncludeSource() const override { return current().timecodeIncludeSource(); }
    bool timecodeAllowUnbracketed() const override { return current().timecodeAllowUnbracketed(); }
    double mediaAspectRatio() const override { return current().mediaAspectRatio(); }
    bool autosaveEnabled() const override { return current().autosaveEnabled(); }
    qint64 autosaveInterval() const override { return current().autosaveInterval(); }

private:
    DefaultDocumentPreferences m_defaults;
    std::unique_ptr<AppDocumentPreferences> m_live;
};

namespace {

// Presents a TranscriptDocument as an AppDocument and owns it: the document lives exactly as long
// as its adapter.
class TranscriptAppDocument : public AppDocument
{
public:
    explicit TranscriptAppDocument(std::unique_ptr<TranscriptDocument> document)
        : m_document(std::move(document))
    {}

    QString title() const override { return m_document->title(); }
    QString file() const override { return m_document->file(); }
    QString text() const override { return m_document->transcript().toString(); }
    // The whole transcript is replaced by content built from the plain text; nothing is merged
    // with what was there.
    void setText(const QString &text) override
    {
        m_document->setTranscript(TranscriptContent::fromPlainText(text));
    }
    bool isDirty() const override { return m_document->isDirty(); }
    void setDirty(bool dirty) override { m_document->setDirty(dirty, true); }
    qint64 untitledIndex() const override { return m_document->untitledIndex(); }
    void setUntitledIndex(qint64 index) override { m_document->setUntitledIndex(index); }
    SaveOutcome save() override
    {
        switch (m_document->save()) {
        case TranscriptDocument::Written:
            return SaveOutcome::Written;
        case TranscriptDocument::Cancelled:
            return SaveOutcome::Cancelled;
        // Any other result counts as not written, so a new kind of failure cannot pass for a saved
        // file. lastSaveError() supplies the detail.
        default:
            return SaveOutcome::NotWritten;
        }
    }
    QString lastSaveError() const override { return m_document->lastSaveError().detail; }
    void assignNewMedia(const QString &mediaFile) override
    {
        m_document->assignNewMedia(MediaReference::newFileReference(
            mediaFile, QString(), m_document->services().preferences));
    }
    // A document without a media file gives an empty string, not an error.
    QString mediaFile() const override { return m_document->media().getFile().value_or(QString()); }
    void setMediaFile(const QString &mediaFile) override
    {
        m_document->setMedia(MediaReference::newFileReference(mediaFile, QString(),
                                                              m_document->services().preferences));
    }
    void setTimecodeFPS(qint64 rate) override { m_document->setTimecodeFPS(rate); }
    void setTimecodeAllowUnbracketed(bool allow) override
    {
        m_document->setTimecodeAllowUnbracketed(allow);
    }
    void close() override { m_document->close(); }
    TranscriptDocument &transcript() const { return *m_document; }

private:
    std::unique_ptr<TranscriptDocument> m_document;
};

} // namespace

// m_services refers to the preferences and the dialogs, so both must be declared before it in the
// class: members are made in that order and destroyed in reverse. The recent file callback starts
// empty until setRecentFileHandler() fills it.
TranscriptDocumentSource::TranscriptDocumentSource(DialogUtilities &dialogs)
    : m_preferences(std::make_unique<LivePreferences>())
    , m_dialogs(std::make_unique<UtilityDocumentDialogs>(dialogs))
    , m_services{.preferences = *m_preferences,
                 .dialogs = m_dialogs.get(),
                 .addRecentFile = {},
                 .createDataFormat
                 = [](const QString &id) { return ForeignDataFormat::create(id); }}
{}

// Defined here because the header only declares LivePreferences, and unique_ptr needs the complete
// type to delete it.
TranscriptDocumentSource::~TranscriptDocumentSource() = default;

void TranscriptDocumentSource::setPreferences(const AppPreferences *preferences)
{
    m_preferences->setPreferences(preferences);
}

std::unique_ptr<AppDocument>
TranscriptDocumentSource::wrap(std::unique_ptr<TranscriptDocument> document)
{
    return std::make_unique<TranscriptAppDocument>(std::move(document));
}

// Ownership stays with the adapter, so the pointer is good only while the given document lives.
// The dynamic cast recognizes the adapter class itself, which makes any other AppDocument give
// null.
TranscriptDocument *TranscriptDocumentSource::unwrap(AppDocument &document)
{
    auto *adapter = dynamic_cast<TranscriptAppDocument *>(&document);
    return adapter ? &adapter->transcript() : nullptr;
}

void TranscriptDocumentSource::setRecentFileHandler(std::function<void(const QString &)> handler)
{
    m_services.addRecentFile = std::move(handler);
}

// The suffix is what follows the last dot, compared without regard to case: "talk.v2.NTR" goes to
// the key=value back end directly, while "talk.qixntr" takes the ordinary path. Both paths receive
// the same services.
Result<std::unique_ptr<AppDocument>> TranscriptDocumentSource::openFile(const QString &file)
{
    // The older extension passes the file check, so it reads through the key=value back end
    // rather than failing as an unknown type.
    auto opened = QFileInfo(file).suffix().compare(QStringLiteral("ntr"), Qt::CaseInsensitive) == 0
                      ? TranscriptDocument::openWithBackend(
                          file, std::make_unique<FileBackendVersion2>(), m_services)
                      : TranscriptDocument::openFile(file, m_services);
    // A failed opening passes its error on, and no adapter is made.
    if (!opened)
        return opened.error();
    return std::unique_ptr<AppDocument>(
        std::make_unique<TranscriptAppDocument>(std::move(opened).value()));
}

std::unique_ptr<AppDocument> TranscriptDocumentSource::newDocument()
{
    return std::make_unique<TranscriptAppDocument>(
        std::make_unique<TranscriptDocument>(m_services));
}

} // namespace Qix
