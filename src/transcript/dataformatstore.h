#pragma once

#include "transcript/documentdataformat.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>

namespace Qix {

/// The export formats a document keeps by id. A format made on the first request is kept, so
/// options set on it stay with the document; an id the factory does not know is remembered as
/// nothing.
class DataFormatStore
{
public:
    using Factory = std::function<std::unique_ptr<DocumentDataFormat>(const QString &id)>;

    explicit DataFormatStore(Factory factory = {})
        : m_factory(std::move(factory))
    {}
    DataFormatStore(DataFormatStore &&) = default;
    DataFormatStore &operator=(DataFormatStore &&) = default;

    /// The kept format (owned by the store), or nothing.
    DocumentDataFormat *get(const QString &id);
    /// Keeps a clone of format under its id.
    void set(const DocumentDataFormat &format);

private:
    Factory m_factory;
    std::map<QString, std::unique_ptr<DocumentDataFormat>> m_formats;
};

} // namespace Qix
