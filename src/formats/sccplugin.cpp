/*
 * Converts captions to and from Scenarist SCC lines, each a time label, a tab and hexadecimal code
 * words. Export takes its choices from the plug-in settings, which the dialog fills beforehand,
 * turns each record into a line with exportTimeRecord, and reports doubtful captions only after
 * the file is written. Import checks the header, then decodes line by line into transcript text.
 * Both directions share the code tables, which initialize must create before any line is
 * converted, and both treat an extended character and its fallback as a single character on
 * screen.
 */
#include "formats/sccplugin.h"

#include "base/gui/dialogrunner.h"
#include "base/logger.h"
#include "base/qixassert.h"
#include "base/util/boundedfile.h"
#include "formats/basetextformat.h"
#include "formats/foreigndatacontext.h"
#include "formats/plugindialogs.h"
#include "formats/scccaptionlayout.h"
#include "media/subtitlefiletypes.h"
#include "timecode/timecode.h"
#include "transcript/captionsdom.h"
#include "transcript/transcriptdocument.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

const QString kHeader = u"Scenarist_SCC V1.0"_s;
const QString kNop = u"{NOP}"_s;
const QString kFiller = u"80"_s;
constexpr char32_t kPound = U'£';
const QString kWarningTitle = u"SCC Export Warning"_s;

bool isHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// "{#" and four hexadecimal digits and "}": a code word the user wrote by hand.
bool isRawWord(const QString &mnemonic)
{
    // Counts "{", "#", four digits and "}", as in "{#9420}". The size is tested first, so the
    // indexing that follows stays within the string.
    return mnemonic.size() == 7 && mnemonic.startsWith(u"{#"_s) && mnemonic.endsWith(u'}')
           && isHexDigit(mnemonic[2]) && isHexDigit(mnemonic[3]) && isHexDigit(mnemonic[4])
           && isHexDigit(mnemonic[5]);
}

// Collects the code words of one caption: single bytes pair up, a word after a lone byte first
// completes it with the filler byte.
class WordBuilder
{
public:
    // Takes two digits for a single byte or four for a whole word. The bytes "c1" and "c2" become
    // "c1c2"; a lone "c1" followed by "9420" becomes "c180" and "9420".
    void add(const QString &code)
    {
        if (code.size() == 2) {
            m_pending += code;
            if (m_pending.size() == 4) {
                m_words << m_pending;
                m_pending.clear();
            }
        } else if (code.size() == 4) {
            flush();
            m_words << code;
        } else if (!code.isEmpty()) {
            Logger::warning(u"scc"_s, u"SCC exporter found a weird length block: "_s + code);
        }
    }

    QStringList finish()
    {
        // An odd byte at the end of the caption is still waiting here and would be lost without
        // this flush.
        flush();
        return m_words;
    }

private:
    void flush()
    {
        if (!m_pending.isEmpty()) {
            m_words << m_pending + kFiller;
            m_pending.clear();
        }
    }

    QString m_pending;
    QStringList m_words;
};

} // namespace

void SCCUnknownValues::add(const QString &value)
{
    // Values that differ only in case count as one and are listed once, in the spelling and order
    // first met: "{Foo}" then "{FOO}" lists "{Foo}".
    const QString key = value.toCaseFolded();
    if (m_seen.contains(key))
        return;
    m_seen.insert(key);
    m_values << value;
}

SCCPlugin::SCCPlugin() = default;
SCCPlugin::~SCCPlugin() = default;

QString SCCPlugin::getID() const
{
    return u"scc"_s;
}

QString SCCPlugin::getName() const
{
    return u"Scenarist Closed Caption (SCC)"_s;
}

void SCCPlugin::initialize()
{
    // The tables are built once, on first use. The const methods that need them cannot build them,
    // so each entry point calls this first.
    if (!m_tables)
        m_tables = std::make_unique<SCCTables>();
}

void SCCPlugin::exportTranscript(ForeignDataContext &context)
{
    initialize();
    if (context.dialogs().runSCCExportDialog(context))
        exportToFile(context);
}

