/*
 * Checks the window that shows a provider's attributes as a tree, and the cache that keeps loaded
 * pictures. getWindow finds the open window of a provider object or makes a new hidden one, whose
 * rows come from a snapshot taken at that time; setProvider takes a new one. The window may
 * outlive its provider, so several tests destroy or close one of the two and look at what the
 * other still holds. The tests do not own the windows they get, which is why the fixture removes
 * what is left.
 */
#include "support/printers.h"

#include "fakeprovider.h"
#include "filesource.h"
#include "media/gui/imagemanager.h"
#include "media/gui/mediainfowindow.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTreeWidget>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

QStringList topLabels(QTreeWidget *list)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result.append(list->topLevelItem(i)->text(0));
    return result;
}

class MediaInfoWindowTest : public testing::Test
{
protected:
    // Windows left over from a test would still be found by later ones. By now the providers local
    // to the test body are gone, so this also relies on a window being deletable after its
    // provider.
    void TearDown() override
    {
        // topLevelWidgets returns a list of its own, so deleting windows does not disturb the
        // loop. The cast leaves other widgets alone.
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (qobject_cast<MediaInfoWindow *>(w))
                delete w;
        }
    }
    SteppedMediaClock clock;
};

} // namespace

TEST_F(MediaInfoWindowTest, shows_sections_with_general_expanded)
{
    FakeProvider provider(fileSource(u"/media/interview.wav"_s), clock);
    provider.attributes().extraAttributes = {{u"Title"_s, u"Talk"_s}};
    MediaInfoWindow *window = MediaInfoWindow::getWindow(&provider);
    // getWindow does not show the window; that is left to the caller.
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), u"About interview.wav"_s);
    QTreeWidget *list = window->attributeList();
    // Miscellaneous appears because an extra attribute was set. Audio and video have nothing to
    // show and get no entry.
    EXPECT_EQ(topLabels(list), (QStringList{u"General"_s, u"Features"_s, u"Miscellaneous"_s}));
    QTreeWidgetItem *general = list->topLevelItem(0);
    EXPECT_TRUE(general->isExpanded());
    EXPECT_TRUE(general->font(0).bold());
    // Name, Duration, Data Size and Embedded Timecode. The assertion protects the child accesses
    // below from a null item.
    ASSERT_EQ(general->childCount(), 4);
    EXPECT_EQ(general->child(0)->text(0), u"Name:"_s);
    EXPECT_EQ(general->child(0)->text(1), u"interview.wav"_s);
    EXPECT_EQ(general->child(0)->foreground(0).color(), QColor(153, 153, 153));

    QTreeWidgetItem *features = list->topLevelItem(1);
    EXPECT_FALSE(features->isExpanded());
    // The rows are made on expanding and removed on collapsing. The second round shows that they
    // come back and are not doubled.
    for (int round = 0; round < 2; ++round) {
        features->setExpanded(true);
        ASSERT_EQ(features->childCount(), 6);
        for (int i = 0; i < 6; ++i)
            EXPECT_TRUE(features->child(i)->text(0).endsWith(u':'));
        features->setExpanded(false);
        EXPECT_EQ(features->childCount(), 0);
    }
}

TEST_F(MediaInfoWindowTest, one_window_per_provider_object)
{
    // Both providers have the same path on purpose: windows are told apart by the provider object,
    // not by its file.
    FakeProvider first(fileSource(u"/media/a.wav"_s), clock);
    FakeProvider second(fileSource(u"/media/a.wav"_s), clock);
    MediaInfoWindow *w1 = MediaInfoWindow::getWindow(&first);
    w1->show();
    first.attributes().hasAudio = true; // not followed by the open window
    // Finding the open window again does not refresh it, so it still has two sections although the
    // provider now has sound.
    EXPECT_EQ(MediaInfoWindow::getWindow(&first), w1);
    EXPECT_EQ(topLabels(w1->attributeList()).size(), 2);
    MediaInfoWindow *w2 = MediaInfoWindow::getWindow(&second);
    EXPECT_NE(w1, w2);
    // Setting the same provider again is enough to read it afresh, and Audio appears.
    w1->setProvider(&first);
    EXPECT_EQ(topLabels(w1->attributeList()),
              (QStringList{u"General"_s, u"Features"_s, u"Audio"_s}));
}

