/*
 * Drives a command pop-up and the control for the chosen command's parameter, and writes both
 * choices into a shared shortcut. In Editor mode the pop-up lists the commands once and
 * setShortcut selects the row; in Assistant mode showPedal refills it with a short list for each
 * pedal. A user's change goes from the pop-up, slider or field into m_shortcut and then out as
 * shortcutChanged. setCommandSubControls brings the help text and parameter controls in line, with
 * fBlockUpdates set so that filling them is not stored as an edit. Pop-up rows and m_rows share
 * their indexes.
 */
#include "input/gui/commandparametergroup.h"
#include "input/gui/smalltype.h"

#include "controls/gui/kv_slider.h"
#include "controls/gui/qixtextfield.h"
#include "input/qz_shortcut.h"
#include "input/remotedefinition.h"
#include "input/remoteutils.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// The command id that fillAllCommands leaves out, so it cannot be picked from the editor's pop-up.
constexpr qint64 SnippetCommand = 50;

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Help texts and values are never markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CommandParameterGroup::CommandParameterGroup(Mode mode, QWidget *parent)
    : QObject(parent)
    , m_mode(mode)
{
    // The widgets are children of the given parent, not of this object, so the parent owns them
    // and its layout can place them.
    m_popup = new QComboBox(parent);
    m_popup->setObjectName(mode == Mode::Editor ? u"ActionPopup"_s : u"CommandPopup"_s);
    m_help = makeLabel(parent, "CommandHelp", u"Command description goes here."_s);
    m_help->setWordWrap(true);
    m_help->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    useSmallType(m_help);
    m_title = makeLabel(parent, "ParamTitle", u"ParamName:"_s);
    m_title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_slider = new KV_Slider(Qt::Horizontal, parent);
    m_slider->setObjectName(u"ParamSlider"_s);
    m_slider->setRange(0, 100);
    m_slider->setSingleStep(1);
    m_slider->setPageStep(20);
    m_slider->setTracking(true);
    m_slider->hide();
    m_field = new QixTextField(parent);
    m_field->setObjectName(u"ParamField"_s);
    m_field->hide();
    m_label = makeLabel(parent, "ParamLabel", u"seconds"_s);

    connect(m_popup, &QComboBox::currentIndexChanged, this, [this] {
        if (m_mode == Mode::Editor)
            ActionPopup_Change();
        else
            CommandPopup_Change();
    });
    connect(m_slider, &KV_Slider::ValueChanged, this,
            &CommandParameterGroup::ParamSlider_ValueChanged);
    connect(m_field, &QLineEdit::textChanged, this, &CommandParameterGroup::ParamField_TextChange);

    // In Assistant mode the pop-up stays empty until showPedal is called.
    if (m_mode == Mode::Editor)
        fillAllCommands();
}

CommandParameterGroup::~CommandParameterGroup() = default;

// --- the parameter table -------------------------------------------------------------------------

bool CommandParameterGroup::isSliderType(const QString &paramType)
{
    return sliderMaximum(paramType) > 0;
}

QString CommandParameterGroup::paramCaption(const QString &paramType)
{
    if (paramType == u"DELTA_RATE" || paramType == u"DELTA_VOLUME")
        return u"Change by:"_s;
    if (paramType == u"RATE")
        return u"Play Rate:"_s;
    if (paramType == u"VOLUME")
        return u"Volume:"_s;
    if (paramType == u"SIZE")
        return u"Size:"_s;
    if (paramType == u"SECONDS")
        return u"Skip:"_s;
    return {};
}

int CommandParameterGroup::sliderMaximum(const QString &paramType)
{
    if (paramType == u"DELTA_RATE")
        return 20;
    if (paramType == u"DELTA_VOLUME")
        return 200;
    if (paramType == u"RATE" || paramType == u"VOLUME")
        return 100;
    if (paramType == u"SIZE")
        return 15;
    return 0;
}