void SCCPlugin::exportToFile(ForeignDataContext &context)
{
    initialize();
    // All choices are read from the settings rather than from the dialog, which is why the channel
    // and file are checked again here.
    const PluginSettings &settings = context.pluginSettings();
    const qint64 channel = settings.getInteger(u"scc.channel"_s, 1);
    if (channel < 1 || channel > 4) {
        context.reportError(u"SCC export channel should be 1-4, not "_s + QString::number(channel));
        return;
    }
    const QString prefix = settings.getString(u"scc.prefix"_s, QString());
    const QString file = settings.getString(u"scc.export_file"_s, QString());
    if (file.isEmpty()) {
        context.reportError(u"Export file is undefined."_s);
        return;
    }
    const TranscriptDocument *document = context.document();
    QIX_ASSERT(document, return );

    CaptionsDOM dom = context.createExportDOM();
    const bool dropFrame = document->timecodeFPS() == TimeCode::Rate2997Drop;
    // A document at any rate other than drop-frame gets non-drop labels. The range check and the
    // written labels use this same choice.
    const qint64 rate = dropFrame ? TimeCode::Rate2997Drop : TimeCode::Rate2997;
    dom.setTargetFPS(rate);
    context.populateExportDOM(dom);

    // Every reader takes two digits of hours and no sign: a label outside them loses its
    // caption and leaves the one before on the screen.
    for (qsizetype i = 1; i <= dom.recordCount(); ++i) {
        // getNthRecord counts from 1. The check runs over all records before any output is made,
        // so one label out of range stops the export with no file written.
        const TimeCodeFields label = dom.getNthRecord(i)->timeIN.fields(rate);
        if (label.negative || label.hours > 99) {
            context.reportError(
                u"SCC time codes run from "_s + timeLabel(TimeCode(), dropFrame) + u" to "_s
                + (dropFrame ? u"99:59:59;29"_s : u"99:59:59:29"_s) + u", so the caption at "_s
                + timeLabel(dom.getNthRecord(i)->timeIN, dropFrame) + u" cannot be written."_s);
            return;
        }
    }

    QString out = kHeader + u"\n\n"_s;
    SCCUnknownValues unknown;
    QStringList longRows;
    bool displayed = false;
    for (qsizetype i = 1; i <= dom.recordCount(); ++i) {
        const TimeRecord &record = *dom.getNthRecord(i);
        const QString line
            = exportTimeRecord(record, static_cast<int>(channel), prefix, dropFrame, unknown);
        // The layout is read from the finished line, after its tab, so codes that came from the
        // prefix count too.
        const SCCCaptionLayout layout
            = SCCCaptionLayout::of(line.mid(line.indexOf(u'\t') + 1).split(u' '));
        if (layout.hasLongRow())
            longRows << document->formatTimeCode(&record.timeIN);
        // One display code in any caption is enough to hold back the last warning.
        displayed = displayed || layout.hasDisplayCode;
        out += line;
        out += u"\n\n"_s;
    }

    // A failed write ends here, so the messages below appear only for a file that was written.
    if (!context.writeExportFile(file, out.toUtf8()))
        return;
    reportUnknownEntities(context, unknown);
    if (!longRows.isEmpty()) {
        context.dialogs().displayMessage(
            u"The following captions have rows longer than 32 characters, which caption "
            u"decoders cut off"_s,
            longRows.join(u", "_s), kWarningTitle);
    }
    if (dom.recordCount() > 0 && !displayed) {
        context.dialogs().displayMessage(
            u"These captions contain no display codes, so players will show nothing."_s,
            u"Add a prefix such as {RCL}{ENM}{1500} and end each caption with {EOC}, or start "
            u"roll-up captions with {RU2}."_s,
            kWarningTitle);
    }
}

QString SCCPlugin::timeLabel(const TimeCode &time, bool dropFrame)
{
    // The non-drop form asks for ':' before the frames; importLine takes a ';' in a label as the
    // sign of drop-frame time.
    return dropFrame ? time.toString(TimeCode::Rate2997Drop)
                     : time.toString(TimeCode::Rate2997, false, false, u':');
}

