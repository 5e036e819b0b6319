/*
 * Puts a lazily built second dictionary behind the own entries. A read that misses them and
 * setDefault() both pass through assureDefaultsExist(), which runs the handler only when it makes
 * the defaults, so a handler installed later has no effect.
 */
#include "storage/defaultdictionary.h"

namespace Qix {

// The defaults are copied deeply, so a later setDefault() on one object leaves the other alone.
DefaultDictionary::DefaultDictionary(const DefaultDictionary &other)
    : Dictionary(other)
    , m_defaults(other.m_defaults ? std::make_unique<Dictionary>(*other.m_defaults) : nullptr)
    , m_createDefaults(other.m_createDefaults)
{}

DefaultDictionary &DefaultDictionary::operator=(const DefaultDictionary &other)
{
    if (this != &other) {
        Dictionary::operator=(other);
        m_defaults = other.m_defaults ? std::make_unique<Dictionary>(*other.m_defaults) : nullptr;
        m_createDefaults = other.m_createDefaults;
    }
    return *this;
}

DefaultDictionary::~DefaultDictionary() = default;

void DefaultDictionary::assureDefaultsExist() const
{
    if (m_defaults)
        return;
    // Assigned before the handler runs, so a handler that reads this object's defaults does not
    // recurse.
    m_defaults = std::make_unique<Dictionary>();
    if (m_createDefaults)
        m_createDefaults(*m_defaults);
}

std::optional<QVariant> DefaultDictionary::value(const QString &key) const
{
    // Tests presence, not content: an own entry holding an invalid QVariant still hides the
    // default.
    if (hasKey(key))
        return Dictionary::value(key);
    return defaultValue(key);
}

std::optional<QVariant> DefaultDictionary::defaultValue(const QString &key) const
{
    assureDefaultsExist();
    return m_defaults->value(key);
}

void DefaultDictionary::setDefault(const QString &key, const QVariant &value)
{
    assureDefaultsExist();
    m_defaults->setValue(key, value);
}

void DefaultDictionary::setCreateDefaultsHandler(CreateDefaultsHandler handler)
{
    m_createDefaults = std::move(handler);
}

} // namespace Qix
