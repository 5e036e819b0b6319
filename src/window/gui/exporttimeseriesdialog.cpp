/*
 * Saves a series of video frames as JPEG files, one for each time code of the transcript or one
 * per interval. The controls write their state into one shared Choices object, from which the next
 * dialog is filled. Saving is a chain driven by events: exportImages fixes the list of times,
 * requestNextFrame asks for one picture, and onFrame stores it and either asks for the next or
 * calls finishSaving. m_saving tells whether that chain is running, and Cancel then merely asks it
 * to stop. The name formatter is set up by updateExampleName, which therefore has to run before
 * names are built.
 */
#include "window/gui/exporttimeseriesdialog.h"

#include "base/gui/dialogrunner.h"
#include "base/gui/dialogutilities.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "media/framesource.h"
#include "media/mediaprovider.h"
#include "timecode/timecodeseries.h"
#include "transcript/transcriptdocument.h"
#include "window/gui/transcriptwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QRadioButton>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Labels end at 120 and fields start at 130; the fields end at 468, which leaves 20 free in the
// 488 wide window.
constexpr int LabelLeft = 20;
constexpr int LabelWidth = 100;
constexpr int FieldLeft = 130;
constexpr int FieldWidth = 338;

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &at,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    return ZYL_Controls::createLabel(parent, name, text, at, alignment);
}

const QString &title()
{
    static const QString text = u"Save Time Series as Images"_s;
    return text;
}

} // namespace

ExportTimeSeriesDialog::Choices &ExportTimeSeriesDialog::rememberedChoices()
{
    // One object for the whole run of the program, shared by all dialogs. It outlives each of
    // them, so their signal handlers can hold a reference to it.
    static Choices choices;
    return choices;
}

void ExportTimeSeriesDialog::showDialog(TranscriptWindow &window, DialogRunner &runner,
                                        DialogUtilities *dialogs)
{
    ExportTimeSeriesDialog dialog(runner, dialogs, &window);
    // The constructor has already restored the choices, but without a window no sample name could
    // be made; this call catches up on it.
    dialog.setWindow(window);
    dialog.exec();
}

