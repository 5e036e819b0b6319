/*
 * Measures text with one set of font metrics, which setFont replaces and the width, height and
 * ascent queries share.
 */
#include "controls/gui/textmetrics.h"

#include <QGuiApplication>

namespace Qix {

TextMetrics::~TextMetrics() = default;

void FontTextMetrics::setFont(const QFont &font, QPaintDevice *device)
{
    mMetrics.emplace(font, device);
}

const QFontMetricsF &FontTextMetrics::metrics() const
{
    // Made on first use, so measuring before the first setFont works, with the application's font.
    if (!mMetrics)
        mMetrics.emplace(QGuiApplication::font());
    return *mMetrics;
}

double FontTextMetrics::stringWidth(const QString &text) const
{
    return metrics().horizontalAdvance(text);
}

double FontTextMetrics::textHeight() const
{
    return metrics().height();
}

double FontTextMetrics::textAscent() const
{
    return metrics().ascent();
}

} // namespace Qix
