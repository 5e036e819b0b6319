#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

namespace Qix {

class LayeredButton;

/// One layer of a LayeredButton's paint stack; it draws for the button's current state.
class BaseButtonLayer
{
public:
    virtual ~BaseButtonLayer();
    /// Draws nothing; subclasses draw here.
    virtual void paint(QPainter &g, const LayeredButton &button) const;
};

} // namespace Qix
