#pragma once

#include "formats/basetextformat.h"

namespace Qix {

/// "stl": Spruce STL text (".stl"): the user's header of STL commands, then one line per
/// caption "in,out,text" with times in frames of the document's rate and the text's line
/// breaks as "|". Commas and "|" in the text are written as they are.
class STLFormat : public BaseTextFormat
{
public:
    const FileType *getFileType() const override;
    /// "HH:MM:SS:FF" at the rate (";" before drop frames, three digits for milliseconds).
    static QString formatTime(const TimeCode &time, qint64 rate);
    /// Option "variables": the header, "" when unset.
    QString getVariables() const;
    void setVariables(const QString &variables);

protected:
    /// Out points at the document's rate, no speakers.
    void configureDOM(CaptionsDOM &dom) override;
    void exportDOM(const CaptionsDOM &dom) override;
};

} // namespace Qix