ExportTimeSeriesDialog::ExportTimeSeriesDialog(DialogRunner &runner, DialogUtilities *dialogs,
                                               QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_runner(runner)
    , m_dialogs(dialogs)
{
    setObjectName(u"ExportTimeSeriesDialog"_s);
    setWindowTitle(title());
    setModal(true);
    setFixedSize(488, 259);
    setSizeGripEnabled(false);

    mStaticText1 = makeLabel(this, u"StaticText1"_s, u"Save an image:"_s,
                             QRect(LabelLeft, 16, LabelWidth, 20));
    mRadioEveryTimeCode = new QRadioButton(u"Of every timecode in the transcript"_s, this);
    mRadioEveryTimeCode->setObjectName(u"RadioEveryTimeCode"_s);
    mRadioEveryTimeCode->setGeometry(FieldLeft, 16, FieldWidth, 20);
    mRadioEveryTimeCode->setChecked(true);
    mRadioInterval = new QRadioButton(u"Every"_s, this);
    mRadioInterval->setObjectName(u"RadioInterval"_s);
    mRadioInterval->setGeometry(FieldLeft, 43, 64, 20);
    mIntervalField = new QixTextField(this);
    mIntervalField->setObjectName(u"IntervalField"_s);
    mIntervalField->setGeometry(FieldLeft + 68, 42, 50, 22);
    mIntervalField->setText(u"30"_s);
    mIntervalPopup = new QComboBox(this);
    mIntervalPopup->setObjectName(u"IntervalPopup"_s);
    mIntervalPopup->addItems({u"Frames"_s, u"Seconds"_s, u"Minutes"_s});
    mIntervalPopup->setCurrentIndex(1);
    mIntervalPopup->setGeometry(FieldLeft + 126, 43, 110, 24);

    mStaticText2
        = makeLabel(this, u"StaticText2"_s, u"To:"_s, QRect(LabelLeft, 80, LabelWidth, 20));
    mChooseFolderButton = new KV_PushButton(u"Choose Folder"_s, this);
    mChooseFolderButton->setObjectName(u"ChooseFolderButton"_s);
    mChooseFolderButton->setAutoDefault(false);
    mChooseFolderButton->setVerticalAlign(1);
    mChooseFolderButton->setGeometry(FieldLeft, 80, 120, 20);
    mFolderLabel = makeLabel(this, u"FolderLabel"_s, QString(),
                             QRect(FieldLeft, 106, FieldWidth, 30), Qt::AlignLeft | Qt::AlignTop);
    mFolderLabel->setFont(ZYL_Controls::smallSystemFont());
    mFolderLabel->setWordWrap(true);

    mStaticText3 = makeLabel(this, u"StaticText3"_s, u"With prefix:"_s,
                             QRect(LabelLeft, 146, LabelWidth, 20));
    mPrefixField = new QixTextField(this);
    mPrefixField->setObjectName(u"PrefixField"_s);
    mPrefixField->setGeometry(FieldLeft, 145, 150, 22);
    mPrefixField->setText(u"image_"_s);
    mExampleName
        = makeLabel(this, u"ExampleName"_s, QString(), QRect(FieldLeft, 172, FieldWidth, 20),
                    Qt::AlignLeft | Qt::AlignVCenter);
    mExampleName->setFont(ZYL_Controls::smallSystemFont());
    mProgressLabel = makeLabel(this, u"ProgressLabel"_s, QString(), QRect(LabelLeft, 219, 260, 20),
                               Qt::AlignLeft | Qt::AlignVCenter);

    const auto makeButton = [this](const QString &name, const QString &caption, int left) {
        return KV_PushButton::create(this, name, caption, QRect(left, 219, 80, 20), 2);
    };
    // Laid out Cancel first; Event_Open puts Save on the left.
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, 296);
    mCancelButton->setCancelRole(true);
    mSaveButton = makeButton(u"SaveButton"_s, u"Save"_s, 388);
    mSaveButton->setDefaultRole(true);

    Choices &remembered = rememberedChoices();
    // clicked comes from the user's click and not from setChecked(), so restoring a choice in
    // Event_Open does not run these handlers.
    connect(mRadioEveryTimeCode, &QRadioButton::clicked, this, [this, &remembered] {
        remembered.useTranscriptTimeCodes = true;
        updateExampleName();
    });
    connect(mRadioInterval, &QRadioButton::clicked, this, [this, &remembered] {
        remembered.useTranscriptTimeCodes = false;
        updateExampleName();
    });
    // Unlike clicked, textChanged also fires when the program sets the text, so restoring the
    // field writes the count back into the choices.
    connect(mIntervalField, &QLineEdit::textChanged, this, [&remembered](const QString &text) {
        remembered.intervalValue = TimeCodeSeries::countFromText(text);
    });
    // Only the user's pick: restoring the remembered unit must not pick "Every".
    connect(mIntervalPopup, &QComboBox::activated, this, [this, &remembered](int index) {
        mRadioInterval->setChecked(true);
        remembered.useTranscriptTimeCodes = false;
        remembered.intervalIndex = index;
        updateExampleName();
    });
    connect(mPrefixField, &QLineEdit::textChanged, this, [this, &remembered](const QString &text) {
        remembered.prefix = text;
        updateExampleName();
    });
    connect(mChooseFolderButton, &QPushButton::clicked, this,
            &ExportTimeSeriesDialog::ChooseFolderButton_Action);
    connect(mSaveButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });

    // Save comes before Cancel here because Event_Open swaps the two, and Tab should follow what
    // is seen.
    const QList<QWidget *> chain
        = {mRadioEveryTimeCode, mRadioInterval, mIntervalField, mIntervalPopup,
           mChooseFolderButton, mPrefixField,   mSaveButton,    mCancelButton};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
    // Runs after the connections are made, so the restored texts pass through the handlers above.
    Event_Open();
}

ExportTimeSeriesDialog::~ExportTimeSeriesDialog() = default;