// The inverse of valueForPosition for values on the slider's steps; change both together. A
// DELTA_RATE of 0.5 gives 0.5 * 10 + 10 = 15, and a SIZE of 100 gives 100 / 25 - 1 = 3.
int CommandParameterGroup::positionForValue(const QString &paramType, double value)
{
    double position = 0;
    if (paramType == u"DELTA_RATE")
        position = value * 10 + 10;
    else if (paramType == u"DELTA_VOLUME")
        position = value + 100;
    else if (paramType == u"RATE")
        position = value * 10;
    else if (paramType == u"VOLUME")
        position = value;
    else if (paramType == u"SIZE")
        position = value / 25 - 1;
    // Values between steps are cut toward zero: a VOLUME of 62.7 lands on position 62.
    return int(std::trunc(position));
}

// Rates come back as doubles, volumes and sizes as whole numbers. Position 15 gives 0.5 for
// DELTA_RATE, -85 for DELTA_VOLUME and 1.5 for RATE; SIZE at position 3 gives 3 * 25 + 25 = 100.
QVariant CommandParameterGroup::valueForPosition(const QString &paramType, int position)
{
    if (paramType == u"DELTA_RATE")
        return QVariant(double(position - 10) / 10);
    if (paramType == u"DELTA_VOLUME")
        return QVariant(qint64(position) - 100);
    if (paramType == u"RATE")
        return QVariant(double(position) / 10);
    if (paramType == u"VOLUME")
        return QVariant(qint64(position));
    if (paramType == u"SIZE")
        return QVariant(qint64(position) * 25 + 25);
    return QVariant(QString());
}

// --- pop-up rows
// -----------------------------------------------------------------------------------

void CommandParameterGroup::addCommandRow(const std::shared_ptr<const RemoteDefinition> &definition)
{
    // The definition goes in before its pop-up row, so a signal sent while the row is added
    // already finds it in m_rows.
    m_rows.append(definition);
    m_popup->addItem(definition->description(), QVariant(definition->id()));
}

void CommandParameterGroup::fillAllCommands()
{
    // Clearing and adding rows changes the current index; without the blocker each such change
    // would run the pop-up's handler on a half-filled list.
    const QSignalBlocker blocker(m_popup);
    m_popup->clear();
    m_rows.clear();
    const qint64 count = RemoteUtils::countRemoteDefinitions();
    for (qint64 n = 1; n <= count; ++n) {
        const std::shared_ptr<const RemoteDefinition> definition
            = RemoteUtils::nthRemoteDefinition(n);
        if (definition && definition->id() != SnippetCommand)
            addCommandRow(definition);
    }
    // Adding the first item to an empty pop-up selects it, so the selection is cleared again: no
    // command is chosen until a shortcut is set.
    m_popup->setCurrentIndex(-1);
}

// The order here is the row order, and the first command with a definition is the one a pedal
// takes when its present command is not in the list.
QList<qint64> CommandParameterGroup::pedalCommands(int step)
{
    switch (step) {
    case CentrePedal:
        return {10, 13, 7, 3};
    case LeftPedal:
        return {25, 21, 23};
    case RightPedal:
        return {15, 11, 13};
    default:
        return {};
    }
}

