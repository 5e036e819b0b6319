#pragma once

#include "formats/foreigndataplugin.h"
#include "formats/scctables.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace Qix {

class TimeCode;
class TimeRecord;

/// What one SCC export found no code for, each listed once (letter case ignored), in the order
/// first met.
class SCCUnknownValues
{
public:
    void add(const QString &value);
    bool isEmpty() const { return m_values.isEmpty(); }
    const QStringList &values() const { return m_values; }

private:
    QStringList m_values;
    QSet<QString> m_seen;
};

/// "scc": Scenarist SCC captions for CEA-608 channels CC1 to CC4. The export writes one caption
/// line per caption record: its in time at 29.97 frames per second and the prefix and text
/// converted entity by entity (characters and mnemonics such as "{RCL}" or "{1500}"); nothing is
/// added that the user did not write. The import turns each caption line back into a transcript
/// line of time code and decoded entities. The tables are built at the first job and kept.
/// Main thread only.
class SCCPlugin : public ForeignDataPlugin
{
public:
    SCCPlugin();
    ~SCCPlugin() override;

    /// The options dialog, then the file when the user confirmed it.
    void exportTranscript(ForeignDataContext &context) override;
    QString getID() const override;
    QString getName() const override;
    /// Asks for an SCC file and reads it into the context's importContent.
    void importTranscript(ForeignDataContext &context) override;

    /// The text of one code word (either letter case): its entity, both bytes' entities, the
    /// first byte's entity before the filler "80", else the word in braces ("{#word}" for four
    /// characters, "{word}" otherwise).
    QString decodeSCC(QStringView word) const;
    /// One caption line without its line ending: the in time, TAB, the code words. The prefix
    /// goes before the text unless the text holds "{NOP}". Entities without a code become the
    /// channel's code of "£" and are added to unknown. An extended character takes the place
    /// of the character before it on screen, so its basic fallback ("u" for "ü") is written
    /// first, unless the character written just before is that fallback already.
    QString exportTimeRecord(const TimeRecord &record, int channel, const QString &prefix,
                             bool dropFrame, SCCUnknownValues &unknown) const;
    /// Writes the file the context's settings name ("scc.channel", "scc.prefix",
    /// "scc.export_file"); problems go to the context's reportError. A caption whose label
    /// would be negative or past 99 hours refuses the whole export. Once the file is written,
    /// warns of what has no code, of captions with rows wider than a decoder's 32 columns, and
    /// when no caption holds a code that puts captions on the screen.
    void exportToFile(ForeignDataContext &context);
    /// The transcript line of one caption line: the document's time code, a blank, the text.
    /// The fallback written before an extended character is dropped, as a decoder drops it.
    QString importLine(ForeignDataContext &context, QStringView line) const;
    /// Checks the header and sets the context's importContent from the caption lines.
    void importSCC(ForeignDataContext &context, const QString &text);
    /// Builds the tables unless they are built.
    void initialize();

    /// The label of a caption line: the time at 29.97 frames per second, ";" before the frames
    /// when drop-frame, ":" otherwise.
    static QString timeLabel(const TimeCode &time, bool dropFrame);
    /// How a value without a code is listed in the warning: "Tab", "Line break (LF)",
    /// "Line break (CR)", the value itself, or "0x" and the code of another control character.
    static QString displayUnknownEntity(const QString &value);

    /// The tables; none before initialize().
    const SCCTables *tables() const { return m_tables.get(); }

    /// Files larger than this are refused as unreadable; SCC files are a few megabytes at most.
    static constexpr qint64 MaxImportBytes = 64 * 1024 * 1024;

private:
    /// The basic character that the decoded text of a word ends with; 0 for another ending.
    char32_t endingBasic(const QString &decoded) const;
    void reportUnknownEntities(ForeignDataContext &context, const SCCUnknownValues &unknown) const;

    std::unique_ptr<SCCTables> m_tables;
};

} // namespace Qix
