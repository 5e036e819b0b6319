#pragma once

#include "formats/fieldbasedformat.h"
#include "formats/importrecord.h"

#include <QDomDocument>
#include <QDomElement>
#include <QDomNode>

namespace Qix {

/// "xml": the transcript as a document of one "prologue" and one "scene" per caption record
/// (attributes "id", "in", "out", "speaker" as switched on); imports every "prologue" and
/// "scene" element of any XML document back. Main thread only.
class XMLFormat : public FieldBasedFormat
{
public:
    const FileType *getFileType() const override;
    QString getImportDescription() const override;
    QString importTranscript(TranscriptImporter &importer) override;

    /// The text without white space at its ends and without the characters no XML document
    /// may hold (control characters other than tab, line feed and carriage return, C1
    /// controls other than U+0085, U+FFFE, U+FFFF and unpaired surrogates).
    static QString sanitizeForTextNode(const QString &text);
    /// The text without the characters no XML document may hold, white space kept.
    static QString withoutForbiddenCharacters(const QString &text);
    /// The declaration of text (which must begin with a double-quoted version and encoding)
    /// rewritten to name the encoding; the text itself stays Unicode.
    static QString fixXMLencoding(const QString &text, const TextEncoding &encoding);

    /// Characters of xml that the encoding cannot write, as character references, so an
    /// export in a narrower encoding stays well-formed and loses nothing. Only for text whose
    /// markup is ASCII.
    static QString referenceUnencodable(const QString &xml, const TextEncoding &encoding);
    /// Deeper nesting is refused before any tree is built.
    static constexpr int MaxElementDepth = 256;

    /// Parses text into document. False on failure, with the parser's message and place in
    /// error and its error code in code; elements nested deeper than MaxElementDepth fail too.
    static bool loadDocument(const QString &text, QDomDocument &document, QString &error,
                             int &code);

protected:
    void exportDOM(const CaptionsDOM &dom) override;
    /// The serialised document, declared as UTF-8.
    QString createXMLDocument(const CaptionsDOM &dom) const;
    /// getTextNode of the first child element of that name (letter case ignored).
    QString getChildTextNode(const QDomNode &node, const QString &name) const;
    /// The value of the node's first text child: CDATA, comments and text after an element
    /// that stands before it are not read.
    QString getTextNode(const QDomNode &node) const;
    ImportRecord nodeToRecord(TranscriptImporter &importer, const QDomElement &node) const;
};

} // namespace Qix
