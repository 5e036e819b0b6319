/*
 * Carries a font and its colour between painters and plain fields, with copyFrom reading a painter
 * and copyTo writing back through toFont.
 */
#include "controls/gui/fontinfo.h"

#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace Qix {

static const QString s_systemName = u"System"_s;

FontInfo::FontInfo()
    : mName(s_systemName)
{}

FontInfo::FontInfo(const QPainter &g)
{
    copyFrom(g);
}

void FontInfo::copyFrom(const FontInfo &other)
{
    if (&other != this)
        *this = other;
}

void FontInfo::copyFrom(const QPainter &g)
{
    const QFont font = g.font();
    // The family's own name is stored even for the general font, so the copy does not follow later
    // changes of that font.
    mName = font.family();
    // A font set in pixels has no point size of its own.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : QFontInfo(font).pointSizeF();
    // The fraction is lost: 10.5 points become 10.
    mSize = qint64(points);
    mBold = font.bold();
    mItalic = font.italic();
    mUnderline = font.underline();
    mColor = g.pen().color();
}

void FontInfo::copyTo(QPainter &g) const
{
    g.setFont(toFont());
    // Changing a copy of the pen keeps its width and style.
    QPen pen = g.pen();
    pen.setColor(mColor);
    g.setPen(pen);
}

QFont FontInfo::toFont() const
{
    QFont font = QGuiApplication::font();
    if (mName.compare(s_systemName, Qt::CaseInsensitive) != 0)
        font.setFamily(mName);
    if (mSize > 0)
        font.setPointSize(int(mSize));
    font.setBold(mBold);
    font.setItalic(mItalic);
    font.setUnderline(mUnderline);
    return font;
}

} // namespace Qix