void ExportTimeSeriesDialog::Event_Open()
{
    ZYL_Controls::swap(mSaveButton, mCancelButton);
    mIntervalPopup->move(mIntervalPopup->x(), mIntervalPopup->y() - 4);
    // A placeholder until updateExampleName takes the rate and the frame setting from the window.
    mTimeFormatter = TimeCodeFormatter(TimeCode::Rate30, false);
    // A copy, because the calls below write into the shared choices while the remaining values are
    // still to be read.
    const Choices remembered = rememberedChoices();
    setTargetFolder(remembered.targetFolder);
    // The two buttons share a parent and are auto-exclusive, so checking one clears the other.
    if (remembered.useTranscriptTimeCodes)
        mRadioEveryTimeCode->setChecked(true);
    else
        mRadioInterval->setChecked(true);
    // The pop-up has three rows, so an index outside 0 to 2 is pulled to the nearest one and a
    // unit stays selected.
    mIntervalPopup->setCurrentIndex(std::clamp(remembered.intervalIndex, 0, 2));
    mIntervalField->setText(QString::number(remembered.intervalValue));
    mPrefixField->setText(remembered.prefix);
}

void ExportTimeSeriesDialog::setWindow(TranscriptWindow &window)
{
    mWindow = &window;
    updateExampleName();
}

void ExportTimeSeriesDialog::setTargetFolder(const QString &folder)
{
    // Stored at once, not on saving, so the folder is remembered even when the dialog is
    // cancelled.
    rememberedChoices().targetFolder = folder;
    ZYL_Controls::setText(mFolderLabel, folder.isEmpty()
                                            ? u"Select a target folder for the images."_s
                                            : QDir::toNativeSeparators(folder));
    // This is the rule for Save: no folder, no export. setSaving applies it again after a run.
    mSaveButton->setEnabled(!folder.isEmpty());
}

// Shown to the user in place of real digits. Its cases must mirror those of getNameTemplate, or
// the sample would promise other names than the files get.
QString ExportTimeSeriesDialog::getNamePattern() const
{
    if (mRadioEveryTimeCode->isChecked())
        return mWindow && mWindow->getOmitFrames() ? u"HHMMSS"_s : u"HHMMSSFF"_s;
    switch (mIntervalPopup->currentIndex()) {
    case 0:
        return u"HHMMSSFF"_s;
    case 2:
        return u"HHMM"_s;
    default:
        return u"HHMMSS"_s;
    }
}

QString ExportTimeSeriesDialog::getNameTemplate() const
{
    if (mRadioEveryTimeCode->isChecked())
        return mWindow && mWindow->getOmitFrames() ? u"%2h%2m%2s"_s : u"%2h%2m%2s%f"_s;
    switch (mIntervalPopup->currentIndex()) {
    // A step counted in frames keeps the frame field even if the window omits frames. At 30 frames
    // a second, a step of 10 puts three images in one second, which would otherwise share a name.
    case 0:
        return u"%2h%m%s%f"_s;
    case 2:
        return u"%2h%m"_s;
    default:
        return u"%2h%m%s"_s;
    }
}

// Does more than refresh the label: it also loads mTimeFormatter, which names the files. A change
// of mode, unit or window that skips this call would leave the old template in use. With the
// prefix "image_" and a step in seconds the label ends in "image_HHMMSS.jpg".
void ExportTimeSeriesDialog::updateExampleName()
{
    if (!mWindow)
        return;
    mTimeFormatter.setRate(mWindow->getFPS());
    mTimeFormatter.setOmitFrames(mWindow->getOmitFrames());
    mTimeFormatter.setTemplate(getNameTemplate());
    ZYL_Controls::setText(mExampleName, u"Sample file name: "_s + rememberedChoices().prefix
                                            + getNamePattern() + u".jpg"_s);
}

// Called once to look for existing files and again to write, and both calls must agree. They do so
// because the controls behind the prefix and template are disabled while saving.
QString ExportTimeSeriesDialog::getImageFileName(const TimeCode &time) const
{
    // Without sign and source name: the templates write the absolute fields only.
    return rememberedChoices().prefix + mTimeFormatter.format(time) + u".jpg"_s;
}

// An empty list and an error differ for exportImages: the first closes the dialog quietly, the
// second shows a message and leaves it open for another interval.
Result<QList<TimeCode>> ExportTimeSeriesDialog::getFrameTimes()
{
    if (!mWindow)
        return QList<TimeCode>();
    if (mRadioEveryTimeCode->isChecked())
        return mWindow->getTranscriptTimeCodes();
    const qint64 rate = mWindow->getFPS();
    const qint64 count = TimeCodeSeries::countFromText(mIntervalField->text());
    // The row number is used directly as the unit, so the order of the pop-up's items and the
    // values of the enum must change together.
    const auto unit = static_cast<TimeCodeSeries::Unit>(mIntervalPopup->currentIndex());
    const std::optional<TimeCode> step = TimeCodeSeries::interval(rate, unit, count);
    if (!step)
        return QList<TimeCode>();
    // Needed for the interval mode alone, as the range to step through is the medium's adjusted
    // start to end.
    const MediaProvider *provider = mWindow->getCurrentProvider();
    if (!provider)
        return QList<TimeCode>();
    return TimeCodeSeries::times(provider->adjustedStartTime(), provider->adjustedEndTime(), *step);
}

