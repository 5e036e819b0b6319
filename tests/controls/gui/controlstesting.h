/*
 * Prints rectangles, points and sizes for googletest, which finds a PrintTo through the namespace
 * of its argument; hence the functions sit in Qt's own namespace, if it has one.
 */
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <ostream>

// Readable rectangles, points and sizes in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "QRect(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

inline void PrintTo(const QPoint &p, std::ostream *os)
{
    *os << "QPoint(" << p.x() << ", " << p.y() << ")";
}

inline void PrintTo(const QSize &s, std::ostream *os)
{
    *os << "QSize(" << s.width() << " x " << s.height() << ")";
}
QT_END_NAMESPACE
