#pragma once

#include "controls/syntaxtext.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTextCharFormat>
#include <QTextLayout>

namespace Qix {

class TextAreaPlugin;
class TranscriptField;

/// A TranscriptField as the syntax colouring sees it. A line is a text block; colours are
/// per-block layout formats (QTextLayout::setFormats), which enter neither the undo history nor
/// the modified flag and raise no textChanged; the document itself holds no character formats,
/// so the plain style is the control's own colour.
///
/// Colours set during a styling pass are collected and applied when redrawing comes back on,
/// only to blocks whose formats change; redrawing is switched off around that, so a pass that
/// changes nothing repaints nothing. Between passes the runs of an edited block follow the edit:
/// later runs shift, a run the edit touches ends there, and text typed after a run stays plain.
/// Main thread.
class TranscriptFieldSyntaxText final : public QObject, public SyntaxText
{
    Q_OBJECT

public:
    /// Neither is owned; the field outlives this object. Without a plug-in, colouring still
    /// works and the first styling pass logs one ERROR line.
    TranscriptFieldSyntaxText(TranscriptField &field, TextAreaPlugin *plugin);
    ~TranscriptFieldSyntaxText() override;

    QString contents() const override;
    qint64 lengthPoints() const override;
    /// In viewport coordinates.
    qint64 positionAt(double x, double y) const override;
    double width() const override;
    double height() const override;
    /// The vertical scroll bar's value, in pixels.
    qint64 scrollPosition() const override;
    void setScrollPosition(qint64 position) override;
    void setRedraw(bool enabled) override;
    Result<void> suspendUndo() override;
    Result<void> resumeUndo() override;
    void setTextColor(qint64 start, qint64 length, quint32 argb) override;
    void clearTextStyles() override;

private:
    void onContentsChange(int position, int removed, int added);
    void applyPending();
    const QTextCharFormat &format(quint32 argb);

    TranscriptField &m_field;
    TextAreaPlugin *m_plugin;
    bool m_pluginMissingLogged = false;
    bool m_styling = false;
    bool m_reset = false;
    // Block number to the formats a pass gives it, in the order the runs came.
    QHash<int, QList<QTextLayout::FormatRange>> m_pending;
    QHash<quint32, QTextCharFormat> m_formats;
    int m_blockCount = 0;
};

} // namespace Qix
