/*
 * Pins the exact colours used in light and dark mode and checks how the mode itself is found. A
 * colour group holds a light and a dark member, and the mode that picks between them is either
 * passed in or read from the application palette. That palette is shared by the whole process, so
 * the tests that replace it run on a fixture that puts it back.
 */
#include "base/gui/colorgroup.h"
#include "base/gui/darkmodewatcher.h"
#include "base/gui/mycolors.h"

#include "support/printers.h"

#include <QApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace Qix;
using namespace Qt::StringLiterals;

namespace {

// Near-black window with near-white text; lightPalette reverses the relation. Both set the window
// and its text together, so the pair doesn't depend on the desktop's own colours.
QPalette darkPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0x20, 0x20, 0x20));
    palette.setColor(QPalette::WindowText, QColor(0xEE, 0xEE, 0xEE));
    return palette;
}

QPalette lightPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText, QColor(0x10, 0x10, 0x10));
    return palette;
}

// Restores the application palette, which other tests of this executable share.
class AppPalette : public testing::Test
{
protected:
    ~AppPalette() override { QApplication::setPalette(m_saved); }
    // Taken when the fixture is constructed, before the test body can change the palette;
    // GoogleTest builds a new fixture for each test.
    QPalette m_saved = QApplication::palette();
};

// Colours are written as 0xRRGGBB with a zero alpha byte. QColor::fromRgb ignores that alpha and
// makes them opaque, so they compare equal to ordinary solid colours.
struct TextColorCase
{
    const char *name;
    QRgb light;
    QRgb dark;
};

class TextColors : public testing::TestWithParam<TextColorCase>
{
};

} // namespace

TEST_P(TextColors, resolve_to_their_light_and_dark_member)
{
    const TextColorCase &c = GetParam();
    const std::optional<ColorGroup> group = MyColors::textColor(QString::fromLatin1(c.name));
    ASSERT_TRUE(group);
    EXPECT_EQ(group->resolved(false), QColor::fromRgb(c.light));
    EXPECT_EQ(group->resolved(true), QColor::fromRgb(c.dark));
    EXPECT_EQ(MyColors::textColors().value(QString::fromLatin1(c.name)), *group);
}

INSTANTIATE_TEST_SUITE_P(MyColors, TextColors,
                         testing::Values(TextColorCase{"red", 0xB00000, 0xF54828},
                                         TextColorCase{"yellow", 0xA0A000, 0xE9E51C},
                                         TextColorCase{"green", 0x00B000, 0x29F128},
                                         TextColorCase{"teal", 0x00B0B0, 0x3AFFFF},
                                         TextColorCase{"blue", 0x0000B0, 0x8BA2FF},
                                         TextColorCase{"gray", 0x808080, 0xC0C0C0},
                                         TextColorCase{"black", 0x000000, 0xFFFFFF}),
                         [](const auto &info) { return std::string(info.param.name); });

// Equal addresses show that the tables are shared objects rather than rebuilt copies. The name
// list is the opposite: clearing one result leaves another, and a later call, with seven names.
TEST(MyColors, tables_are_built_once_and_name_lists_are_fresh)
{
    EXPECT_EQ(&MyColors::textColors(), &MyColors::textColors());
    EXPECT_EQ(MyColors::textColors().size(), 7);
    EXPECT_EQ(&MyColors::toolbarGreen(), &MyColors::toolbarGreen());

    QStringList first = MyColors::textColorNames();
    const QStringList second = MyColors::textColorNames();
    EXPECT_EQ(first, (QStringList{u"red"_s, u"yellow"_s, u"green"_s, u"teal"_s, u"blue"_s,
                                  u"black"_s, u"gray"_s}));
    first.clear();
    EXPECT_EQ(second.size(), 7);
    EXPECT_EQ(MyColors::textColorNames().size(), 7);
    for (const QString &name : second)
        EXPECT_TRUE(MyColors::textColors().contains(name)) << name.toStdString();
}

TEST(MyColors, names_ignore_case_and_unknown_names_give_none)
{
    EXPECT_EQ(MyColors::textColor(u"Teal"_s), MyColors::textColor(u"teal"_s));
    EXPECT_FALSE(MyColors::textColor(u"purple"_s));
    EXPECT_FALSE(MyColors::textColor(QString()));
}

TEST(MyColors, window_colours_and_the_identity_of_colorThatResultsIn)
{
    EXPECT_EQ(MyColors::toolbarGreen(),
              ColorGroup(QColor::fromRgb(0xC4F746u), QColor::fromRgb(0x83A13Cu)));
    EXPECT_EQ(MyColors::toolbarLabel(),
              ColorGroup(QColor::fromRgb(0x525252u), QColor::fromRgb(0x202020u)));
    EXPECT_EQ(MyColors::transcriptText(),
              ColorGroup(QColor::fromRgb(0x000000u), QColor::fromRgb(0xDDDDDDu)));
    // Transparent and half-transparent inputs are included because alpha has to come back
    // unchanged too.
    for (const QColor &color :
         {QColor::fromRgb(0x123456u), QColor(0, 0, 0, 0), QColor(255, 255, 255, 128)})
        EXPECT_EQ(MyColors::colorThatResultsIn(color), color);
}

TEST_F(AppPalette, dark_mode_follows_the_palette)
{
    EXPECT_TRUE(ColorGroup::isDarkMode(darkPalette()));
    EXPECT_FALSE(ColorGroup::isDarkMode(lightPalette()));

    // Without an argument the mode comes from the application palette at the time of the call, so
    // the same group gives white and then black as the palette changes.
    QApplication::setPalette(darkPalette());
    EXPECT_TRUE(ColorGroup::isDarkMode());
    EXPECT_EQ(MyColors::textColor(u"black"_s)->resolved(), QColor::fromRgb(0xFFFFFFu));
    QApplication::setPalette(lightPalette());
    EXPECT_EQ(MyColors::textColor(u"black"_s)->resolved(), QColor::fromRgb(0x000000u));
}

TEST_F(AppPalette, watcher_reports_each_change_of_appearance_once)
{
    // Set before the watcher exists, so its starting state is known to be light and the first
    // change below is a real one.
    QApplication::setPalette(lightPalette());
    DarkModeWatcher watcher(qApp);
    QList<bool> reports;
    QObject::connect(&watcher, &DarkModeWatcher::darkModeChanged,
                     [&](bool dark) { reports.append(dark); });

    QApplication::setPalette(darkPalette());
    QPalette otherDark = darkPalette();
    otherDark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    QApplication::setPalette(otherDark); // still dark: no report
    QApplication::setPalette(lightPalette());

    // Three palette changes after connecting give two reports. No event loop runs in between, so
    // they arrive during the setPalette calls.
    EXPECT_EQ(reports, (QList<bool>{true, false}));
    EXPECT_FALSE(watcher.isDarkMode());
}
