#include "app/appdocument.h"
#include "app/appsettings.h"
#include "app/startuphooks.h"

namespace Qix {

// Out-of-line destructors keep the vtables in one place.
AppDocument::~AppDocument() = default;
DocumentSource::~DocumentSource() = default;
AppSettings::~AppSettings() = default;
StartupHooks::~StartupHooks() = default;

} // namespace Qix