void ExportTimeSeriesDialog::ChooseFolderButton_Action()
{
    FileDialogRequest request;
    request.kind = FileDialogKind::Folder;
    request.title = u"Choose a Folder for the Images"_s;
    request.parent = this;
    // The starting folder is the first one known of three: the chosen target, the folder of the
    // last saved frame, then the folder of the document. If none is known the request leaves it
    // unset.
    const QString current = rememberedChoices().targetFolder;
    if (!current.isEmpty())
        request.startFolder = current;
    else if (m_dialogs && !m_dialogs->mLastSavedFrameFile.isEmpty())
        request.startFolder = QFileInfo(m_dialogs->mLastSavedFrameFile).absolutePath();
    else if (mWindow && !mWindow->transcriptDocument().file().isEmpty())
        request.startFolder = QFileInfo(mWindow->transcriptDocument().file()).absolutePath();
    // A cancelled choice returns none and keeps the present folder.
    if (const std::optional<QString> folder = m_runner.runFileDialog(request))
        setTargetFolder(*folder);
}

void ExportTimeSeriesDialog::dismiss(bool save)
{
    // During a run the dialog must stay, since frames are still being delivered to it. Cancel
    // therefore just sets a flag, which onFrame reads after the current image; images already
    // written remain.
    if (m_saving) {
        if (!save)
            m_stopRequested = true;
        return;
    }
    if (save) {
        exportImages();
        return;
    }
    done(QDialog::Rejected);
}

void ExportTimeSeriesDialog::reject()
{
    // Esc has to take this way too, because QDialog's own reject() would close the dialog in the
    // middle of a run.
    dismiss(false);
}

// --- saving ---------------------------------------------------------------------------------

void ExportTimeSeriesDialog::exportImages()
{
    const QString folder = rememberedChoices().targetFolder;
    if (!mWindow || folder.isEmpty())
        return;
    const Result<QList<TimeCode>> times = getFrameTimes();
    if (!times) {
        if (m_dialogs)
            m_dialogs->dlgDisplayMessage(times.error().detail, u"Choose a longer interval."_s,
                                         title());
        return;
    }
    if (times->isEmpty()) {
        done(QDialog::Accepted);
        return;
    }
    // Counted over the whole list before any frame is requested, so there is one question for the
    // batch and a refusal leaves everything untouched. Without m_dialogs nothing is asked and the
    // export goes on.
    qsizetype existing = 0;
    for (const TimeCode &time : *times) {
        if (QFileInfo::exists(QDir(folder).filePath(getImageFileName(time))))
            ++existing;
    }
    if (existing > 0 && m_dialogs
        && !m_dialogs->dlgConfirmAction(
            u"Replace"_s, u"Replace the existing images?"_s,
            u"%1 of the %2 images would replace files of the same name in \"%3\"."_s.arg(
                QString::number(existing), QString::number(times->size()),
                QDir::toNativeSeparators(folder))))
        return;

    // The list is fixed here and the counters start at zero, so a run does not depend on later
    // changes in the transcript or on an earlier run.
    m_times = *times;
    m_next = 0;
    m_withoutFrame = 0;
    m_notWritten = 0;
    m_writeError.clear();
    m_lastWritten.clear();
    m_stopRequested = false;
    const MediaProvider *provider = mWindow->getCurrentProvider();
    m_source = provider ? provider->createFrameSource() : nullptr;
    // Connected before the first request, so that an early answer is not lost.
    if (m_source)
        connect(m_source.get(), &FrameSource::frameReady, this, &ExportTimeSeriesDialog::onFrame);
    // Must precede the first request, because onFrame drops pictures while m_saving is false.
    setSaving(true);
    requestNextFrame();
}

