/*
 * Passes parent and services on to the shared managed text control, with no Select All handler.
 */
#include "controls/gui/qixtextfield.h"

namespace Qix {

QixTextField::QixTextField(QWidget *parent, QixTextServices services)
    : ManagedTextControl(parent, std::move(services))
{}

QixTextField::~QixTextField() = default;

} // namespace Qix
