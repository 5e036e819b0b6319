#pragma once

#include "media/generatedmedia.h"

#include <QColor>
#include <QImage>
#include <QString>
#include <QTemporaryDir>

#include <cmath>

// A silent 4 s H.264 video of ffmpeg's test picture (320 x 240, 25 frames a second), whose
// frames ffmpeg itself can cut out for comparison. mp4 stays empty without ffmpeg or an
// H.264 encoder.
struct FourSecondVideo
{
    FourSecondVideo()
    {
        const QString clip = dir.filePath(QStringLiteral("four.mp4"));
        if (makeMedia(QStringLiteral("ffmpeg"),
                      {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                       QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=320x240:rate=25:duration=4"),
                       QStringLiteral("-c:v"), QStringLiteral("libx264"),
                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), clip}))
            mp4 = clip;
    }

    // ffmpeg's frame at a time (-ss before the input: the frame shown then); null on failure.
    QImage frameAt(double seconds) const
    {
        const QString out = dir.filePath(QStringLiteral("at-%1.png").arg(seconds));
        if (!makeMedia(QStringLiteral("ffmpeg"),
                       {QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                        QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"), mp4,
                        QStringLiteral("-frames:v"), QStringLiteral("1"), out}))
            return {};
        return QImage(out);
    }

    QTemporaryDir dir;
    QString mp4;
};

// Mean difference per colour channel (0 to 255) of two pictures of one size; 255 otherwise.
inline double imageDistance(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return 255;
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) + std::abs(qGreen(p[col]) - qGreen(q[col]))
                   + std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}