std::shared_ptr<const RemoteDefinition> CommandParameterGroup::getCurrentAction() const
{
    const int row = m_popup->currentIndex();
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

std::shared_ptr<const RemoteDefinition> CommandParameterGroup::shownDefinition() const
{
    if (m_mode == Mode::Editor && m_shortcut && m_shortcut->isUnknownAction())
        return RemoteDefinition::unknownDefinition(m_shortcut->action);
    return getCurrentAction();
}

// --- the editor ----------------------------------------------------------------------------------

void CommandParameterGroup::setShortcut(std::shared_ptr<QZ_Shortcut> shortcut)
{
    const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
    m_shortcut = std::move(shortcut);
    if (m_shortcut)
        setCommandPopup(m_shortcut->action);
}

void CommandParameterGroup::setCommandPopup(qint64 id)
{
    qsizetype found = -1;
    for (qsizetype row = 0; row < m_rows.size() && found < 0; ++row) {
        if (m_rows.at(row)->id() == id)
            found = row;
    }
    // An id without a row turns the pop-up off and leaves its index unchanged.
    m_popup->setEnabled(found >= 0);
    if (found >= 0) {
        const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
        m_popup->setCurrentIndex(int(found));
    }
    // Needed even after setCurrentIndex: choosing the row that is already current sends no signal,
    // yet the new shortcut may hold another parameter.
    setCommandSubControls();
}

void CommandParameterGroup::ActionPopup_Change()
{
    const std::shared_ptr<const RemoteDefinition> definition = getCurrentAction();
    if (!fBlockUpdates && m_shortcut && definition) {
        m_shortcut->action = definition->id();
        // The cache holds the last value entered for each command in the editor, so going from one
        // command to another and back brings the entered value back. A command without an entry
        // starts at its default.
        if (definition->hasParam())
            m_shortcut->setParam(
                m_cachedParams.value(definition->id(), definition->paramDefault()));
        else
            m_shortcut->clearParams();
        emit shortcutChanged();
    }
    setCommandSubControls();
}

// --- the assistant -------------------------------------------------------------------------------

void CommandParameterGroup::showPedal(int step, std::shared_ptr<QZ_Shortcut> shortcut)
{
    m_shortcut = std::move(shortcut);
    int selected = 0;
    {
        const QSignalBlocker blocker(m_popup);
        m_popup->clear();
        m_rows.clear();
        for (const qint64 id : pedalCommands(step)) {
            const std::shared_ptr<const RemoteDefinition> definition
                = RemoteUtils::getRemoteDefinition(id);
            if (!definition)
                continue;
            // The row is the number of definitions added so far, so an id skipped for want of a
            // definition does not shift it. For the left pedal, action 23 selects row 2 if all
            // three ids have definitions.
            if (m_shortcut && definition->id() == m_shortcut->action)
                selected = int(m_rows.size());
            addCommandRow(definition);
        }
        m_popup->setCurrentIndex(-1);
    }
    // Always a change from no selection: the pedal takes the row's command.
    m_popup->setCurrentIndex(m_rows.isEmpty() ? -1 : selected);
    // Without a shortcut or without rows the change handler does not refresh the controls, so they
    // are refreshed here.
    setCommandSubControls();
}

void CommandParameterGroup::CommandPopup_Change()
{
    const std::shared_ptr<const RemoteDefinition> definition = getCurrentAction();
    if (!m_shortcut || !definition)
        return;
    // Taken before the action is overwritten, as the old command's parameter type is compared
    // below. Between two commands of the same type the parameter is kept.
    const std::shared_ptr<const RemoteDefinition> before = m_shortcut->getDefinition();
    m_shortcut->action = definition->id();
    // A parameter of another kind means nothing to the new command (a rate of 0 from a
    // seconds command would stop the playing): it takes its own default.
    if (!before || before->paramType() != definition->paramType()) {
        if (definition->hasParam())
            m_shortcut->setParam(definition->paramDefault());
        else
            m_shortcut->clearParams();
    }
    setCommandSubControls();
    emit shortcutChanged();
    emit commandChanged();
}

void CommandParameterGroup::setCurrentParam(const QString &text)
{
    if (!m_shortcut)
        return;
    bool ok = false;
    // Text is read by the user's locale, so where the comma is the decimal sign "1,5" means 1.5.
    // Text that does not parse tints the field and leaves the last good value in the shortcut.
    const double value = QLocale().toDouble(text.trimmed(), &ok);
    tintField(ok);
    if (!ok)
        return;
    m_shortcut->setParam(QVariant(value));
    emit shortcutChanged();
}

// --- both
// ------------------------------------------------------------------------------------------

void CommandParameterGroup::setCommandSubControls()
{
    // Filling the controls is never an edit of the shortcut.
    const QScopedValueRollback<bool> blocked(fBlockUpdates, true);
    const std::shared_ptr<const RemoteDefinition> definition = shownDefinition();
    m_help->setText(definition ? definition->helpText() : QString());
    m_title->show();
    m_label->show();
    m_field->hide();
    m_slider->hide();
    tintField(true);
    const QString type = definition ? definition->paramType() : QString();
    // Read before the slider moves: a lower maximum must not change the stored value.
    const double stored = m_shortcut   ? m_shortcut->getParamAsNumber(0)
                          : definition ? definition->paramDefault().toDouble()
                                       : 0.0;
    if (isSliderType(type)) {
        m_title->setText(paramCaption(type));
        {
            const QSignalBlocker blocker(m_slider);
            // The maximum must be set before the value. Going from SIZE to a VOLUME of 80, the old
            // maximum of 15 would cut the position to 15.
            m_slider->setMaximum(sliderMaximum(type));
            m_slider->setValue(positionForValue(type, stored));
        }
        // The label is built from the slider's position, so a stored VOLUME of 62.7 is shown as 62
        // while the shortcut keeps 62.7. The blocked signal would otherwise have updated it.
        showSliderValue(type);
        m_slider->show();
    } else if (type == u"SECONDS") {
        m_title->setText(paramCaption(type));
        m_field->setText(
            RemoteDefinition::paramToDisplayString(QVariant(stored), type, false, QLocale()));
        m_field->show();
        m_label->setText(u"seconds"_s);
    } else {
        m_title->hide();
        m_label->hide();
    }
}

QVariant CommandParameterGroup::paramSliderAsValue(const QString &paramType) const
{
    return valueForPosition(paramType, m_slider->value());
}

void CommandParameterGroup::showSliderValue(const QString &paramType)
{
    m_label->setText(RemoteDefinition::paramToDisplayString(paramSliderAsValue(paramType),
                                                            paramType, true, QLocale()));
}

void CommandParameterGroup::ParamSlider_ValueChanged()
{
    const std::shared_ptr<const RemoteDefinition> definition = getCurrentAction();
    if (!definition || !isSliderType(definition->paramType()))
        return;
    const QVariant value = paramSliderAsValue(definition->paramType());
    showSliderValue(definition->paramType());
    if (fBlockUpdates || !m_shortcut)
        return;
    // The assistant sends the value through text and setCurrentParam, which stores a double and
    // leaves the cache alone; the editor stores the value as it is, so volumes and sizes stay
    // whole numbers there.
    if (m_mode == Mode::Assistant)
        setCurrentParam(QLocale().toString(value.toDouble()));
    else
        storeParam(value, definition->id());
}

void CommandParameterGroup::ParamField_TextChange()
{
    if (fBlockUpdates || !m_shortcut)
        return;
    if (m_mode == Mode::Assistant) {
        setCurrentParam(m_field->text());
        return;
    }
    const std::shared_ptr<const RemoteDefinition> definition = getCurrentAction();
    bool ok = false;
    const double value = QLocale().toDouble(m_field->text().trimmed(), &ok);
    tintField(ok);
    if (ok && definition)
        storeParam(QVariant(value), definition->id());
}

// Needs a shortcut, which both callers check first. The cache is filled before the signal goes
// out, so a listener finds shortcut and cache in agreement.
void CommandParameterGroup::storeParam(const QVariant &value, qint64 cacheUnder)
{
    m_shortcut->setParam(value);
    m_cachedParams.insert(cacheUnder, value);
    emit shortcutChanged();
}

void CommandParameterGroup::tintField(bool valid)
{
    // A default palette sets no colour of its own, so applying it for valid input removes an
    // earlier tint.
    QPalette palette;
    if (!valid)
        palette.setColor(QPalette::Base, QColor::fromRgb(invalidFieldColor()));
    m_field->setPalette(palette);
}

} // namespace Qix
