#pragma once

#include "formats/basetextformat.h"

#include <QDomDocument>
#include <QDomElement>

namespace Qix {

class TimeRecord;

/// "fcp": Final Cut Pro 7 XML. Each caption becomes a copy of the template's first text
/// generator clip, timed at the clip's rate and carrying the caption's text; everything else
/// of the template is kept. Failures (no template, bad XML, no clip, times Final Cut Pro
/// cannot take) set the error state and write nothing. Main thread only.
class FinalCutProFormat : public BaseTextFormat
{
public:
    const FileType *getFileType() const override;
    /// Option "template": the user's xmeml document, "" when unset.
    QString getTemplate() const;
    void setTemplate(const QString &templ);
    /// The built-in template (285 lines ended by CR), for the wizard's "Use Default".
    static QString defaultTemplate();

protected:
    /// Out points at the document's rate, no speakers.
    void configureDOM(CaptionsDOM &dom) override;
    void exportDOM(const CaptionsDOM &dom) override;
    /// Every "__cr__" as the character reference of CR.
    QString filterXMLString(const QString &text) const;
    /// Id and name of the sequence become its id followed by "_QixNoterra".
    void modifySequenceElement(QDomElement &sequence) const;
    /// False, with the error state set, at the first record Final Cut Pro cannot import.
    bool validateDOM(const CaptionsDOM &dom);

private:
    static QString encodeText(const QString &text);
    /// The rate code of an xmeml "rate" element; 30 for none.
    static qint64 fcpRateToFPS(const QDomElement &rate);
    static QDomElement findSequenceElement(const QDomElement &clip);
    /// The first text generator clip in a sequence's video track, in document order.
    static QDomElement findTextNode(const QDomDocument &document);
    static QDomNode findTrackNode(const QDomElement &clip);
    static QDomElement getTextParameterNode(const QDomElement &clip);
    void modifyTemplateNode(QDomElement &copy, const TimeRecord &record) const;
    QString timeText(const TimeCode &time) const;

    qint64 mExportFPS = 30;
    qint64 mStartFrame = 0;
};

} // namespace Qix
