#pragma once

#include "base/result.h"

#include <QString>

#include <atomic>
#include <functional>

namespace Qix {

/// Brings a model file chosen elsewhere into the Models folder, whole or not at all.
namespace ModelFileInstall {

enum class Method {
    Move, ///< a rename on the same file system; elsewhere a copy, then the source is deleted
    Copy,
};

/// Installs source as destination (a free name). A copy goes to "<destination>.part" first
/// and takes the final name only once it is complete, so a failure or a cancel leaves nothing
/// at either name. Runs on any thread; progress(bytes done, bytes in all) is called on it.
/// Cancelled when cancelled turned true; the source is never touched then.
Result<void> install(const QString &source, const QString &destination, Method method,
                     const std::atomic_bool &cancelled,
                     const std::function<void(qint64, qint64)> &progress = {});

} // namespace ModelFileInstall
} // namespace Qix
