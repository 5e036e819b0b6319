/*
 * Lets the user choose a document's media source: a file, a URL or offline media, each with its
 * own page, start time and description. The constructor builds all pages, setDocument fills them
 * from the document's current reference, and updateDocument builds a new reference from the
 * visible page alone. The source pop-up row, the page index and the type word stand for one
 * another, with showPanel keeping pop-up and page in step. OK, Cancel and reject all end in
 * dismiss, which writes to the document only for OK.
 */
#include "media/gui/definemediadialog.h"

#include "base/gui/dialogutilities.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextarea.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecodefieldhelp.h"
#include "transcript/mediareference.h"
#include "transcript/transcriptdocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Positions within a page. Labels end at 10 + 90 = 100, fields start at 112 and end at 112 + 388 =
// 500, inside the 530 wide page.
constexpr int LabelLeft = 10;
constexpr int LabelWidth = 90;
constexpr int FieldLeft = 112;
constexpr int FieldWidth = 388;

const QString &startTimeTooltip()
{
    static const QString text = u"The timecode of the start of the segment. Usually this is "
                                u"00:00.00. Use non-zero values to sync timecodes with "
                                u"timecodes on your tapes."_s;
    return text;
}

QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, const QRect &at,
                  Qt::Alignment alignment = Qt::AlignRight | Qt::AlignVCenter)
{
    return ZYL_Controls::createLabel(parent, name, text, at, alignment);
}

QLabel *makeHeading(QWidget *parent, int index, const QString &text)
{
    // The index goes into the object name only; the caller decides in which slot of mTypeHeadings
    // the label is kept.
    QLabel *heading
        = makeLabel(parent, u"TypeHeading%1"_s.arg(index), text,
                    QRect(FieldLeft, 6, FieldWidth, 20), Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    return heading;
}

TimeCodeField *makeTimeField(QWidget *parent, const QString &name, const QString &tooltip,
                             const QRect &at)
{
    auto *field = new TimeCodeField(parent);
    field->setObjectName(name);
    field->setToolTip(tooltip);
    field->setGeometry(at);
    return field;
}

QComboBox *makeTimeCodePopup(QWidget *parent, const QString &name, const QRect &at)
{
    auto *popup = new QComboBox(parent);
    popup->setObjectName(name);
    // The row order carries meaning: setEmbeddedMenu, useEmbeddedValue and timeCodePopupChanged
    // take row 0 as the media's own timecode and row 1 as a custom start.
    popup->addItems({u"Use Media Timecode"_s, u"Start at Custom Time:"_s});
    popup->setGeometry(at);
    return popup;
}

QixTextArea *makeDescription(QWidget *parent, const QString &name, const QString &tooltip,
                             const QRect &at)
{
    auto *area = new QixTextArea(parent);
    area->setObjectName(name);
    area->setToolTip(tooltip);
    area->setGeometry(at);
    // Pasted text loses its formatting here, in keeping with updateDocument, which reads the area
    // back as plain text.
    area->setAcceptRichText(false);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab moves on to the next control instead of inserting a tab character, so the areas do not
    // break the chain made by setFocusOrder.
    area->setTabChangesFocus(true);
    return area;
}

// Text fields and areas are white whatever the palette, as their layout asks.
void whiteBackground(QWidget *control)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    control->setPalette(palette);
}

} // namespace

void DefineMediaDialog::defineMedia(TranscriptDocument &document,
                                    const TimeCodeFormatter &formatter, Services services,
                                    QWidget *parent)
{
    // The dialog lives only for this call. exec returns once dismiss has run, and by then an
    // accepted choice is already in the document, so the result needs no look here. The document
    // is kept by pointer and must outlast the call.
    DefineMediaDialog dialog(std::move(services), parent);
    dialog.setDocument(document, formatter);
    dialog.exec();
}

