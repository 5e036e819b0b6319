#pragma once

#include "storage/dictionary.h"

#include <functional>
#include <memory>

namespace Qix {

/// A Dictionary with a second dictionary of defaults behind it: value() of a key without an
/// entry of its own gives the key's default. Counting, listing, iterating, lookup() and clone()
/// see the own entries only, so whatever stores the dictionary stores only what was set.
/// The defaults are made on first use.
class DefaultDictionary : public Dictionary
{
public:
    /// Fills the defaults right after they were made; runs at most once.
    using CreateDefaultsHandler = std::function<void(Dictionary &defaults)>;

    DefaultDictionary() = default;
    DefaultDictionary(const DefaultDictionary &other);
    DefaultDictionary &operator=(const DefaultDictionary &other);
    ~DefaultDictionary() override;

    /// The own value, else the default, else nothing.
    std::optional<QVariant> value(const QString &key) const override;
    /// The default of the key (own entries are not looked at), or nothing.
    std::optional<QVariant> defaultValue(const QString &key) const;
    /// Sets the default; no own entry is made or changed.
    void setDefault(const QString &key, const QVariant &value);

    void setCreateDefaultsHandler(CreateDefaultsHandler handler);
    bool hasCreateDefaultsHandler() const { return bool(m_createDefaults); }

protected:
    void assureDefaultsExist() const;

private:
    // Made lazily by const readers as well.
    mutable std::unique_ptr<Dictionary> m_defaults;
    CreateDefaultsHandler m_createDefaults;
};

} // namespace Qix
