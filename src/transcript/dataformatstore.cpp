/*
 * Creates formats lazily through the factory and caches them by id.
 */
#include "transcript/dataformatstore.h"

namespace Qix {

DocumentDataFormat::~DocumentDataFormat() = default;

DocumentDataFormat *DataFormatStore::get(const QString &id)
{
    auto it = m_formats.find(id);
    if (it == m_formats.end())
        it = m_formats.emplace(id, m_factory ? m_factory(id) : nullptr).first;
    return it->second.get();
}

void DataFormatStore::set(const DocumentDataFormat &format)
{
    // Replacing an entry destroys the old format, and with it pointers get() returned for that id.
    m_formats[format.id()] = format.clone();
}

} // namespace Qix
