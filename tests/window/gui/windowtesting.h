#pragma once

#include "app/documentwindow.h"
#include "app/transcriptdocumentsource.h"
#include "base/gui/bugreportsources.h"
#include "base/gui/dialogfactory.h"
#include "base/gui/dialogutilities.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_broadcaster.h"
#include "controls/gui/smartsplitter.h"
#include "controls/gui/transcriptfield.h"
#include "library/libraryservices.h"
#include "media/filetypemanager.h"
#include "media/filetypesets.h"
#include "media/gui/mediacontainer.h"
#include "storage/apppreferences.h"
#include "transcript/documentbackups.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptcontent.h"
#include "transcript/transcriptdocument.h"
#include "ui/gui/menuregistry.h"
#include "window/gui/transcriptwindow.h"

#include "media/generatedmedia.h"
#include "media/gui/panetesting.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTest>

#include <memory>

#include <gtest/gtest.h>

namespace QixTest {

// What the application is to a document window: it never quits and no window is its last.
class FakeWindowHost : public Qix::DocumentWindowHost
{
public:
    // Keeps the runner by reference and the menus by pointer and owns neither, so both have to
    // outlive the host.
    FakeWindowHost(Qix::DialogRunner &runner, Qix::MenuRegistry *menus)
        : m_runner(runner)
        , m_menus(menus)
    {}
    bool appQuitting() const override { return quitting; }
    bool isLastAppWindowClosing(QWidget *) override { return lastWindow; }
    Qix::DialogRunner &dialogRunner() override { return m_runner; }
    Qix::MenuRegistry *menuRegistry() override { return m_menus; }

    // Both flags are read afresh at each call, so a test can switch them while a window is open.
    bool quitting = false;
    bool lastWindow = false;

private:
    Qix::DialogRunner &m_runner;
    Qix::MenuRegistry *m_menus;
};

// Records what the windows hand the library.
class RecordingLibrary : public Qix::LibraryRecorder
{
public:
    // Keeps the path and not the pointer, so the entry can still be read after the document is
    // gone.
    void addDocument(const Qix::TranscriptDocument *document) override
    {
        documents << document->file();
    }
    void addMedia(const Qix::MediaReference *reference) override
    {
        media << reference->getFileDisplayPath();
    }
    QStringList documents;
    QStringList media;
};

// A fake provider that can also show a frame.
class FramedProvider : public FakeProvider
{
public:
    using FakeProvider::FakeProvider;
    // A null image becomes an invalid QVariant. A QVariant holding a null image would count as
    // valid and look like a frame.
    QVariant getCurrentFrame() const override { return frame.isNull() ? QVariant() : frame; }
    QImage frame;
};

// A pane whose file media plays on a FramedProvider the test sets up (without a set-up, the
// program's own provider plays it); offline and undefined media get the program's providers.
class WindowPane : public TestPane
{
public:
    using TestPane::TestPane;
    // The same object as fake under its fuller type, for setting the frame. The pane owns it
    // through mProvider, and this stays null when the program's own provider plays the file.
    FramedProvider *framed = nullptr;

protected:
    // Chooses the provider for file media: an empty setUpFake leaves the choice to MediaContainer,
    // any other gets a FramedProvider.
    void createNativeProvider() override
    {
        if (!setUpFake) {
            MediaContainer::createNativeProvider();
            return;
        }
        auto provider = std::make_unique<FramedProvider>(sourceFor(mediaReference()),
                                                         host().mediaClock());
        // The raw pointers are taken before the unique_ptr is moved away below, which leaves it
        // null.
        fake = framed = provider.get();
        // Runs before the pane gets the provider, so the pane does not see it with its attributes
        // half set.
        setUpFake(*fake);
        mProvider = std::move(provider);
    }
};

// Documents and windows on the program's real document classes, with a scripted dialog
// runner, the program's menu bar, a bus and preferences of their own, in a temporary folder.
struct WindowFixture
{
    // Wires the document source and the window services to the members below. All of these are
    // already constructed when this body runs, and a test can still replace a service before it
    // opens a window.
    WindowFixture()
    {
        source.setPreferences(&preferences);
        source.setBroadcaster(&bus);
        source.setBackups(&backups);
        services.broadcaster = &bus;
        services.application = &application;
        services.preferences = &preferences;
        services.dialogs = &dialogs;
        services.fileTypes = &fileTypes;
        services.library = &library;
        // Reads screen at each call, so a test can move or shrink it later. With the default
        // rectangle the point (1599, 999) is on the screen, while (1600, 0) is not and gives no
        // rectangle.
        services.availableScreenAt = [this](const QPoint &point) -> std::optional<QRect> {
            if (screen.contains(point))
                return screen;
            return std::nullopt;
        };
        services.beep = [this] { ++beeps; };
        services.impreciseWarning = [this](QWidget *, bool checkbox) {
            warnings << (checkbox ? QStringLiteral("warning with switch")
                                  : QStringLiteral("warning"));
        };
        services.createMediaPane = [this](Qix::TranscriptDocument &document,
                                          const Qix::MediaReference &media,
                                          Qix::MediaPaneHost &host, QWidget *parent) {
            auto *pane = new WindowPane(document, media, host, parent);
            // A copy, so changing the fixture's set-up later affects only panes made after that.
            pane->setUpFake = setUpFake;
            panes.append(pane);
            return pane;
        };
    }

