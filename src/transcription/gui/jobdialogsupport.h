#pragma once

#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QDialog;
class QLabel;
class QWidget;

namespace Qix {

class DialogRunner;

/// What the job's dialogs share: their window, their heading, and saving a text or result
/// file (a save dialog, then the bytes written so that the target holds either its old
/// content or the whole new one).
namespace JobDialogSupport {

/// A movable, resizable modal window with close, minimise and maximise boxes, at the size,
/// no smaller than the minimum.
void setUpWindow(QDialog &dialog, const QString &title, QSize size, QSize minimum);
/// A bold one-line label at the place, showing its text as plain text, never as markup.
QLabel *headingLabel(QWidget *parent, const QString &text, const QRect &geometry);

/// The save dialog's filters (Qt syntax).
inline const QString TextFilter = QStringLiteral("Plain Text (*.txt)");
inline const QString JsonFilter = QStringLiteral("JSON File (*.json)");

/// Asks where to save (none when cancelled: nothing is written) and writes the bytes there. A
/// failure is logged in "whisper" and shown as "Save failed: " and the reason. True when
/// written.
bool saveBytes(DialogRunner &dialogs, QWidget *parent, const QString &filter,
               const QString &suggestedName, const QByteArray &bytes);
/// Logs in "whisper" that the file could not be saved and shows "Save failed: " and the reason.
void reportFailure(DialogRunner &dialogs, QWidget *parent, const QString &file,
                   const QString &reason);
/// Writes the bytes to the file in one swap; the reason when that failed, none when written.
std::optional<QString> writeWhole(const QString &file, const QByteArray &bytes);

} // namespace JobDialogSupport
} // namespace Qix
