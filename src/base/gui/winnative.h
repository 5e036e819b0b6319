#pragma once

#include <QtGlobal>

QT_BEGIN_NAMESPACE
class QTextEdit;
QT_END_NAMESPACE

namespace Qix {

/// The rich-edit messages the transcript text control sends itself, carried out on a QTextEdit
/// so that callers keep the message numbers of the native control.
class WinNative
{
public:
    enum Message : quint64 {
        WM_SETREDRAW = 11, ///< wParam 0 stops repainting, 1 resumes it
        EM_CANUNDO = 0xC6, ///< result 1 when there is an edit to undo
        EM_UNDO = 0xC7,
        EM_SETMARGINS
        = 0xD3, ///< wParam: EC_LEFTMARGIN | EC_RIGHTMARGIN; lParam: right << 16 | left
        WM_CUT = 0x300,
        WM_COPY = 0x301,
        WM_PASTE = 0x302,
        WM_CLEAR = 0x303, ///< deletes the selection
        EM_REDO = 0x454,
        EM_CANREDO = 0x455, ///< result 1 when there is an edit to redo
    };
    static constexpr quint64 EC_LEFTMARGIN = 1;
    static constexpr quint64 EC_RIGHTMARGIN = 2;

    /// Carries out message on control. 1 when the message is known and was carried out, 0 for
    /// an unknown message or no control; the EM_CAN* questions answer 1 or 0.
    static qint64 SendMessage(QTextEdit *control, quint64 message, quint64 wParam, qint64 lParam);
};

} // namespace Qix
