/*
 * Loads a shared library from a given folder, lets it register its methods with PluginHost and
 * looks up the two that suspend and resume undo. Any failed step ends load with a logged NotFound
 * error, so a caller that gets an object has both methods bound. suspendUndo and resumeUndo then
 * go through call, which hands the field's native handle to the host.
 */
#include "controls/gui/textareaplugin.h"

#include "base/logger.h"
#include "controls/gui/pluginhost.h"
#include "controls/gui/transcriptfield.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

static Error failure(const QString &detail)
{
    Logger::error(u"plugin"_s, detail);
    return makeError(ErrorCode::NotFound, detail);
}

Result<std::unique_ptr<TextAreaPlugin>> TextAreaPlugin::load(const QString &folder)
{
    const QString path = QDir(folder).absoluteFilePath(QString::fromLatin1(FileName));
    // An empty or relative folder would be resolved against the working directory, so it is
    // refused even if the file exists there.
    if (folder.isEmpty() || !QFileInfo(folder).isAbsolute() || !QFileInfo(path).isFile())
        return failure(u"The text-area plug-in %1 is missing"_s.arg(path));

    std::unique_ptr<TextAreaPlugin> plugin(new TextAreaPlugin);
    plugin->m_library.setFileNameAndVersion(path, QString());
    if (!plugin->m_library.load()) {
        return failure(u"The text-area plug-in %1 could not be loaded: %2"_s.arg(
            path, plugin->m_library.errorString()));
    }
    const auto entry
        = reinterpret_cast<QixPluginMain>(plugin->m_library.resolve(QIX_PLUGIN_MAIN_NAME));
    if (!entry) {
        return failure(u"The text-area plug-in %1 has no entry point %2"_s.arg(
            path, QString::fromLatin1(QIX_PLUGIN_MAIN_NAME)));
    }
    // The entry point has to run before the lookup below, which searches the methods registered
    // with the host; a result of 0 counts as failure.
    if (entry(&PluginHost::resolve) == 0)
        return failure(u"The text-area plug-in %1 registered no module"_s.arg(path));
    for (MethodBinding *binding : {&plugin->m_suspend, &plugin->m_resume}) {
        // The whole declaration string is the lookup key, so it must match the registered one.
        binding->function = PluginHost::instance().method(QByteArray(binding->declaration));
        if (!binding->function) {
            return failure(u"The text-area plug-in %1 has no method %2"_s.arg(
                path, QString::fromLatin1(binding->declaration)));
        }
    }
    return plugin;
}

TextAreaPlugin::~TextAreaPlugin() = default;

Result<void> TextAreaPlugin::suspendUndo(TranscriptField &field)
{
    return call(m_suspend, field);
}

Result<void> TextAreaPlugin::resumeUndo(TranscriptField &field)
{
    return call(m_resume, field);
}

Result<void> TextAreaPlugin::call(const MethodBinding &binding, TranscriptField &field)
{
    if (!binding.function) {
        return makeError(ErrorCode::NotFound,
                         u"%1 is not bound"_s.arg(QString::fromLatin1(binding.declaration)));
    }
    // An empty optional means the method ran through; otherwise it holds the message that becomes
    // the Failed error.
    const std::optional<QString> raised
        = PluginHost::instance().callWithControl(binding.function, field.nativeHandle());
    if (raised)
        return makeError(ErrorCode::Failed, *raised);
    return {};
}

} // namespace Qix