// CustomizeWindowHint switches off the default window decorations and WindowTitleHint brings back
// just the title bar, so the dialog is left through its buttons or through reject.
DefineMediaDialog::DefineMediaDialog(Services services, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_services(std::move(services))
{
    setObjectName(u"DefineMediaDialog"_s);
    setWindowTitle(u"Select Media Source"_s);
    setModal(true);
    setFixedSize(550, 464);
    setSizeGripEnabled(false);

    // The panel below starts at x 10, so the controls of this row add 10 to the page positions to
    // line up with those inside the pages.
    mStaticText5 = makeLabel(this, u"StaticText5"_s, u"Source Type:"_s,
                             QRect(LabelLeft + 10, 20, LabelWidth, 20));
    mSourceTypePopup = new QComboBox(this);
    mSourceTypePopup->setObjectName(u"SourceTypePopup"_s);
    mSourceTypePopup->addItems({u"Media File"_s, u"Media URL"_s, u"Offline Media"_s});
    mSourceTypePopup->setGeometry(FieldLeft + 10, 20, 160, 24);

    mSeparator1 = new QFrame(this);
    mSeparator1->setObjectName(u"Separator1"_s);
    mSeparator1->setFrameShape(QFrame::HLine);
    mSeparator1->setFrameShadow(QFrame::Sunken);
    mSeparator1->setGeometry(0, 52, 550, 4);

    // The panel runs from y 62 to 412 and leaves the button row at 424 free. On each page the
    // description area ends at y 340, within the 350 available.
    mTypePanel = new QStackedWidget(this);
    mTypePanel->setObjectName(u"TypePanel"_s);
    mTypePanel->setGeometry(10, 62, 530, 350);
    // The pages must exist before the create methods fill them. Their order is that of the pop-up
    // rows: file, URL, offline.
    for (int page = 0; page < 3; ++page) {
        auto *widget = new QWidget(mTypePanel);
        widget->setObjectName(u"TypePage%1"_s.arg(page));
        mTypePanel->addWidget(widget);
    }
    // createOfflinePage has to come last: it also colours the controls of the other two pages and
    // connects their help buttons, so those must have been made by then.
    createFilePage(mTypePanel->widget(0));
    createURLPage(mTypePanel->widget(1));
    createOfflinePage(mTypePanel->widget(2));

    const auto makeButton = [this](const QString &name, const QString &caption, int left) {
        return KV_PushButton::create(this, name, caption, QRect(left, 424, 80, 20), 2);
    };
    // Laid out Cancel first; Event_Open puts OK on the left.
    mCancelButton = makeButton(u"CancelButton"_s, u"Cancel"_s, 370);
    mCancelButton->setCancelRole(true);
    mOKButton = makeButton(u"OKButton"_s, u"OK"_s, 460);
    mOKButton->setDefaultRole(true);

    // Connected after the rows were added and the panel was built, because adding rows to an empty
    // combo box already changes its current index.
    connect(mSourceTypePopup, &QComboBox::currentIndexChanged, this,
            &DefineMediaDialog::SourceTypePopup_Change);
    connect(mOKButton, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(mCancelButton, &QPushButton::clicked, this, [this] { dismiss(false); });

    // Nothing in the dialog takes a dropped file or text (text controls do by default).
    setAcceptDrops(false);
    // This walks the children that exist now, so it has to follow the creation of all pages and
    // buttons; a control added further down would keep its own drop setting.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAcceptDrops(false);

    setFocusOrder();
    // TypePanel_Open: the file page first.
    showPanel(0);
    // Moves controls relative to where they stand, so it must run exactly once, after the layout
    // is complete. A second run would swap the buttons back and shift the fields again.
    Event_Open();
}

DefineMediaDialog::~DefineMediaDialog() = default;

void DefineMediaDialog::createFilePage(QWidget *page)
{
    mTypeHeadings[0] = makeHeading(page, 0, u"Digital audio and video files."_s);
    mFileFileLabel
        = makeLabel(page, u"FileFileLabel"_s, u"File:"_s, QRect(LabelLeft, 38, LabelWidth, 20));
    mSelectMediaFileButton = new KV_PushButton(u"&Select File..."_s, page);
    mSelectMediaFileButton->setObjectName(u"SelectMediaFileButton"_s);
    mSelectMediaFileButton->setToolTip(u"Click to select a media file to transcribe."_s);
    // A push button in a dialog is auto-default unless told otherwise and would take the Return
    // key from OK while it has the focus.
    mSelectMediaFileButton->setAutoDefault(false);
    mSelectMediaFileButton->setVerticalAlign(1);
    mSelectMediaFileButton->setGeometry(FieldLeft, 38, 120, 20);
    connect(mSelectMediaFileButton, &QPushButton::clicked, this,
            &DefineMediaDialog::SelectMediaFileButton_Action);
    mSelectAnyFileButton = new QCheckBox(u"Let me select any file"_s, page);
    mSelectAnyFileButton->setObjectName(u"SelectAnyFileButton"_s);
    mSelectAnyFileButton->setToolTip(u"If checked, you will be able to select any file, instead "
                                     u"of being limited to files QixNoterra thinks are media "
                                     u"files."_s);
    mSelectAnyFileButton->setGeometry(FieldLeft + 132, 38, FieldWidth - 132, 20);

    // The text given here is a placeholder; setDocument replaces it with the file's display path
    // or, through setMediaFile, with a prompt.
    mFileLocation = makeLabel(page, u"FileLocation"_s, u"Label:"_s,
                              QRect(FieldLeft, 66, FieldWidth, 43), Qt::AlignLeft | Qt::AlignTop);
    mFileLocation->setFont(ZYL_Controls::smallSystemFont());
    mFileLocation->setWordWrap(true);

    createTimeCodeRow(page, u"File"_s, 122, mFileStartLabel, mFileTimeCodePopup, mFileStartTime,
                      mFileTimeHelp);

    mFileDescriptionLabel = makeLabel(page, u"FileDescriptionLabel"_s, u"Description:"_s,
                                      QRect(LabelLeft, 160, LabelWidth, 20));
    mFileDescription = makeDescription(page, u"FileDescription"_s,
                                       u"A description of the media file, or any other notes "
                                       u"you'd like to track."_s,
                                       QRect(FieldLeft, 160, FieldWidth, 180));
}

// Shared by the file and URL pages. The new controls are handed back through the reference
// parameters, and the prefix keeps object names apart, as in "FileStartTime" and "URLStartTime".
void DefineMediaDialog::createTimeCodeRow(QWidget *page, const QString &prefix, int top,
                                          QLabel *&label, QComboBox *&popup, TimeCodeField *&field,
                                          TimeCodeFieldHelp *&help)
{
    label = makeLabel(page, prefix + u"StartLabel"_s, u"&Timecode:"_s,
                      QRect(LabelLeft, top, LabelWidth, 20));
    popup = makeTimeCodePopup(page, prefix + u"TimeCodePopup"_s, QRect(FieldLeft, top, 230, 24));
    field = makeTimeField(page, prefix + u"StartTime"_s, startTimeTooltip(),
                          QRect(FieldLeft + 240, top, 120, 22));
    // Stands in only until setDocument sets a time. The field and its help button start hidden
    // because a new pop-up is on row 0, the media's own timecode.
    field->setText(u"1234"_s);
    field->hide();
    label->setBuddy(field);
    help = new TimeCodeFieldHelp(page);
    help->setObjectName(prefix + u"TimeHelp"_s);
    // The button ends where the other fields do: 112 + 388 - 16 = 484, plus its width of 16, is
    // 500. The time field ends at 352 + 120 = 472, which leaves a gap of 12.
    help->setGeometry(FieldLeft + FieldWidth - 16, top + 3, 16, 16);
    help->hide();
    // The lambda copies the three pointers as they are at this moment, so the field and the help
    // button must have been made before this line.
    connect(popup, &QComboBox::currentIndexChanged, this,
            [this, popup, field, help] { timeCodePopupChanged(popup, field, help); });
    // The pop-up got its rows before the connection was made, so no signal has set the first
    // tooltip; it is set by hand.
    updateEmbeddedHelp(popup);
}

void DefineMediaDialog::createURLPage(QWidget *page)
{
    mTypeHeadings[1]
        = makeHeading(page, 1, u"Internet-based media, including static files and streams."_s);
    mURLURLLabel
        = makeLabel(page, u"URLURLLabel"_s, u"Media URL:"_s, QRect(LabelLeft, 38, LabelWidth, 20));
    mURLField = new QixTextField(page);
    mURLField->setObjectName(u"URLField"_s);
    mURLField->setToolTip(u"URL pointing to the media resource."_s);
    mURLField->setGeometry(FieldLeft, 38, FieldWidth, 60);
    mURLField->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    createTimeCodeRow(page, u"URL"_s, 112, mURLStartLabel, mURLTimeCodePopup, mURLStartTime,
                      mURLTimeHelp);

    mURLDescriptionLabel = makeLabel(page, u"URLDescriptionLabel"_s, u"Description:"_s,
                                     QRect(LabelLeft, 150, LabelWidth, 20));
    mURLDescription = makeDescription(page, u"URLDescription"_s,
                                      u"An optional description of the media resource."_s,
                                      QRect(FieldLeft, 150, FieldWidth, 190));
}

void DefineMediaDialog::createOfflinePage(QWidget *page)
{
    // The heading is named with index 3 but kept in slot 2; TypeHeading does the same translation
    // when asked for it.
    mTypeHeadings[2] = makeHeading(page, 3, u"Media that QixNoterra cannot access directly."_s);
    mOfflineTitleLabel = makeLabel(page, u"OfflineTitleLabel"_s, u"Title:"_s,
                                   QRect(LabelLeft, 38, LabelWidth, 20));
    mOfflineTitle = new QixTextField(page);
    mOfflineTitle->setObjectName(u"OfflineTitle"_s);
    mOfflineTitle->setToolTip(u"Name of the offline media."_s);
    mOfflineTitle->setGeometry(FieldLeft, 37, FieldWidth, 22);

    mOfflineTimeFrameLabel = makeLabel(page, u"OfflineTimeFrameLabel"_s, u"Timecode:"_s,
                                       QRect(LabelLeft, 72, LabelWidth, 20));
    // The radio buttons share the page as parent, which makes them exclusive. clicked is sent for
    // a user's click but not for setChecked, so setOfflineTimerMethod can set a button without
    // coming back through OfflineTimeRadio_Action.
    const auto makeRadio = [this, page](int index, const QString &caption, int top) {
        auto *radio = new QRadioButton(caption, page);
        radio->setObjectName(u"OfflineTimeRadio%1"_s.arg(index));
        radio->setGeometry(FieldLeft, top, 250, 20);
        connect(radio, &QRadioButton::clicked, this,
                [this, index] { OfflineTimeRadio_Action(index); });
        // Index 0 is "none", 1 "stopwatch" and 2 "clock". OfflineTimeRadio_Action,
        // getOfflineTimerMethod and setOfflineTimerMethod rely on this numbering.
        mOfflineTimeRadios[std::size_t(index)] = radio;
    };
    makeRadio(0, u"None"_s, 72);
    makeRadio(1, u"Use stopwatch timer"_s, 96);

    mOfflineStartLabel = makeLabel(page, u"OfflineStartLabel"_s, u"Start &Time:"_s,
                                   QRect(FieldLeft + 10, 122, LabelWidth, 20));
    mOfflineStart = makeTimeField(page, u"OfflineStart"_s, startTimeTooltip(),
                                  QRect(FieldLeft + 108, 121, 100, 22));
    mOfflineStart->setText(u"0:00:00.00"_s);
    mOfflineStartLabel->setBuddy(mOfflineStart);
    mOfflineTimeHelp = new TimeCodeFieldHelp(page);
    mOfflineTimeHelp->setObjectName(u"OfflineTimeHelp"_s);
    mOfflineTimeHelp->setGeometry(FieldLeft + 214, 124, 16, 16);
    mOfflineEndLabel = makeLabel(page, u"OfflineEndLabel"_s, u"End &Time:"_s,
                                 QRect(FieldLeft + 10, 150, LabelWidth, 20));
    mOfflineEnd = makeTimeField(page, u"OfflineEnd"_s, u"The timecode of the end of the segment."_s,
                                QRect(FieldLeft + 108, 149, 100, 22));
    mOfflineEnd->setText(u"0:00:00.00"_s);
    mOfflineEndLabel->setBuddy(mOfflineEnd);
    makeRadio(2, u"Use time of day"_s, 180);
    mOfflineTimeRadios[0]->setChecked(true);
    // A change in either time selects the stopwatch method, as only that one goes with a start and
    // an end. The connections come after the initial texts and the initial choice of "None", so
    // these cannot trigger them.
    connect(mOfflineStart, &TimeCodeField::subTextChange, this,
            [this] { setOfflineTimerMethod(u"stopwatch"_s); });
    connect(mOfflineEnd, &TimeCodeField::subTextChange, this,
            [this] { setOfflineTimerMethod(u"stopwatch"_s); });

    mOfflineDescriptionLabel = makeLabel(page, u"OfflineDescriptionLabel"_s, u"Description:"_s,
                                         QRect(LabelLeft, 212, LabelWidth, 20));
    mOfflineDescription = makeDescription(page, u"OfflineDescription"_s,
                                          u"Optional description of the timing specifics."_s,
                                          QRect(FieldLeft, 212, FieldWidth, 128));

    // Covers the time, text and description controls of all three pages in one go, which is why
    // the file and URL pages are built first.
    for (QWidget *control : std::initializer_list<QWidget *>{
             mFileStartTime, mURLStartTime, mOfflineStart, mOfflineEnd, mURLField, mOfflineTitle,
             mFileDescription, mURLDescription, mOfflineDescription})
        whiteBackground(control);
    for (TimeCodeFieldHelp *help : {mFileTimeHelp, mURLTimeHelp, mOfflineTimeHelp}) {
        // The service is looked up at the moment of the click, and a dialog without an openLink
        // service ignores it.
        connect(help, &TimeCodeFieldHelp::openLinkRequested, this, [this](const QString &name) {
            if (m_services.openLink)
                m_services.openLink(name);
        });
    }
}

void DefineMediaDialog::setFocusOrder()
{
    // One chain through all pages; the hidden pages drop out of it by themselves.
    const QList<QWidget *> chain
        = {mSelectMediaFileButton, mSelectAnyFileButton, mFileStartTime,
           mFileDescription,       mFileTimeCodePopup,   mURLField,
           mURLStartTime,          mURLDescription,      mURLTimeCodePopup,
           mOfflineTimeRadios[2],  mOfflineTitle,        mOfflineTimeRadios[0],
           mOfflineTimeRadios[1],  mOfflineStart,        mOfflineEnd,
           mOfflineDescription,    mSourceTypePopup,     mOKButton,
           mCancelButton};
    // Starts at 1 because each step links a control to the one before it; the 19 controls make 18
    // links.
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain.at(i - 1), chain.at(i));
}

void DefineMediaDialog::Event_Open()
{
    ZYL_Controls::swap(mCancelButton, mOKButton);
    // The pop-ups were laid out level with their labels and go up by 4, so the source pop-up moves
    // from y 20 to 16. The time fields go up by 1, for example the offline start from 121 to 120.
    for (QComboBox *popup : {mFileTimeCodePopup, mSourceTypePopup, mURLTimeCodePopup})
        popup->move(popup->x(), popup->y() - 4);
    for (TimeCodeField *field : {mFileStartTime, mURLStartTime, mOfflineStart, mOfflineEnd})
        field->move(field->x(), field->y() - 1);
}

// --- filling and writing back --------------------------------------------------------------

void DefineMediaDialog::setDocument(TranscriptDocument &document,
                                    const TimeCodeFormatter &formatter)
{
    mDocument = &document;
    const MediaReference reference = document.media();
    // None of the pages shows the aspect ratio, so it is held here for updateDocument to put into
    // the new reference.
    mAspectRatio = reference.aspectRatio;
    setType(reference.type);
    // Just the page of the reference's own kind takes its values; the others are reset to
    // defaults, so switching the source type never shows data of another kind. The embedded
    // timecode setting is the exception and goes to both pop-ups.
    const bool isFile = reference.isKind("file");
    const bool isURL = reference.isKind("url");
    const bool isOffline = reference.isKind("offline");

    mFileStartTime->setFormatter(formatter);
    mSavedFile.reset();
    if (isFile) {
        mMediaFile = reference.getFile();
        // With no file found, the stored description is kept aside, so that pressing OK without
        // choosing a new file does not lose the old location.
        if (!mMediaFile)
            mSavedFile = reference.mediaFileDescription;
        ZYL_Controls::setText(mFileLocation, reference.getFileDisplayPath());
        mFileDescription->setPlainText(reference.description);
        mFileStartTime->setTime(reference.start);
    } else {
        setMediaFile(std::nullopt);
        mFileDescription->clear();
        mFileStartTime->setTime(u"0:00:00"_s);
    }
    setEmbeddedMenu(mFileTimeCodePopup, reference.useEmbeddedTimecode);

    mURLStartTime->setFormatter(formatter);
    mURLField->setText(isURL ? reference.url : QString());
    setEmbeddedMenu(mURLTimeCodePopup, reference.useEmbeddedTimecode);
    mURLDescription->setPlainText(isURL ? reference.description : QString());
    if (isURL)
        mURLStartTime->setTime(reference.start);
    else
        mURLStartTime->setTime(u"0:00:00"_s);

    mOfflineStart->setFormatter(formatter);
    mOfflineEnd->setFormatter(formatter);
    if (isOffline) {
        mOfflineTitle->setText(reference.title);
        mOfflineStart->setTime(reference.start);
        // The page shows an end, the reference stores a duration. A start of 10 s and a duration
        // of 50 s show an end of 60 s, and updateDocument subtracts again to get 50.
        mOfflineEnd->setTime(reference.start + reference.duration);
        mOfflineDescription->setPlainText(reference.description);
        // Set after the times, because a change in the time fields can switch the choice to the
        // stopwatch; this way the document's own method has the last word.
        setOfflineTimerMethod(reference.method);
    } else {
        mOfflineTitle->clear();
        mOfflineStart->setTime(u"0:00:00"_s);
        mOfflineEnd->setTime(u"1:00:00"_s);
        mOfflineDescription->clear();
        setOfflineTimerMethod(u"none"_s);
    }
}

void DefineMediaDialog::updateDocument()
{
    if (!mDocument)
        return;
    const QString base = mDocument->file();
    const DocumentPreferences &preferences = mDocument->services().preferences;
    const QString type = getType();
    // Each of the three branches below fills this, so it can be used without a check afterwards.
    std::optional<MediaReference> made;
    if (type == u"file"_s) {
        MediaReference reference
            = MediaReference::newFileReference(mMediaFile.value_or(QString()), base, preferences);
        // A file chosen in the dialog sets mMediaFile and thereby wins over the saved description.
        if (!mMediaFile && mSavedFile) {
            // The document's file is missing and none was chosen: keep where it was.
            reference.type = u"file"_s;
            reference.mediaFileDescription = mSavedFile;
        }
        reference.useEmbeddedTimecode = useEmbeddedValue(mFileTimeCodePopup);
        // The start is read even while its field is hidden, so the time last set there is stored
        // next to the embedded timecode choice.
        reference.start = mFileStartTime->getSeconds();
        reference.duration = 0;
        reference.description = mFileDescription->toPlainText();
        made = std::move(reference);
    } else if (type == u"url"_s) {
        MediaReference reference
            = MediaReference::newURLReference(mURLField->text(), base, preferences);
        reference.useEmbeddedTimecode = useEmbeddedValue(mURLTimeCodePopup);
        reference.start = mURLStartTime->getSeconds();
        reference.duration = 0;
        reference.description = mURLDescription->toPlainText();
        made = std::move(reference);
    } else {
        MediaReference reference
            = MediaReference::newOfflineReference(getOfflineTimerMethod(), base, preferences);
        reference.title = mOfflineTitle->text();
        reference.start = mOfflineStart->getSeconds();
        // An end before the start gives a duration of 0, never a negative one: start 10 s and end
        // 5 s make max(0, -5) = 0.
        reference.duration = std::max(0.0, mOfflineEnd->getSeconds() - reference.start);
        reference.description = mOfflineDescription->toPlainText();
        made = std::move(reference);
    }
    // The reference was made afresh, so the ratio remembered by setDocument has to be put back,
    // whichever source type was chosen.
    if (mAspectRatio)
        made->aspectRatio = mAspectRatio;
    mDocument->assignNewMedia(std::move(*made));
}

// The one way out of the dialog. The document is updated before done ends the modal loop, so the
// caller of defineMedia finds the new media in place when the call returns.
void DefineMediaDialog::dismiss(bool ok)
{
    mResult = ok;
    if (ok)
        updateDocument();
    hide();
    done(ok ? QDialog::Accepted : QDialog::Rejected);
}

// QDialog calls this for the Escape key. Sending it through dismiss makes it equal to Cancel, with
// mResult cleared and the document untouched. done does not call reject, so the two cannot chase
// each other.
void DefineMediaDialog::reject()
{
    dismiss(false);
}

// --- pages and pop-ups ---------------------------------------------------------------------

QString DefineMediaDialog::getType() const
{
    // The words are the ones updateDocument branches on; a row other than 0 and 1 counts as
    // offline.
    switch (mSourceTypePopup->currentIndex()) {
    case 0:
        return u"file"_s;
    case 1:
        return u"url"_s;
    default:
        return u"offline"_s;
    }
}

void DefineMediaDialog::setType(const QString &type)
{
    // Case is ignored, and a type that is neither "url" nor "offline", including an empty one,
    // opens the file page.
    int index = 0;
    if (type.compare(u"url"_s, Qt::CaseInsensitive) == 0)
        index = 1;
    else if (type.compare(u"offline"_s, Qt::CaseInsensitive) == 0)
        index = 2;
    showPanel(index);
}

void DefineMediaDialog::showPanel(int index)
{
    // Setting the pop-up's row sends currentIndexChanged at once, while this method is still
    // running. The flag makes SourceTypePopup_Change return, so showPanel is not entered a second
    // time.
    fBlockEvents = true;
    mSourceTypePopup->setCurrentIndex(index);
    mTypePanel->setCurrentIndex(index);
    fBlockEvents = false;
}

void DefineMediaDialog::SourceTypePopup_Change()
{
    if (fBlockEvents)
        return;
    const int row = mSourceTypePopup->currentIndex();
    // On a user's choice the pop-up already stands on this row, so showPanel only has the page
    // left to switch. An empty selection, row -1, leaves the page alone.
    if (row >= 0 && row <= 2)
        showPanel(row);
}

QString DefineMediaDialog::embeddedHelp(int row)
{
    if (row > 0)
        return u"Use the time to the right as the start time for the movie. To use an embedded "
               u"QuickTime timecode track, select \"Use Media Timecode\"."_s;
    return u"If the media contains a QuickTime timecode track, it will be used. If not, time "
           u"starts at 0:00. If you want a custom start time, select \"Start at Custom "
           u"Time\"."_s;
}

void DefineMediaDialog::setEmbeddedMenu(QComboBox *popup, bool useEmbedded)
{
    popup->setCurrentIndex(useEmbedded ? 0 : 1);
    // When the pop-up is already on the wanted row no signal is sent, so the tooltip is refreshed
    // here rather than left to timeCodePopupChanged.
    updateEmbeddedHelp(popup);
}

void DefineMediaDialog::updateEmbeddedHelp(QComboBox *popup)
{
    popup->setToolTip(embeddedHelp(popup->currentIndex()));
}

bool DefineMediaDialog::useEmbeddedValue(const QComboBox *popup) const
{
    return popup->currentIndex() == 0;
}

void DefineMediaDialog::timeCodePopupChanged(QComboBox *popup, QWidget *field, QWidget *help)
{
    const bool custom = popup->currentIndex() > 0;
    // Hiding the field does not clear it, so going back to the custom start brings up the time
    // entered before. On a page not in view, the setting takes effect when that page is shown.
    field->setVisible(custom);
    help->setVisible(custom);
    updateEmbeddedHelp(popup);
}

// --- file and timing -----------------------------------------------------------------------

void DefineMediaDialog::SelectMediaFileButton_Action()
{
    // The check box widens the choice, so it is negated: ticked means mediaOnly is false.
    selectMediaFile(!mSelectAnyFileButton->isChecked());
}

void DefineMediaDialog::selectMediaFile(bool mediaOnly)
{
    if (!m_services.dialogs)
        return;
    // The current file, or an empty text without one, is passed as the starting point. A cancelled
    // selection gives no value and leaves the present choice as it is.
    if (const std::optional<QString> file
        = m_services.dialogs->dlgSelectMediaFile(mMediaFile.value_or(QString()), mediaOnly))
        setMediaFile(*file);
}

void DefineMediaDialog::setMediaFile(const std::optional<QString> &file)
{
    // Path and label are changed together. mSavedFile is not touched, so with no file set,
    // updateDocument can still fall back on it.
    mMediaFile = file;
    ZYL_Controls::setText(mFileLocation,
                          file ? QDir::toNativeSeparators(*file) : u"Select a media file."_s);
}

void DefineMediaDialog::OfflineTimeRadio_Action(int index)
{
    // Listed in the order of the radio buttons, so the index of the clicked one picks its word.
    static const QStringList methods = {u"none"_s, u"stopwatch"_s, u"clock"_s};
    if (index >= 0 && index < methods.size())
        setOfflineTimerMethod(methods.at(index));
}

QString DefineMediaDialog::getOfflineTimerMethod() const
{
    if (mOfflineTimeRadios[1]->isChecked())
        return u"stopwatch"_s;
    if (mOfflineTimeRadios[2]->isChecked())
        return u"clock"_s;
    return u"none"_s;
}

void DefineMediaDialog::setOfflineTimerMethod(const QString &method)
{
    // Case is ignored, so "Clock" selects the third button; a word that is none of the three
    // leaves the present choice standing.
    const auto is
        = [&method](const QString &word) { return method.compare(word, Qt::CaseInsensitive) == 0; };
    // Exclusive buttons: switching one on switches the others off, so only an "on" is set.
    if (is(u"none"_s))
        mOfflineTimeRadios[0]->setChecked(true);
    else if (is(u"stopwatch"_s))
        mOfflineTimeRadios[1]->setChecked(true);
    else if (is(u"clock"_s))
        mOfflineTimeRadios[2]->setChecked(true);
}

void DefineMediaDialog::selectField(QWidget *field)
{
    if (!field)
        return;
    // Each kind of control gets the focus, but its content is selected only for line edits and
    // text areas, so that typing replaces it.
    field->setFocus(Qt::ShortcutFocusReason);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->selectAll();
    else if (auto *area = qobject_cast<QixTextArea *>(field))
        area->SelectAll();
}

QRadioButton *DefineMediaDialog::OfflineTimeRadio(int index) const
{
    // An index outside 0 to 2 gives a null pointer; the buttons belong to their page, so callers
    // must not delete them.
    return index >= 0 && index < 3 ? mOfflineTimeRadios[std::size_t(index)] : nullptr;
}

QLabel *DefineMediaDialog::TypeHeading(int index) const
{
    // Valid indexes are 0, 1 and 3, matching the object names given by makeHeading; 2 gives a null
    // pointer.
    switch (index) {
    case 0:
        return mTypeHeadings[0];
    case 1:
        return mTypeHeadings[1];
    case 3:
        return mTypeHeadings[2];
    default:
        return nullptr;
    }
}

} // namespace Qix
