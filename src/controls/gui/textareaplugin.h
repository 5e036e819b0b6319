#pragma once

#include "base/result.h"
#include "plugin/qixpluginabi.h"

#include <QLibrary>
#include <QString>

#include <memory>

namespace Qix {

class TranscriptField;

/// The text-area plug-in QixExtras, loaded and bound: its SuspendUndo and ResumeUndo act on a
/// TranscriptField around every recolouring. The program makes one at start-up and hands it to
/// the windows; without it, colouring still works. Main thread.
class TextAreaPlugin
{
public:
    static constexpr const char *FileName = "libQixExtras.so";

    /// One method the program calls, found among the registered methods by its declaration.
    struct MethodBinding
    {
        const char *declaration;
        const char *tag;
        const char *fileName;
        QixControlMethod function = nullptr;
    };

    /// Loads FileName from folder, by absolute path only (never a bare name, the working folder
    /// or the library search path), runs its entry point with the host's resolver and binds
    /// both methods. A missing library, entry point or method is logged once at ERROR, with the
    /// path or the name, and is the error returned.
    static Result<std::unique_ptr<TextAreaPlugin>> load(const QString &folder);
    ~TextAreaPlugin();

    /// Suspends the field's undo recording; the plug-in's exception ("Can't suspend undo", ...)
    /// is the error.
    Result<void> suspendUndo(TranscriptField &field);
    Result<void> resumeUndo(TranscriptField &field);

    QString libraryPath() const { return m_library.fileName(); }

private:
    TextAreaPlugin() = default;
    Result<void> call(const MethodBinding &binding, TranscriptField &field);

    QLibrary m_library;
    MethodBinding m_suspend{"QixExtras.SuspendUndo(extends ctrl as TextEdit)",
                            "plugin:QixExtras 0.10.0.tavu_plugin:0", FileName};
    MethodBinding m_resume{"QixExtras.ResumeUndo(extends ctrl as TextEdit)",
                           "plugin:QixExtras 0.10.0.tavu_plugin:0", FileName};
};

} // namespace Qix
