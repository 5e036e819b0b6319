#pragma once

#include <QComboBox>

namespace Qix {

/// Pop-up of the wrappers in which an inserted time code is written ("[x]", "x", "{x}",
/// "(x)", "<x>"); each row shows an example at the current rate and carries its wrapper as
/// the row's data. The owning pane changes the example settings and calls updateExamples.
class TimeFormatPopup : public QComboBox
{
    Q_OBJECT

public:
    explicit TimeFormatPopup(QWidget *parent = nullptr);

    bool includeSourceName() const { return fIncludeSourceName; }
    void setIncludeSourceName(bool include) { fIncludeSourceName = include; }
    bool omitFrames() const { return fOmitFrames; }
    void setOmitFrames(bool omit) { fOmitFrames = omit; }
    qint64 fps() const { return mFPS; }
    void setFps(qint64 rate) { mFPS = rate; }

    /// Adds a row for a wrapper with the example placed in it.
    void addFormat(const QString &wrapper, const QString &example);
    /// Rebuilds all rows, keeping the selected row.
    void buildPopup();
    /// "00:01:23" with the rate's largest frame and, when asked, a source name in front.
    QString getExampleText() const;
    /// Wrapper of a row; empty for a row that does not exist.
    QString getFormat(int index) const;
    /// Selects the row of that wrapper (letter case ignored), or row 0 when none has it.
    void setFormat(const QString &wrapper);
    void updateExamples() { buildPopup(); }

private:
    bool fIncludeSourceName = false;
    bool fOmitFrames = false;
    qint64 mFPS = 30;
};

} // namespace Qix
