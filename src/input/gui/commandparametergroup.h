#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

QT_BEGIN_NAMESPACE
class QComboBox;
class QLabel;
class QWidget;
QT_END_NAMESPACE

namespace Qix {

class KV_Slider;
class QZ_Shortcut;
class QixTextField;
class RemoteDefinition;

/// The command and parameter controls of the shortcut editor and of the foot-pedal assistant:
/// a pop-up of commands, the chosen command's help, and one parameter row (a caption, a slider
/// or a seconds field, and a label). The group edits one shortcut in place, its command and its
/// one parameter, and says so after every change it makes.
///
/// The editor's pop-up lists every command of the command table but the snippet command; the
/// assistant's lists the few commands offered for a pedal (steps 4 centre, 5 left, 6 right).
/// In the editor a command chosen again takes the parameter last given to it in this group
/// (cachedParams), else its default; in the assistant the parameter stays while the new
/// command's parameter type is the same, else the new command's default replaces it.
///
/// The controls are made as children of the parent given; the window places them (the slider and
/// the field share one place, at most one of them showing). Numbers are shown and read in the
/// number format of QLocale(); shortcuts store en-US text. Main thread only.
class CommandParameterGroup : public QObject
{
    Q_OBJECT

public:
    enum class Mode { Editor, Assistant };

    /// The pedal steps of the assistant.
    static constexpr int CentrePedal = 4;
    static constexpr int LeftPedal = 5;
    static constexpr int RightPedal = 6;

    CommandParameterGroup(Mode mode, QWidget *parent);
    ~CommandParameterGroup() override;

    Mode mode() const { return m_mode; }

    // --- the controls, named as the windows lay them out -------------------------------------
    /// ActionPopup in the editor, CommandPopup in the assistant; each row's data is the id.
    QComboBox *commandPopup() const { return m_popup; }
    QLabel *CommandHelp() const { return m_help; }
    QLabel *ParamTitle() const { return m_title; }
    KV_Slider *ParamSlider() const { return m_slider; }
    QixTextField *ParamField() const { return m_field; }
    QLabel *ParamLabel() const { return m_label; }

    // --- the editor ------------------------------------------------------------------------------
    /// Shows the shortcut's command and parameter without changing the shortcut; none leaves the
    /// controls as they are and makes every handler change nothing.
    void setShortcut(std::shared_ptr<QZ_Shortcut> shortcut);
    std::shared_ptr<QZ_Shortcut> shortcut() const { return m_shortcut; }
    /// Selects the command's row, or disables the pop-up when none has it (the selection stays),
    /// then sets up the help and the parameter row; changes nothing in the shortcut.
    void setCommandPopup(qint64 id);
    /// The parameter value last chosen per command id in this group.
    const QHash<qint64, QVariant> &cachedParams() const { return m_cachedParams; }

    // --- the assistant -----------------------------------------------------------------------
    /// The command ids offered for a pedal step, in pop-up order; none for another step.
    static QList<qint64> pedalCommands(int step);
    /// Shows the step's commands with the pedal's shortcut's selected (the first row when it has
    /// none of them, which then becomes its command), and sets up the rest.
    void showPedal(int step, std::shared_ptr<QZ_Shortcut> shortcut);
    /// Stores the number the text spells, by QLocale(), as the shortcut's parameter; a text
    /// that is no number tints the field and stores nothing.
    void setCurrentParam(const QString &text);

    // --- both ----------------------------------------------------------------------------------
    /// The definition of the selected row; none without one.
    std::shared_ptr<const RemoteDefinition> getCurrentAction() const;
    /// Sets up the help and the parameter row for the current command and shortcut.
    void setCommandSubControls();
    /// What the slider's position stands for under the type; an empty text without a slider.
    QVariant paramSliderAsValue(const QString &paramType) const;

    // --- the parameter table -----------------------------------------------------------------
    /// Whether the type has a slider ("RATE", "DELTA_RATE", "VOLUME", "DELTA_VOLUME", "SIZE").
    static bool isSliderType(const QString &paramType);
    /// The caption of the type's row; empty for a type without one.
    static QString paramCaption(const QString &paramType);
    static int sliderMaximum(const QString &paramType);
    /// The slider position of a value, truncated toward zero (not clamped).
    static int positionForValue(const QString &paramType, double value);
    static QVariant valueForPosition(const QString &paramType, int position);
    /// The background of a field whose text is no number.
    static unsigned invalidFieldColor() { return 0xFBD1D1; }

signals:
    /// After the group changed the shortcut's command or parameter.
    void shortcutChanged();
    /// After the assistant's pop-up changed the pedal's command.
    void commandChanged();

private:
    void fillAllCommands();
    void addCommandRow(const std::shared_ptr<const RemoteDefinition> &definition);
    /// The definition the controls show: the placeholder for an unknown command in the editor.
    std::shared_ptr<const RemoteDefinition> shownDefinition() const;
    void showSliderValue(const QString &paramType);
    void ActionPopup_Change();
    void CommandPopup_Change();
    void ParamSlider_ValueChanged();
    void ParamField_TextChange();
    void storeParam(const QVariant &value, qint64 cacheUnder);
    void tintField(bool valid);

    const Mode m_mode;
    QComboBox *m_popup = nullptr;
    QLabel *m_help = nullptr;
    QLabel *m_title = nullptr;
    KV_Slider *m_slider = nullptr;
    QixTextField *m_field = nullptr;
    QLabel *m_label = nullptr;
    std::shared_ptr<QZ_Shortcut> m_shortcut;
    QList<std::shared_ptr<const RemoteDefinition>> m_rows;
    QHash<qint64, QVariant> m_cachedParams;
    bool fBlockUpdates = false;
};

} // namespace Qix