    // Deletes the windows while the services, preferences and bus they use still exist. A window
    // already deleted has a null QPointer, and deleting null does nothing.
    ~WindowFixture()
    {
        for (const QPointer<Qix::TranscriptWindow> &window : std::as_const(windows))
            delete window.data();
        // Carries out pending deleteLater calls now; left in the queue, they would run after the
        // fixture's members are gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // An untitled document with the given text, unchanged as far as saving is concerned. An empty
    // text leaves the content as the source made it.
    std::unique_ptr<Qix::AppDocument> newDocument(const QString &text = {})
    {
        std::unique_ptr<Qix::AppDocument> document = source.newDocument();
        document->setUntitledIndex(1);
        if (!text.isEmpty()) {
            Qix::TranscriptDocumentSource::unwrap(*document)->setTranscript(
                Qix::TranscriptContent::fromPlainText(text));
            // Filling in the text must not count as an edit, or closing the window could ask to
            // save.
            document->setDirty(false);
        }
        return document;
    }

    // A document whose media is a file played by the fake provider.
    std::unique_ptr<Qix::AppDocument> documentWithMedia(const QString &text = {},
                                                        const QString &mediaFile = {})
    {
        std::unique_ptr<Qix::AppDocument> document = newDocument(text);
        Qix::TranscriptDocument *transcript = Qix::TranscriptDocumentSource::unwrap(*document);
        // Without a mediaFile the path is talk.mp4 in the temporary folder. Nothing here writes
        // that file; a test that needs its bytes has to create it.
        transcript->setMedia(Qix::MediaReference::newFileReference(
            mediaFile.isEmpty() ? dir.filePath(QStringLiteral("talk.mp4")) : mediaFile, QString(),
            transcript->services().preferences));
        // Cleared again, because the media is set after newDocument cleared the flag.
        document->setDirty(false);
        return document;
    }

    // Makes the window without showing it and takes over the document. Another Window type has to
    // derive from TranscriptWindow and accept the same four constructor arguments.
    template<class Window = Qix::TranscriptWindow>
    Window *open(std::unique_ptr<Qix::AppDocument> document)
    {
        // Taken before the document is moved, since the order in which arguments are evaluated is
        // not fixed. The object itself does not move, so the reference passed along stays good.
        Qix::TranscriptDocument *transcript = Qix::TranscriptDocumentSource::unwrap(*document);
        auto *window = new Window(std::move(document), *transcript, host, services);
        // Listed for the destructor, which deletes the windows still alive; a test may delete one
        // earlier.
        windows.append(window);
        // What the text's first paint does: the pane makes its provider.
        window->getCurrentContainer();
        return window;
    }

    template<class Window = Qix::TranscriptWindow>
    Window *openShown(std::unique_ptr<Qix::AppDocument> document)
    {
        Window *window = open<Window>(std::move(document));
        window->show();
        // EXPECT and not ASSERT, since ASSERT cannot be used in a function that returns a value.
        // The window is returned even if it did not appear in time.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window));
        return window;
    }

    static Qix::TranscriptDocument &doc(Qix::TranscriptWindow *window)
    {
        return window->transcriptDocument();
    }

    /// The pane's load check has found the media loaded, and announced it when it was new (the
    /// imprecise-timing warning and the offer to transcribe answer that announcement).
    static bool loadChecked(Qix::TranscriptWindow *window)
    {
        const Qix::MediaContainer *pane = window->getCurrentContainer();
        const Qix::MediaProvider *provider = pane ? pane->getProvider() : nullptr;
        // A loaded provider alone is not enough: the timer may still be running and the new media
        // not yet announced, and a test that went on then could miss the warning.
        return provider && provider->loadState() == Qix::MediaProvider::LoadState::Loaded
               && !pane->LoadingTimer()->isActive() && !doc(window).awaitingNewMediaLoad;
    }

    // Null when the current pane is not a WindowPane, and also when the pane uses one of the
    // program's own providers.
    FakeProvider *fake(Qix::TranscriptWindow *window) const
    {
        auto *pane = dynamic_cast<WindowPane *>(window->getCurrentContainer());
        return pane ? pane->fake : nullptr;
    }

    /// Backup files written in this run.
    qsizetype backupCount() const
    {
        // A folder that does not exist yet lists no files, so the count is 0 before the first
        // backup.
        return QDir(backups.folder()).entryList(QDir::Files).size();
    }

    // Creates the file in the temporary folder or overwrites it, and returns its full path. The
    // QFile closes as the function returns, so the content is on disk when the caller uses the
    // path.
    QString writeFile(const QString &name, const QByteArray &content = "x")
    {
        const QString path = dir.filePath(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(content);
        return path;
    }

    // The file-type sets come before the file-type manager below.
    struct FileTypesReady
    {
        FileTypesReady()
        {
            // A function's static is initialised once in a process, so the sets are built for the
            // first fixture and later ones reuse them.
            static const bool once = [] {
                Qix::initFileTypes();
                return true;
            }();
            Q_UNUSED(once);
        }
    } fileTypesReady;
    // Before the backups, whose folder lies inside it. Being among the first members it is also
    // among the last destroyed, so the folder outlives those that write to it.
    QTemporaryDir dir;
    Qix::ZYL_Broadcaster bus;
    QObject application;
    // Given the bus at construction, so the bus has to be declared above.
    Qix::AppPreferences preferences{&bus};
    Qix::ScriptedDialogRunner runner;
    Qix::DialogFactory factory;
    Qix::BugReportSources sources;
    // Takes the three members above by name, so they have to stay in front of it, as it has to
    // stay in front of the source.
    Qix::DialogUtilities dialogs{runner, factory, sources};
    Qix::DocumentBackups backups{dir.filePath(QStringLiteral("backups")),
                                 QDateTime::currentDateTime()};
    Qix::TranscriptDocumentSource source{dialogs};
    Qix::MenuRegistry menus;
    FakeWindowHost host{runner, &menus};
    Qix::FileTypeManager fileTypes;
    RecordingLibrary library;
    FlatPictures pictures;
    Qix::TranscriptWindowServices services;
    QRect screen{0, 0, 1600, 1000};
    QStringList warnings;
    int beeps = 0;
    // By default a playable 640 by 360 video that can be positioned. Setting this to nullptr lets
    // the program's own provider play the file.
    std::function<void(FakeProvider &)> setUpFake = [](FakeProvider &fake) {
        fake.attributes().width = 640;
        fake.attributes().height = 360;
        fake.attributes().hasVideo = true;
        fake.attributes().canPlay = true;
        fake.attributes().canSetPosition = true;
        fake.attributes().canGetPosition = true;
    };
    // In the order they were made. An entry turns null when its pane is deleted, so check it
    // before use.
    QList<QPointer<WindowPane>> panes;
    QList<QPointer<Qix::TranscriptWindow>> windows;
};

// Drags the bar by dx with the mouse, as the user does; the bar follows the mouse.
inline void dragSplitter(Qix::SmartSplitter *bar, int dx, int steps = 4)
{
    QWidget *parent = bar->parentWidget();
    const QPoint press(bar->width() / 2, bar->height() / 2);
    // The path is fixed in the parent's coordinates, because the bar moves under the mouse and its
    // own coordinates move with it. Each point is mapped back to the bar where it stands at that
    // moment.
    const QPoint start = bar->mapTo(parent, press);
    QTest::mousePress(bar, Qt::LeftButton, {}, press);
    // With dx 100 and four steps the moves go to 25, 50, 75 and 100. The division drops fractions,
    // but the last step is always exactly dx.
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(bar, bar->mapFrom(parent, start + QPoint(dx * i / steps, 0)));
    QTest::mouseRelease(bar, Qt::LeftButton, {}, bar->mapFrom(parent, start + QPoint(dx, 0)));
}

// Selects length characters of the window's text from start.
inline void selectText(Qix::TranscriptWindow *window, int start, int length)
{
    // textCursor returns a copy, so the selection takes effect only when it is set back at the
    // end. The anchor stays at start and the caret ends at start plus length; a line break counts
    // as one character.
    QTextCursor cursor = window->MyTranscript()->textCursor();
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    window->MyTranscript()->setTextCursor(cursor);
}

} // namespace QixTest