// Reads the text one code point at a time, either as single characters or, from "{" to "}", as one
// mnemonic, and sends the codes to a WordBuilder that pairs them into words.
QString SCCPlugin::exportTimeRecord(const TimeRecord &record, int channel, const QString &prefix,
                                    bool dropFrame, SCCUnknownValues &unknown) const
{
    QIX_ASSERT(m_tables && channel >= 1 && channel <= 4, return {});
    const QString time = timeLabel(record.timeIN, dropFrame);
    QString text = record.text.trimmed();
    // "{NOP}" anywhere in the caption keeps the prefix out. Prefix and text are joined with no
    // blank between them: " {RCL} " and "Hi" give "{RCL}Hi".
    if (!text.contains(kNop, Qt::CaseInsensitive))
        text = prefix.trimmed() + text;

    const QString substitute = *m_tables->characterCode(channel, kPound);
    WordBuilder words;
    // The basic character written last, when nothing came after it; an extended character
    // takes its place on screen, so unless it is the extended one's own fallback, the fallback
    // is written first.
    char32_t lastBasic = 0;
    const auto put = [&](const QString &entity, const QString &code) {
        // For an extended entity whose fallback is x, text that already ends in a basic x gets
        // just the extended code; otherwise x is written first, then the code.
        if (const auto fallback = m_tables->fallback(entity)) {
            if (lastBasic != *fallback)
                words.add(*m_tables->characterCode(channel, *fallback));
            // Used up: a second extended character needs a fallback of its own, even if it is the
            // same one.
            lastBasic = 0;
        } else {
            const QList<uint> points = entity.toUcs4();
            // Only a single character with a one-byte code counts as basic. A mnemonic or a
            // two-byte code resets this to 0, which matches no fallback.
            lastBasic = code.size() == 2 && points.size() == 1 ? points.first() : 0;
        }
        words.add(code);
    };
    const auto putUnknown = [&](const QString &entity) {
        words.add(substitute);
        // Noted for the report that follows the export, while the caption gets the substitute
        // character.
        unknown.add(entity);
        lastBasic = 0;
    };
    QString mnemonic; // empty outside a mnemonic
    for (const char32_t point : text.toUcs4()) {
        const QString character = QString::fromUcs4(&point, 1);
        if (mnemonic.isEmpty()) {
            if (point == U'{') {
                mnemonic = character;
            } else if (const auto code = m_tables->characterCode(channel, point)) {
                put(character, *code);
            } else {
                putUnknown(character);
            }
            continue;
        }
        // Everything up to the next "}" belongs to the mnemonic, a further "{" included.
        mnemonic += character;
        if (point != U'}')
            continue;
        if (isRawWord(mnemonic)) {
            words.add(mnemonic.mid(2, 4));
            // The effect of a hand-written word is not examined, so the character before it no
            // longer counts as the last one on screen.
            lastBasic = 0;
        } else if (mnemonic.compare(kNop, Qt::CaseInsensitive) != 0) {
            if (const auto code = m_tables->mnemonicCode(channel, mnemonic))
                put(mnemonic, *code);
            else
                putUnknown(mnemonic);
        }
        mnemonic.clear();
    }
    if (!mnemonic.isEmpty())
        unknown.add(mnemonic);
    return time + u'\t' + words.finish().join(u' ');
}

QString SCCPlugin::displayUnknownEntity(const QString &value)
{
    if (value.isEmpty())
        return value;
    // Only the first code point decides. A mnemonic starts with "{", so it is returned whole.
    const char32_t first = QStringView(value).toUcs4().first();
    switch (first) {
    case 9:
        return u"Tab"_s;
    case 10:
        return u"Line break (LF)"_s;
    case 13:
        return u"Line break (CR)"_s;
    default:
        break;
    }
    if (first >= 32)
        return value;
    // Two digits at least, padded with zero: 1 gives "0x01" and 11 gives "0x0B". The "0x" is added
    // after toUpper so that its x stays small.
    return u"0x"_s + u"%1"_s.arg(static_cast<uint>(first), 2, 16, QLatin1Char('0')).toUpper();
}

void SCCPlugin::reportUnknownEntities(ForeignDataContext &context,
                                      const SCCUnknownValues &unknown) const
{
    if (unknown.isEmpty())
        return;
    QStringList shown;
    for (const QString &value : unknown.values())
        shown << displayUnknownEntity(value);
    context.dialogs().displayMessage(
        u"The following values have no SCC equivalent and were converted to '£'"_s,
        shown.join(u", "_s), kWarningTitle);
}

void SCCPlugin::importTranscript(ForeignDataContext &context)
{
    initialize();
    FileDialogRequest request;
    request.kind = FileDialogKind::Open;
    request.filter = ForeignDataContext::dialogFilter(SubtitleFileTypes::SCCFile());
    const std::optional<QString> chosen = context.fileDialogs().runFileDialog(request);
    if (!chosen || chosen->isEmpty())
        return;

    // Only a regular file, and none larger than any caption file.
    const Result<QByteArray> bytes = BoundedFile::read(*chosen, MaxImportBytes);
    if (!bytes) {
        context.reportError(u"Could not open "_s + QFileInfo(*chosen).fileName()
                            + u" for importing."_s);
        return;
    }
    // Malformed UTF-8 does not fail here; fromUtf8 puts replacement characters in its place.
    importSCC(context, QString::fromUtf8(bytes.value()));
}

