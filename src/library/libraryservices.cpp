/*
 * Defines the interfaces' destructors out of line, anchoring their vtables here.
 */
#include "library/libraryservices.h"

namespace Qix {

LibraryLoadErrorNotifier::~LibraryLoadErrorNotifier() = default;
RecentFileList::~RecentFileList() = default;
LibraryRecorder::~LibraryRecorder() = default;

} // namespace Qix
