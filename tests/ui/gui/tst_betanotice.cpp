// The application icon badge and the beta data notice.
#include "support/loglines.h"
#include "support/modaldialogs.h"
#include "support/printers.h"
#include "support/shots.h"

#include "base/logger.h"
#include "ui/gui/appiconbadge.h"
#include "ui/gui/betadatacollectiondialog.h"

#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// A 64 × 64 icon, red, with a 2x picture.
QIcon redIcon()
{
    QIcon icon;
    // Two pictures, 64 and 128 pixels wide, let a screen at double scale draw the 64-pixel icon
    // without enlarging the small one.
    for (int side : {64, 128}) {
        QPixmap picture(side, side);
        picture.fill(Qt::red);
        icon.addPixmap(picture);
    }
    return icon;
}

QImage rendered(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    // A white ground makes places the widget leaves unpainted differ from the red icon. A new
    // image's pixels are otherwise undefined.
    image.fill(Qt::white);
    widget.render(&image);
    return image;
}

class BadgeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        Logger::setLevel(LogLevel::Debug);
        Logger::setLogWindow(&log);
    }
    // The logger was given the address of log, so it has to let go before the fixture is
    // destroyed.
    void TearDown() override { Logger::reset(); }

    LogLines log;
    QIcon icon = redIcon();
};

} // namespace

TEST_F(BadgeTest, a_badge_of_the_designed_width_paints_the_icon_from_its_corner_silently)
{
    AppIconBadge badge(&icon);
    // The width alone decides whether the badge logs. At height 40 the icon is cut off below, and
    // the pixel at (63, 39) is the last one visible.
    badge.resize(64, 40); // any height
    const QImage image = rendered(badge);
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(63, 39), QColor(Qt::red));
    EXPECT_TRUE(log.lines.isEmpty()) << log.lines.join(u'\n').toStdString();
    EXPECT_EQ(badge.focusPolicy(), Qt::NoFocus);
}

TEST_F(BadgeTest, another_width_is_logged_on_each_paint_and_the_icon_is_not_scaled)
{
    AppIconBadge badge(&icon);
    badge.resize(100, 100);
    const QImage image = rendered(badge);
    // Painted again only for its log line: two paints must give two equal lines, so the message is
    // not limited to the first.
    rendered(badge);
    EXPECT_EQ(log.lines,
              QStringList(2, u"DEBUG [appIconBadge] Badge width should be 64, not 100"_s));
    EXPECT_EQ(image.pixelColor(63, 63), QColor(Qt::red));
    // The icon covers columns and rows 0 to 63, so 64 is the first pixel outside it. Had it been
    // scaled to 100, this one would be red.
    EXPECT_NE(image.pixelColor(64, 10), QColor(Qt::red)) << "unscaled: space beside it";
    EXPECT_NE(image.pixelColor(10, 64), QColor(Qt::red));
}

TEST(BetaDataNotice, says_what_is_true_offers_the_page_and_ends_by_ok_return_or_close_box)
{
    QApplication::setFont(QFont(u"DejaVu Sans"_s, 9));
    const QIcon icon = redIcon();
    int pages = 0;
    // Counts requests for the information page instead of opening it. The dialogs shown later add
    // to the same counter.
    BetaDataCollectionDialog notice(&icon, [&] { ++pages; });
    EXPECT_EQ(notice.windowTitle(), u"Beta Releases and Data Collection"_s);
    EXPECT_EQ(notice.size(), QSize(540, 198));
    EXPECT_TRUE(notice.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(notice.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_LT(notice.minimumWidth(), 540) << "resizable";
    EXPECT_EQ(notice.label()->text(),
              u"Providing feedback about the beta, including anonymous usage data, is a core "
              u"aspect of the beta program. Please consider sharing usage data while you use a "
              u"beta version of QixNoterra.\n\nYour preference is honored: no usage data is sent "
              u"while sharing is off."_s);
    EXPECT_EQ(notice.badge()->geometry(), QRect(20, 14, 64, 64));
    EXPECT_TRUE(notice.okButton()->isDefault());
    EXPECT_EQ(notice.getInfoButton()->text(), u"What We Collect"_s);

    // Resized, the buttons keep to the bottom right, the text and badge to the top left.
    notice.show();
    QTRY_VERIFY_WITH_TIMEOUT(notice.isVisible(), 10000);
    const QRect ok = notice.okButton()->geometry();
    const QRect label = notice.label()->geometry();
    notice.resize(640, 260);
    // The dialog grows from 540 by 198 to 640 by 260, so a button held to the bottom right moves
    // by 100 and 62.
    QTRY_COMPARE_WITH_TIMEOUT(notice.okButton()->geometry(), ok.translated(100, 62), 10000);
    EXPECT_EQ(notice.label()->geometry(), label);
    EXPECT_EQ(notice.badge()->geometry(), QRect(20, 14, 64, 64));
    const QImage shot = notice.grab().toImage();
    notice.hide();

    int ended = 0;
    // The three ways to end the notice. Each gets a dialog of its own, since the first one used
    // closes it.
    for (const auto &end : QList<std::function<void(BetaDataCollectionDialog *)>>{
             [](BetaDataCollectionDialog *d) { QTest::mouseClick(d->okButton(), Qt::LeftButton); },
             [](BetaDataCollectionDialog *d) { QTest::keyClick(d, Qt::Key_Return); },
             [](BetaDataCollectionDialog *d) { d->close(); }}) {
        // Set up before showDialog, because it acts on the dialog that call brings up. The ending
        // is captured by value, the counters by reference so that they add up over the rounds.
        whenShownWithin<BetaDataCollectionDialog>(20000, [&, end](BetaDataCollectionDialog *d) {
            QTest::mouseClick(d->getInfoButton(), Qt::LeftButton);
            // Escape must leave the notice open. The information button was pressed just before,
            // so this also shows that asking for the page does not end it.
            QTest::keyClick(d, Qt::Key_Escape); // no cancel button
            EXPECT_TRUE(d->isVisible());
            end(d);
            ++ended;
        });
        BetaDataCollectionDialog::showDialog(&icon, [&] { ++pages; });
    }
    EXPECT_EQ(ended, 3);
    // One press in each of the three rounds. The first dialog shares the counter, but its button
    // was never pressed.
    EXPECT_EQ(pages, 3);

    // Pictures are kept only when a folder is set for them. The size is put back first, as the
    // resize above left it at 640 by 260.
    if (!shotFolder().isEmpty()) {
        notice.resize(540, 198);
        notice.show();
        QTRY_VERIFY_WITH_TIMEOUT(notice.isVisible(), 10000);
        keepShot(notice, u"beta-notice.png"_s);
        notice.hide();
    }
    EXPECT_FALSE(shot.isNull());
}
