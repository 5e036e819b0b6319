#pragma once

#include <QString>

#include <memory>

namespace Qix {

/// An export format with its options as a document keeps it (one per format id, for the life
/// of the document, never written to the file). The format framework derives its formats
/// from this.
class DocumentDataFormat
{
public:
    virtual ~DocumentDataFormat();
    virtual QString id() const = 0;
    virtual std::unique_ptr<DocumentDataFormat> clone() const = 0;
};

} // namespace Qix
