#include "transcript/filebackend.h"

namespace Qix {

FileBackend::~FileBackend() = default;

} // namespace Qix
