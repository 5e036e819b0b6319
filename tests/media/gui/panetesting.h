#pragma once

#include "base/zyl_broadcaster.h"
#include "media/gui/mediacontainer.h"
#include "media/gui/mediapanehost.h"
#include "media/gui/mediapictures.h"
#include "media/mediaclock.h"
#include "media/mediaprovider.h"
#include "transcript/documentpreferences.h"
#include "transcript/documentservices.h"
#include "transcript/transcriptdocument.h"

#include "media/fakeprovider.h"
#include "support/printers.h"

#include <QColor>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <ostream>
#include <memory>

// The colour of tile (row, column) in the test pictures: every tile is one flat colour, so a
// grab shows which tile a control painted.
inline QColor tileColor(int row, int column)
{
    return QColor(40 + 50 * row, 60 + 90 * column, 200 - 40 * row);
}

// A picture of rows x columns flat tiles of the given size, as a ".png"/"@2x.png" pair.
inline QIcon flatTiles(int rows, int columns, int width, int height)
{
    QIcon icon;
    for (int scale : {1, 2}) {
        QImage image(columns * width * scale, rows * height * scale, QImage::Format_ARGB32);
        QPainter g(&image);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < columns; ++c)
                g.fillRect(c * width * scale, r * height * scale, width * scale, height * scale,
                           tileColor(r, c));
        g.end();
        icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}

// Installs flat test pictures for every resource the pane uses while it lives.
class FlatPictures
{
public:
    FlatPictures()
    {
        Qix::MediaPictures::setSource([](const QString &name) {
            if (name == QStringLiteral("mediaPlayPauseTiles"))
                return flatTiles(4, 2, 100, 84);
            if (name == QStringLiteral("mediaSkipBackTiles")
                || name == QStringLiteral("mediaSkipForwardTiles"))
                return flatTiles(4, 1, 50, 42);
            if (name == QStringLiteral("volumeLevelTiles"))
                return flatTiles(4, 1, 26, 26);
            if (name == QStringLiteral("mediaPlayRateTiles"))
                return flatTiles(4, 1, 24, 20);
            if (name.endsWith(QStringLiteral("Icon")))
                return flatTiles(1, 1, 32, 32);
            return flatTiles(4, 1, 36, 30);
        });
    }
    ~FlatPictures() { Qix::MediaPictures::setSource({}); }
};

// The window's side of the pane: records what the pane asks, in order.
class FakeHost : public Qix::MediaPaneHost
{
public:
    void insertCurrentTime() override { calls.append(QStringLiteral("insert")); }
    void doGoTime() override { calls.append(QStringLiteral("goto")); }
    void showDefineMedia() override { calls.append(QStringLiteral("define")); }
    void providerEvent(Qix::MediaProvider *provider, int eventCode) override
    {
        events.append(eventCode);
        providers.append(provider);
        if (onEvent)
            onEvent(provider, eventCode);
    }
    QWidget *dialogParent() override { return parent; }
    bool transcriptionAvailable() const override { return transcription; }
    const Qix::MediaClock &mediaClock() const override { return clock; }

    int count(int eventCode) const { return int(events.count(eventCode)); }

    QStringList calls;
    QList<int> events;
    QList<Qix::MediaProvider *> providers;
    std::function<void(Qix::MediaProvider *, int)> onEvent;
    QWidget *parent = nullptr;
    bool transcription = false;
    Qix::SteppedMediaClock clock;
};

// A pane whose "file" media is played by a FakeProvider set up by the test, and which records
// the commands its controls send.
class TestPane : public Qix::MediaContainer
{
public:
    using MediaContainer::MediaContainer;

    std::function<void(FakeProvider &)> setUpFake;
    FakeProvider *fake = nullptr;
    QList<Qix::RemoteCommand> commands;
    QList<Qix::RemoteCommand> releases;

    void doRemoteCommand(const Qix::RemoteCommand &command) override
    {
        commands.append(command);
        MediaContainer::doRemoteCommand(command);
    }
    void doRemoteCommandRelease(const Qix::RemoteCommand &command) override
    {
        releases.append(command);
        MediaContainer::doRemoteCommandRelease(command);
    }

protected:
    void createNativeProvider() override
    {
        if (!setUpFake) {
            MediaContainer::createNativeProvider();
            return;
        }
        auto provider = std::make_unique<FakeProvider>(sourceFor(mediaReference()),
                                                       host().mediaClock());
        fake = provider.get();
        setUpFake(*fake);
        mProvider = std::move(provider);
    }
};

// A document, its bus, a host and a window to embed panes in.
struct PaneFixture
{
    explicit PaneFixture(bool withBus = true)
        : services{preferences, nullptr, withBus ? &bus : nullptr, nullptr, {}, {}}
        , document(services)
    {
        window.resize(700, 800);
        host.parent = &window;
    }

    Qix::MediaReference reference(const QString &type, const QString &method = {}) const
    {
        Qix::MediaReference media(QString(), preferences);
        media.type = type;
        if (!method.isEmpty())
            media.method = method;
        if (type == QStringLiteral("file"))
            media = Qix::MediaReference::newFileReference(QStringLiteral("/media/talk.mp4"),
                                                          QString(), preferences);
        return media;
    }

    // A pane embedded as the window does it; a fake plays "file" media when set up is given.
    std::unique_ptr<TestPane> embed(const Qix::MediaReference &media,
                                    std::function<void(FakeProvider &)> setUp = {},
                                    int width = 320)
    {
        auto pane = std::make_unique<TestPane>(document, media, host, &window);
        pane->setUpFake = std::move(setUp);
        pane->resize(width, pane->height());
        pane->move(0, 0);
        pane->show();
        pane->initializeAfterEmbed();
        return pane;
    }

    Qix::ZYL_Broadcaster bus;
    Qix::DefaultDocumentPreferences preferences;
    Qix::DocumentServices services;
    Qix::TranscriptDocument document;
    FakeHost host;
    QWidget window;
};

namespace Qix {
inline void PrintTo(const RemoteCommand &command, std::ostream *os)
{
    *os << "command " << command.actionId << " (";
    for (qsizetype i = 0; i < command.params.size(); ++i)
        *os << (i ? ", " : "") << command.params.at(i);
    *os << ")";
}
} // namespace Qix
