/*
 * Gives library window tests a ready fixture: a small library, a real window over it, and
 * recorders in place of the application and the page. The window's requests to the application end
 * up as text lines in host.calls, its messages to the page in posted, and the library's
 * announcements in changes.tables. SetUp fills the library but makes no window, so a test first
 * calls installPage if it needs the real page, then makeWindow. The resources folder and the
 * waiting notifications are shared by the whole process, so both are reset between tests.
 */
#pragma once

#include "base/appbroadcaster.h"
#include "base/applocations.h"
#include "base/gui/scripteddialogrunner.h"
#include "base/zyl_message.h"
#include "controls/gui/localpreactview.h"
#include "library/gui/librarydatabasewindow.h"
#include "library/librarydatabase.h"
#include "library/libraryurl.h"
#include "transcription/whisperjob.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

namespace librarywindowtesting {

/// How long the page may take to load in these tests.
inline constexpr int LoadTimeoutMs = 60000;

/// Records what the window asks of the application, one line a call.
class RecordingHost : public Qix::LibraryWindowHost
{
public:
    void doOpenFile(const QString &file, bool addToRecents) override
    {
        // The flag is part of the line, so a wrong one fails the comparison: "open
        // /tmp/a/talk.qixntr recent" against "open /tmp/a/talk.qixntr".
        calls << QStringLiteral("open ") + file + (addToRecents ? QStringLiteral(" recent") : QString());
    }
    void doNewFile() override { calls << QStringLiteral("new"); }
    void doOpenTranscription(const Qix::WhisperJob &job) override
    {
        calls << QStringLiteral("transcription ") + QString::number(job.dbObject().id());
    }
    bool isDocumentFile(const QString &file) const override
    {
        // Goes by the ending alone, so notes.txt is refused even though it exists.
        return file.endsWith(QStringLiteral(".qixntr"));
    }
    void openUrl(const QUrl &address) override { calls << QStringLiteral("url ") + address.toString(); }
    void beep() override { calls << QStringLiteral("beep"); }
    bool appQuitting() const override { return quitting; }
    bool isLastAppWindowClosing(QWidget *) override
    {
        // The question is recorded as well as answered, so a test can also tell that it was not
        // asked.
        calls << QStringLiteral("last window?");
        return lastWindow;
    }

    QStringList calls;
    bool quitting = false;
    bool lastWindow = false;
};

/// The tables the library announced as changed, in order.
class ChangeLog : public Qix::ZYL_Listener
{
public:
    void handleMessage(const Qix::ZYL_Message &message) override
    {
        // The announcement carries the table's name, such as "document", as parameter 1.
        tables << message.getParam(1).toString();
    }
    QStringList tables;
};

/// A library in memory with one document, one media file and one finished job, all of whose
/// files exist, and a library window over it whose page messages are collected.
class LibraryWindowTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { Qix::CustomWebView::prepareEngine(); }

    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_resources.isValid());
        QDir(m_resources.path()).mkpath(QStringLiteral("html"));
        Qix::AppLocations::setResourcesFolder(m_resources.path());
        // The waiting notifications are static and outlive a window, so what an earlier test
        // queued would show up in this one.
        Qix::LibraryDatabaseWindow::discardPendingNotifications();

        // The canonical path is needed because the temporary folder may itself be reached through
        // a link, and the tests compare paths as text.
        folder = QFileInfo(m_dir.path()).canonicalFilePath();
        document = writeFile(QStringLiteral("talk.qixntr"));
        mediaFile = writeFile(QStringLiteral("talk.wav"));
        Qix::LibraryServices services;
        services.broadcaster = &broadcaster;
        library = std::make_unique<Qix::LibraryDatabase>(std::nullopt, std::move(services));
        ASSERT_TRUE(library->documents().addDocumentFile(document, Qix::libraryURL(mediaFile)));
        ASSERT_TRUE(library->media().addMediaFile(mediaFile));
        Qix::WhisperJob job = Qix::WhisperJob::newJobForFile(library->jobs(), mediaFile);
        ASSERT_TRUE(job.save());
        jobId = job.dbObject().id();
        // Listening starts after the rows are saved, so changes.tables holds nothing of the
        // fixture's own setup.
        broadcaster.addTypeListener(&changes, library.get(), QStringLiteral("library.changed"));
    }

    void TearDown() override
    {
        // The window holds a reference to the library and has to go first.
        window.reset();
        library.reset();
        Qix::LibraryDatabaseWindow::discardPendingNotifications();
        Qix::AppLocations::setResourcesFolder(QString());
    }

    QString writeFile(const QString &name, const QByteArray &content = "x") const
    {
        const QString path = folder + QLatin1Char('/') + name;
        QFile file(path);
        // EXPECT rather than ASSERT, since ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(content);
        return path;
    }

    /// The program's own page in the test's resources folder.
    void installPage() const
    {
        // QFile::copy does not overwrite, so a second call in the same test fails.
        ASSERT_TRUE(QFile::copy(QStringLiteral(LIBRARY_PAGE),
                                m_resources.path() + QStringLiteral("/html/library.html")));
    }

    Qix::LibraryDatabaseWindow &makeWindow(Qix::MenuRegistry *menus = nullptr)
    {
        window = std::make_unique<Qix::LibraryDatabaseWindow>(
            Qix::LibraryWindowServices{*library, &broadcaster, dialogs, host, menus});
        // The sink keeps the fixture's address, which holds because TearDown destroys the window
        // before the fixture's members go.
        window->setPostSink([this](const QJsonObject &message) { posted.append(message); });
        return *window;
    }

    /// Waits for the window to count its page as ready.
    bool waitForReady() const
    {
        // Runs the event loop while it waits and returns false once the time is up.
        return QTest::qWaitFor([this] { return window->pageIsReady(); }, LoadTimeoutMs);
    }

    QStringList postedNames() const
    {
        QStringList names;
        for (const QJsonObject &message : posted)
            names << message.value(QStringLiteral("name")).toString();
        return names;
    }

    /// The text with the fixture's names put in: $DOC, $DOC_URL, $MEDIA_URL, $JOB, $DIR,
    /// $DIR_URL.
    QString expand(QString text) const
    {
        // Longer names go before their own beginnings: with $DOC replaced first, "$DOC_URL" would
        // become the path followed by "_URL".
        text.replace(QStringLiteral("$DOC_URL"), Qix::libraryURL(document));
        text.replace(QStringLiteral("$MEDIA_URL"), Qix::libraryURL(mediaFile));
        text.replace(QStringLiteral("$DIR_URL"), QUrl::fromLocalFile(folder).toString());
        text.replace(QStringLiteral("$DOC"), document);
        text.replace(QStringLiteral("$JOB"), QString::number(jobId));
        text.replace(QStringLiteral("$DIR"), folder);
        return text;
    }
    static QJsonObject parse(const QString &json)
    {
        // Text that is not a JSON object gives an empty object, so a mistake in a test's JSON
        // reaches the window as a message without a name.
        return QJsonDocument::fromJson(json.toUtf8()).object();
    }

    QTemporaryDir m_dir;
    QTemporaryDir m_resources;
    QString folder;
    QString document;
    QString mediaFile;
    qint64 jobId = -1;
    Qix::AppBroadcaster broadcaster;
    ChangeLog changes;
    std::unique_ptr<Qix::LibraryDatabase> library;
    Qix::ScriptedDialogRunner dialogs;
    RecordingHost host;
    std::unique_ptr<Qix::LibraryDatabaseWindow> window;
    QList<QJsonObject> posted;
};

} // namespace librarywindowtesting
