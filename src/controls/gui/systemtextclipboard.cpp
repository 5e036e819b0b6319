/*
 * Passes each call straight to the application's clipboard and keeps no copy, so text another
 * program has put there is seen on the next read.
 */
#include "controls/gui/systemtextclipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace Qix {

QString SystemTextClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

bool SystemTextClipboard::hasText() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void SystemTextClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

} // namespace Qix