void SCCPlugin::importSCC(ForeignDataContext &context, const QString &text)
{
    initialize();
    // Line by line and word by word over the text itself: one long caption line must not
    // become millions of strings. CR LF and a lone CR end a line as LF does.
    const QStringView all(text);
    QStringList transcript;
    bool header = true;
    qsizetype start = 0;
    // The "<=" lets an empty text through once, so it fails the header check instead of importing
    // as nothing. After a final line break it yields one more empty line, which has no colon and
    // is skipped.
    while (start <= all.size()) {
        qsizetype end = start;
        while (end < all.size() && all[end] != u'\n' && all[end] != u'\r')
            ++end;
        const QStringView line = all.sliced(start, end - start);
        if (header) {
            // The first line must equal the header in full, apart from case; blanks around it are
            // not removed.
            if (line.compare(kHeader, Qt::CaseInsensitive) != 0) {
                context.reportError(u"This does not appear to be a Scenarist_SCC V1.0 file."_s);
                return;
            }
            // From here on, a line counts as a caption only if it holds a colon, as time labels
            // do; blank lines drop out.
            header = false;
        } else if (line.contains(u':')) {
            transcript << importLine(context, line);
        }
        // Steps onto the LF of a CR LF pair so that the pair ends one line, not two.
        if (end + 1 < all.size() && all[end] == u'\r' && all[end + 1] == u'\n')
            ++end;
        start = end + 1;
    }
    context.setImportContent(transcript.join(BaseTextFormat::nativeLineEnding()));
}

QString SCCPlugin::importLine(ForeignDataContext &context, QStringView line) const
{
    const qsizetype tab = line.indexOf(u'\t');
    const QString timeText = (tab < 0 ? line : line.left(tab)).toString();
    QStringView data;
    if (tab >= 0) {
        // Data ends at a second tab, if there is one; what follows it is ignored.
        const qsizetype end = line.indexOf(u'\t', tab + 1);
        data = end < 0 ? line.sliced(tab + 1) : line.sliced(tab + 1, end - tab - 1);
    }

    TimeCode time;
    if (timeText.contains(u';'))
        time.setTime(timeText, TimeCode::Rate2997Drop);
    else
        time.setTime(TimeCode::smpteToDottedTime(timeText), TimeCode::Rate2997);

    QString decoded;
    // A line without data has no words, rather than one empty word.
    if (!data.isEmpty()) {
        // The basic character that ends the text so far, if a word ended with one.
        char32_t lastBasic = 0;
        for (const QStringView word : data.tokenize(u' ')) {
            const QString entity = decodeSCC(word);
            // An extended character takes the place of its fallback on screen, so the
            // fallback written before it is no text of the caption.
            const auto fallback = m_tables->fallback(entity);
            // The stored fallback is a single UTF-16 unit, so chopping one unit removes exactly
            // that character before the extended one is added.
            if (fallback && lastBasic == *fallback)
                decoded.chop(1);
            decoded += entity;
            lastBasic = endingBasic(entity);
        }
    }
    const TranscriptDocument *document = context.document();
    QIX_ASSERT(document, return decoded);
    return document->formatTimeCode(&time) + u' ' + decoded;
}

char32_t SCCPlugin::endingBasic(const QString &decoded) const
{
    if (decoded.isEmpty())
        return 0;
    const QChar last = decoded.back();
    // Applies the same test as export: a two-digit code marks a basic character. Channel 1's table
    // is asked whatever channel the file uses.
    const auto code = m_tables->characterCode(1, last.unicode());
    return code && code->size() == 2 ? last.unicode() : 0;
}

// Looks up the whole word first, then its two bytes. What stays unknown is kept in braces rather
// than dropped.
QString SCCPlugin::decodeSCC(QStringView word) const
{
    QIX_ASSERT(m_tables, return {});
    if (const auto entity = m_tables->entity(word))
        return *entity;
    // Without the "#" this is not the raw form: "942" becomes "{942}".
    if (word.size() != 4)
        return u"{"_s + word.toString() + u"}"_s;
    const auto high = m_tables->entity(word.left(2));
    const QStringView low = word.right(2);
    if (high) {
        if (const auto lowEntity = m_tables->entity(low))
            return *high + *lowEntity;
        // The filler after a known character adds no text; it is what WordBuilder appends to an
        // odd byte.
        if (low == kFiller)
            return *high;
    }
    // Both bytes must be known to become text. Otherwise four hexadecimal digits are kept in the
    // form isRawWord accepts, so a later export writes the same word again.
    return u"{#"_s + word.toString() + u"}"_s;
}

} // namespace Qix
