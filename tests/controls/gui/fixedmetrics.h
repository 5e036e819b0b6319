#pragma once

#include "controls/gui/textmetrics.h"

#include <QFont>

// Every character is 10 units wide at 12 points (and in proportion at other sizes); lines are
// `height` high with their baseline `ascent` below the top.
class FixedMetrics : public Qix::TextMetrics
{
public:
    FixedMetrics(double height = 12, double ascent = 12)
        : m_height(height)
        , m_ascent(ascent)
    {}
    void setFont(const QFont &font, QPaintDevice *) override { m_points = font.pointSizeF(); }
    double stringWidth(const QString &text) const override
    {
        return text.size() * 10.0 * m_points / 12.0;
    }
    double textHeight() const override { return m_height; }
    double textAscent() const override { return m_ascent; }

private:
    double m_height;
    double m_ascent;
    double m_points = 12;
};
