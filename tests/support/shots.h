#pragma once

#include <QDir>
#include <QImage>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

// Pictures of windows, kept only when QIX_SHOT_DIR names a folder for them.

// The folder named by QIX_SHOT_DIR, made if it is missing; empty when no pictures are wanted.
inline QString shotFolder()
{
    const QString folder = qEnvironmentVariable("QIX_SHOT_DIR");
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    return folder;
}

// Saves picture as fileName in the shot folder, expecting the save to work; does nothing when
// no pictures are wanted.
inline void keepShot(const QImage &picture, const QString &fileName)
{
    if (const QString folder = shotFolder(); !folder.isEmpty()) {
        EXPECT_TRUE(picture.save(folder + u'/' + fileName));
    }
}

// The same for the window as it is drawn now; it is grabbed only when pictures are wanted.
inline void keepShot(QWidget &window, const QString &fileName)
{
    if (const QString folder = shotFolder(); !folder.isEmpty()) {
        EXPECT_TRUE(window.grab().toImage().save(folder + u'/' + fileName));
    }
}
