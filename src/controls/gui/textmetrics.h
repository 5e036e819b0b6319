#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QPaintDevice;
QT_END_NAMESPACE

namespace Qix {

/// How a TextBox measures text, so that tests can give every character a fixed width.
class TextMetrics
{
public:
    virtual ~TextMetrics();
    /// Measure in this font on this device from now on; a null device means the screen.
    virtual void setFont(const QFont &font, QPaintDevice *device) = 0;
    virtual double stringWidth(const QString &text) const = 0;
    /// The distance from one line's top to the next's, without extra leading.
    virtual double textHeight() const = 0;
    /// From a line's top to its baseline.
    virtual double textAscent() const = 0;
};

/// Measures with the font's own metrics.
class FontTextMetrics : public TextMetrics
{
public:
    void setFont(const QFont &font, QPaintDevice *device) override;
    double stringWidth(const QString &text) const override;
    double textHeight() const override;
    double textAscent() const override;

private:
    const QFontMetricsF &metrics() const;

    mutable std::optional<QFontMetricsF> mMetrics;
};

} // namespace Qix