// Just one request is open at a time, and its answer in onFrame leads back here. Without a source
// the answer is queued instead of called directly, so a long list does not nest calls and the
// event loop can still handle Cancel.
void ExportTimeSeriesDialog::requestNextFrame()
{
    mProgressLabel->setText(u"Saving image %1 of %2..."_s.arg(m_next + 1).arg(m_times.size()));
    if (!m_source) {
        // No pictures from this medium: each time counts as one without a frame.
        QMetaObject::invokeMethod(
            this, [this] { onFrame(m_times.at(m_next), QVariant()); }, Qt::QueuedConnection);
        return;
    }
    m_source->requestFrame(m_times.at(m_next));
}

// Handles the answer to one request. The file is named after the time that came with the picture,
// not after m_times, so the source has to return the time it was asked for if the name is to match
// the earlier check for existing files.
void ExportTimeSeriesDialog::onFrame(const TimeCode &time, const QVariant &picture)
{
    // A picture that arrives after the run has ended is ignored.
    if (!m_saving)
        return;
    const QImage image = picture.value<QImage>();
    if (image.isNull()) {
        ++m_withoutFrame;
    } else {
        const QString file
            = QDir(rememberedChoices().targetFolder).filePath(getImageFileName(time));
        // QSaveFile writes to a temporary file and replaces the target on commit(). If a step
        // before that fails, an existing image of that name stays as it was.
        QSaveFile out(file);
        QString error;
        if (!out.open(QIODevice::WriteOnly))
            error = out.errorString();
        else if (!image.save(&out, "JPG", 80))
            error = u"the picture could not be written as a JPEG"_s;
        else if (!out.commit())
            error = out.errorString();
        if (error.isEmpty()) {
            m_lastWritten = file;
        } else {
            // All failures are counted, but just the first one's file and reason are kept, so a
            // full disk does not fill the message with hundreds of lines.
            ++m_notWritten;
            if (m_writeError.isEmpty())
                m_writeError = QDir::toNativeSeparators(file) + u": "_s + error;
        }
    }
    // Advances after a failure as well, so one bad image does not end the batch.
    ++m_next;
    if (m_stopRequested || m_next >= m_times.size())
        finishSaving();
    else
        requestNextFrame();
}

void ExportTimeSeriesDialog::finishSaving()
{
    // Comes first, so a frame delivered from now on is dropped by onFrame.
    setSaving(false);
    // The source may be in the middle of its signal: let it go afterwards.
    if (m_source)
        m_source.release()->deleteLater();
    // Set when at least one image was written; a later folder choice without a target then starts
    // in that folder.
    if (m_dialogs && !m_lastWritten.isEmpty())
        m_dialogs->mLastSavedFrameFile = m_lastWritten;
    const int missing = m_withoutFrame + m_notWritten;
    // The total is m_next, the number of images tried, and not the length of the list. Stopped
    // after 10 of 40, with 2 lacking a frame and 1 not written, it reports 3 of the 10.
    if (missing > 0 && m_dialogs) {
        QStringList why;
        if (m_withoutFrame > 0)
            why << u"%1 had no video frame at its time (past the end of the media, or none "
                   u"came in time)."_s.arg(m_withoutFrame);
        if (m_notWritten > 0)
            why << u"%1 could not be written. %2"_s.arg(QString::number(m_notWritten),
                                                        m_writeError);
        m_dialogs->dlgDisplayMessage(
            u"%1 of the %2 images were not saved."_s.arg(missing).arg(m_next), why.join(u' '),
            title());
    }
    // The result is Accepted even after a stop or failures; showDialog does not look at it.
    done(QDialog::Accepted);
}

void ExportTimeSeriesDialog::setSaving(bool saving)
{
    m_saving = saving;
    // Cancel is missing from this list on purpose: it stays enabled as the way to stop a run.
    for (QWidget *control : std::initializer_list<QWidget *>{
             mRadioEveryTimeCode, mRadioInterval, mIntervalField, mIntervalPopup,
             mChooseFolderButton, mPrefixField, mSaveButton})
        control->setEnabled(!saving);
    if (!saving) {
        // The loop has just enabled Save regardless of the folder, so the folder rule is applied
        // once more.
        mSaveButton->setEnabled(!rememberedChoices().targetFolder.isEmpty());
        mProgressLabel->clear();
    }
}

} // namespace Qix
