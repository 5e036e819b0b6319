#pragma once

// Helpers of the settings panes' tests: the appearance, and the preferences file as saved.
#include "storage/apppreferences.h"

#include <QColor>
#include <QFile>
#include <QPalette>

#include <memory>

namespace QixTest {

// An application palette of the light or the dark appearance.
inline QPalette appearance(bool dark)
{
    QPalette palette;
    palette.setColor(QPalette::Window, dark ? QColor(0x20, 0x20, 0x20) : QColor(0xF0, 0xF0, 0xF0));
    palette.setColor(QPalette::WindowText,
                     dark ? QColor(0xEE, 0xEE, 0xEE) : QColor(0x10, 0x10, 0x10));
    return palette;
}

// Whether the preferences were saved since the last call: the file is taken away each time.
inline bool savedSinceLastLook(const Qix::AppPreferences &preferences)
{
    const bool there = QFile::exists(preferences.file());
    QFile::remove(preferences.file());
    return there;
}

// The preferences as their file holds them.
inline std::unique_ptr<Qix::AppPreferences> storedPreferences(const Qix::AppPreferences &preferences)
{
    auto read = std::make_unique<Qix::AppPreferences>();
    read->setFile(preferences.file());
    read->load();
    return read;
}

} // namespace QixTest
