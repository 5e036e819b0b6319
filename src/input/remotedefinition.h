#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>

#include <memory>

namespace Qix {

class QZ_Shortcut;

/// One row of the command table: an action that keys, pedals and the media pane can run, with
/// its display name, whether it is safe while the window is in the background, the type of its
/// one parameter and the default for it, and the help text the editing dialogs show. Never
/// changed after construction; shared by reference.
class RemoteDefinition
{
public:
    RemoteDefinition(qint64 id, const QString &description, bool backgroundSafe,
                     const QString &paramType, const QVariant &paramDefault,
                     const QString &helpText);

    qint64 id() const { return mID; }
    const QString &description() const { return mDescription; }
    const QString &paramType() const { return mParamType; }
    /// Nil for "NONE".
    const QVariant &paramDefault() const { return mParamDefault; }
    const QString &helpText() const { return mHelpText; }

    /// The name a shortcut of this action gets when it has none of its own; locale decides
    /// how its parameter is written.
    QString getAutoName(const QZ_Shortcut &shortcut, const QLocale &locale = QLocale()) const;
    bool hasParam() const;
    bool isBackgroundSafe() const { return fBackgroundSafe; }
    bool validateParam(const QVariant &value) const;

    /// The value as the user sees it, in the locale's number format, with the type's unit when
    /// withUnits ("1.0x", "5 sec", "50%").
    static QString paramToDisplayString(const QVariant &value, const QString &paramType,
                                        bool withUnits, const QLocale &locale = QLocale());
    /// The form shortcuts store: a full stop for decimals, no grouping, no unit, in every locale.
    static QString paramToStringUS(const QVariant &value, const QString &paramType);
    /// Reads paramToStringUS back: a real number for the numeric types, else the text.
    static QVariant stringUStoParam(const QString &text, const QString &paramType);
    /// A definition that stands for an id the table lacks; not added to the table.
    static std::shared_ptr<const RemoteDefinition> unknownDefinition(qint64 id);
    static bool validateParamType(const QVariant &value, const QString &paramType);
    /// "SECONDS", "RATE", "DELTA_RATE", "VOLUME", "DELTA_VOLUME" and "SIZE".
    static bool isNumericType(const QString &paramType);

private:
    qint64 mID;
    QString mDescription;
    bool fBackgroundSafe;
    QString mParamType;
    QVariant mParamDefault;
    QString mHelpText;
};

} // namespace Qix