TEST_F(MediaInfoWindowTest, does_not_keep_a_closed_provider)
{
    // Held by pointer so that the test can destroy the provider while its window stays open.
    auto provider = std::make_unique<FakeProvider>(fileSource(u"/media/b.wav"_s), clock);
    MediaInfoWindow *window = MediaInfoWindow::getWindow(provider.get());
    provider.reset();
    // The window has to notice the destruction and return null instead of a dangling pointer.
    EXPECT_EQ(window->getProvider(), nullptr);
    EXPECT_EQ(window->windowTitle(), u"About b.wav"_s);
    // Expanding builds the rows now, with the provider gone, so they have to come from the stored
    // snapshot.
    window->attributeList()->topLevelItem(1)->setExpanded(true);
    EXPECT_EQ(window->attributeList()->topLevelItem(1)->childCount(), 6);
    // A new provider at the same address must not find the old window.
    FakeProvider other(fileSource(u"/media/c.wav"_s), clock);
    EXPECT_NE(MediaInfoWindow::getWindow(&other), window);
}

TEST_F(MediaInfoWindowTest, a_closed_window_lets_go_and_is_not_found_again)
{
    FakeProvider provider(fileSource(u"/media/e.wav"_s), clock);
    MediaInfoWindow *window = MediaInfoWindow::getWindow(&provider);
    window->show();
    ASSERT_TRUE(window->close());
    // Deleted only once the event loop runs; until then it must not be handed out.
    EXPECT_EQ(window->getProvider(), nullptr);
    MediaInfoWindow *again = MediaInfoWindow::getWindow(&provider);
    EXPECT_NE(again, window);
    EXPECT_EQ(again->getProvider(), &provider);
    // Deleted here without waiting for the event loop; Qt discards the deferred deletion still
    // queued for it. The second window is left to TearDown.
    delete window;
}

TEST_F(MediaInfoWindowTest, copies_selected_rows)
{
    FakeProvider provider(fileSource(u"/media/d.wav"_s), clock);
    MediaInfoWindow *window = MediaInfoWindow::getWindow(&provider);
    QTreeWidgetItem *general = window->attributeList()->topLevelItem(0);
    general->child(0)->setSelected(true);
    general->child(3)->setSelected(true);
    // Label and value are joined by a tab and rows by a line break, without one at the end. The
    // label keeps its colon.
    EXPECT_EQ(window->selectedRowsText(), u"Name:\td.wav\nEmbedded Timecode:\tNo"_s);
}

TEST_F(MediaInfoWindowTest, copy_with_no_row_selected_leaves_the_clipboard_alone)
{
    FakeProvider provider(fileSource(u"/media/d.wav"_s), clock);
    MediaInfoWindow *window = MediaInfoWindow::getWindow(&provider);
    // The clipboard is shared by the whole program, so a known text goes in first to make an
    // unwanted write visible.
    QGuiApplication::clipboard()->setText(u"kept"_s);
    // The copy reports true even when there is nothing to copy.
    EXPECT_TRUE(window->attributeList()->doCopy());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"kept"_s);
    window->attributeList()->topLevelItem(0)->child(0)->setSelected(true);
    window->attributeList()->doCopy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), u"Name:\td.wav"_s);
}

TEST(ImageManager, caches_loaded_pictures_only)
{
    // Without a loader each request gives null and nothing is stored.
    ImageManager empty;
    EXPECT_EQ(empty.getImage(u"logo"_s), nullptr);
    EXPECT_EQ(empty.cachedCount(), 0);

    int loads = 0;
    ImageManager manager([&loads](const QString &name) -> ImageManager::Picture {
        ++loads;
        if (name == u"missing"_s)
            return nullptr;
        return std::make_shared<QImage>(4, 4, QImage::Format_ARGB32);
    });
    const auto a = manager.getImage(u"logo"_s);
    // This compares shared pointers, so the second request has to return the very same picture,
    // not an equal copy.
    EXPECT_EQ(manager.getImage(u"logo"_s), a);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(manager.getImage(u"missing"_s), nullptr);
    EXPECT_EQ(manager.getImage(u"missing"_s), nullptr);
    // One load for logo and two for missing: a null result is not cached, so a picture that turns
    // up later can still be found.
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(manager.cachedCount(), 1);
}
