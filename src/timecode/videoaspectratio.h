#pragma once

#include <QList>
#include <QString>

namespace Qix {

/// One of the four picture shapes the user can choose: the media's own ratio or a fixed
/// width-to-height ratio. Only the ratio number is saved; fromDouble maps it back onto the
/// shared list, so callers can compare entries by address.
class VideoAspectRatio
{
public:
    VideoAspectRatio(const QString &name, double ratio);

    /// The shared list: "Use Media Ratio" (0), "4:3", "16:9", "2.35:1". Built once.
    static const QList<const VideoAspectRatio *> &all();
    /// The first listed entry within 0.01 of ratio; "Use Media Ratio" when none is.
    static const VideoAspectRatio &fromDouble(double ratio);

    /// Picture height for a width; the media's own height when this entry uses its ratio.
    qint64 calcHeight(qint64 width, qint64 mediaHeight) const;
    /// "Video Aspect Ratio: " and the name.
    QString displayName() const;
    /// True when the ratios differ by strictly less than 0.01.
    bool equals(double ratio) const;
    bool equals(const VideoAspectRatio &other) const { return equals(other.ratio); }
    QString shortName() const { return name; }
    bool usesMediaRatio() const { return equals(0.0); }

    const QString name;
    const double ratio;
};

} // namespace Qix
