/*
 * Builds the General preferences pane and keeps it in step with one AppPreferences object. The
 * constructor creates the controls, fills the aspect ratio list and completes the colour row;
 * nothing is stored until initialize has supplied the preferences. From then on the switches, the
 * interval box and the ratio list go through write, the size boxes through updateWindowSize and
 * the swatches through ColorChoice_clicked, and these paths end in updatePreferences, which saves.
 * The same control signals fire while initialize fills the pane, so updateOnChange is what keeps
 * loading from being taken for editing.
 */
#include "window/gui/generalprefscontainer.h"

#include "base/gui/mycolors.h"
#include "base/zyl_broadcaster.h"
#include "base/zyl_message.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/textcolorswatch.h"
#include "storage/apppreferences.h"
#include "timecode/videoaspectratio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Used both to subscribe in Event_Open and to test the type in handleMessage, so the two cannot
// drift apart.
const QString s_darkModeChanged = u"darkmode.changed"_s;

// A whole number as typed, surrounding blanks aside; none for anything else, a number too
// large for 64 bits included.
std::optional<qint64> wholeNumber(const QString &text)
{
    // toLongLong reports failure through ok, so a typed 0 and no number stay apart: " 15 " gives
    // 15, while "12.5" and an empty box give none. A negative number passes, and the callers apply
    // their own lower limit.
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

} // namespace

GeneralPrefsContainer::GeneralPrefsContainer(GeneralPrefsServices services, QWidget *parent)
    : QWidget(parent)
    , m_services(std::move(services))
{
    setObjectName(u"GeneralPrefsContainer"_s);
    resize(PaneWidth, PaneHeight);
    setFocusPolicy(Qt::NoFocus);
    createControls();
    AspectRatioPopup_Open();
    Event_Open();
}

GeneralPrefsContainer::~GeneralPrefsContainer() = default;

void GeneralPrefsContainer::createControls()
{
    using namespace DialogControls;
    const Qt::Alignment right = Qt::AlignRight;

    // Backups.
    mStaticText1 = label(this, u"StaticText1"_s, u"Backups:"_s, QRect(0, 16, 120, 20), right);
    mAutoSaveCheck
        = check(this, u"AutoSaveCheck"_s, u"Save backups every:"_s, QRect(132, 16, 170, 20));
    mAutoSaveInterval = place(new QComboBox(this), u"AutoSaveInterval"_s, QRect(306, 15, 64, 22));
    // Intervals other than the five listed can be typed. NoInsert keeps typed values out of the
    // list, and without a completer a typed 1 is not extended to 10 or 15, which would then be
    // stored.
    mAutoSaveInterval->setEditable(true);
    mAutoSaveInterval->setInsertPolicy(QComboBox::NoInsert);
    mAutoSaveInterval->setCompleter(nullptr);
    mAutoSaveInterval->addItems({u"5"_s, u"10"_s, u"15"_s, u"30"_s, u"60"_s});
    mStaticText2 = label(this, u"StaticText2"_s, u"min"_s, QRect(378, 16, 40, 20));
    mSeparator1 = separator(this, u"Separator1"_s, QRect(0, 52, PaneWidth, 3));

    // Display.
    mStaticText3 = label(this, u"StaticText3"_s, u"Display:"_s, QRect(0, 72, 120, 20), right);
    mStaticText4 = label(this, u"StaticText4"_s, u"New Window Size:"_s, QRect(132, 72, 120, 20));
    mDefaultWidthField
        = place(new QixTextField(this), u"DefaultWidthField"_s, QRect(256, 71, 60, 22));
    mDefaultWidthField->setText(u"0"_s);
    mStaticText5 = label(this, u"StaticText5"_s, u"wide"_s, QRect(322, 72, 36, 20));
    mDefaultHeightField
        = place(new QixTextField(this), u"DefaultHeightField"_s, QRect(362, 71, 60, 22));
    mDefaultHeightField->setText(u"0"_s);
    mStaticText6 = label(this, u"StaticText6"_s, u"high"_s, QRect(428, 72, 40, 20));
    mColorTimeCheck = check(
        this, u"ColorTimeCheck"_s, u"Color Timecodes"_s, QRect(132, 118, 240, 20),
        u"Should transcripts display timecodes in a different color by default. (Change this on "
        u"a per-transcript basis using the Transcript menu.)"_s);
    // The designed member of the swatch row; Event_Open adds the others.
    auto *first = place(new TextColorSwatch(this), u"ColorChoice"_s, QRect(188, 152, 20, 20));
    m_colorChoice.append(first);
    mSeparator2 = separator(this, u"Separator2"_s, QRect(0, 190, PaneWidth, 3));

    // Aspect ratio.
    mStaticText7 = label(this, u"StaticText7"_s, u"Aspect Ratio:"_s, QRect(0, 210, 120, 20), right);
    mAspectRatioPopup = place(new QComboBox(this), u"AspectRatioPopup"_s, QRect(132, 208, 180, 24),
                              u"This aspect ratio will be used for all new document windows. "
                              u"(Use the View menu to change the aspect ratio for existing "
                              u"windows.)"_s);
    mSeparator3 = separator(this, u"Separator3"_s, QRect(0, 248, PaneWidth, 3));

    // Other.
    mStaticText9 = label(this, u"StaticText9"_s, u"Other:"_s, QRect(0, 268, 120, 20), right);
    const auto otherCheck
        = [this](const QString &name, const QString &caption, int row, const QString &toolTip) {
              return check(this, name, caption, QRect(132, 268 + 26 * row, 330, 20), toolTip);
          };
    mAutomaticUpdatesCheck
        = otherCheck(u"AutomaticUpdatesCheck"_s, u"Automatically Check For Updates"_s, 0,
                     u"If checked, QixNoterra will check for new versions weekly."_s);
    mRestoreDocumentsCheck = otherCheck(
        u"RestoreDocumentsCheck"_s, u"Restore Document Windows From Last Quit"_s, 1,
        u"If checked, QixNoterra will restore all windows, including transcript windows, that "
        u"were open when you last quit the app."_s);
    mAutoSpellCheck = otherCheck(u"AutoSpellCheck"_s, u"Check Spelling While Typing"_s, 2,
                                 u"Applies to newly opened windows. Use the Transcript menu to "
                                 u"toggle spell checking once a window is open."_s);
    mPromptToTranscribeCheck = otherCheck(
        u"PromptToTranscribeCheck"_s, u"Prompt to Transcribe New Media"_s, 3,
        u"When you add a media file to an QixNoterra document, QixNoterra will ask you if you "
        u"want to transcribe the file."_s);
    mWarnImpreciseCheck = otherCheck(
        u"WarnImpreciseCheck"_s, u"Warn about Imprecise Media"_s, 4,
        u"Display a warning if loading media that QixNoterra cannot precisely control."_s);
    mShareTelemetryCheckbox = otherCheck(
        u"ShareTelemetryCheckbox"_s, u"Share Anonymous Usage Data"_s, 5,
        u"Help make QixNoterra better by sharing completely anonymous usage data. Click \"What "
        u"We Collect\" for details."_s);
    // Narrowed from the shared width of 330 so that the box ends at x 362, short of the button at
    // 372; at full width it would reach 462 and overlap it. Both sit at y 398, which is 268 + 26 *
    // 5.
    mShareTelemetryCheckbox->resize(230, 20);
    mWhatWeCollectButton
        = button(this, u"WhatWeCollectButton"_s, u"What We Collect"_s, QRect(372, 398, 130, 20));
    mWhatWeCollectButton->setVerticalAlign(1);
    mWhatWeCollectButton->setToolTip(u"See what kinds of usage data we collect"_s);

    mHiddenWarningLabel = label(
        this, u"HiddenWarningLabel"_s,
        u"You have defined one or more \"hidden\" preferences. To change these, you will need to "
        u"manually edit the \"settings.json\" preferences file."_s,
        QRect(20, 446, 540, 40));
    mHiddenWarningLabel->setWordWrap(true);
    mHiddenWarningLabel->setVisible(false);

    // toggled also fires for setChecked in code, which is why the handlers go through write: it
    // drops what initialize causes.
    connect(mAutoSaveCheck, &QCheckBox::toggled, this,
            [this](bool on) { write([on](AppPreferences &p) { p.setAutosaveEnabled(on); }); });
    // Fires for a picked row and for each edit of the text. Replacing 10 by 45 key by key stores 4
    // and then 45, and a box emptied on the way stores 10.
    connect(mAutoSaveInterval, &QComboBox::currentTextChanged, this, [this] {
        const qint64 minutes = getAutoSaveInterval();
        write([minutes](AppPreferences &p) { p.setAutosaveInterval(minutes); });
    });
    for (QixTextField *field : {mDefaultWidthField, mDefaultHeightField}) {
        connect(field, &QLineEdit::textChanged, this, [this] {
            // updateWindowSize does not look at updateOnChange itself, so the test sits here.
            // Without it, loading 800 by 600 into boxes that read 0 would store 800 by 200 as soon
            // as the width is set.
            if (updateOnChange)
                updateWindowSize();
        });
    }
    connect(mColorTimeCheck, &QCheckBox::toggled, this,
            [this](bool on) { write([on](AppPreferences &p) { p.setTimecodeColoring(on); }); });
    connect(mAspectRatioPopup, &QComboBox::currentIndexChanged, this, [this] {
        const VideoAspectRatio &ratio = getAspectRatio();
        write([&ratio](AppPreferences &p) { p.setMediaAspectRatio(ratio); });
    });
    // These on/off preferences differ only in box and setter, so another one needs a row here and
    // a line in initialize besides its check box.
    const std::pair<QCheckBox *, void (AppPreferences::*)(bool)> switches[] = {
        {mAutomaticUpdatesCheck, &AppPreferences::setAutoUpdateEnabled},
        {mRestoreDocumentsCheck, &AppPreferences::setRestoreDocumentWindows},
        {mAutoSpellCheck, &AppPreferences::setAutoSpellCheck},
        {mPromptToTranscribeCheck, &AppPreferences::setPromptToTranscribe},
        {mWarnImpreciseCheck, &AppPreferences::setWarnImpreciseMedia},
        {mShareTelemetryCheckbox, &AppPreferences::setShareTelemetryData},
    };
    for (const auto &[box, setter] : switches) {
        // The table is local and gone by the time a box is toggled, so the setter is copied into
        // the handler.
        connect(box, &QCheckBox::toggled, this, [this, setter = setter](bool on) {
            write([setter, on](AppPreferences &p) { (p.*setter)(on); });
        });
    }
    connect(mWhatWeCollectButton, &QPushButton::clicked, this, [this] {
        if (m_services.openTelemetryPage)
            m_services.openTelemetryPage();
    });
}

void GeneralPrefsContainer::AspectRatioPopup_Open()
{
    // The change handler is already connected, and the first addItem moves the current row from -1
    // to 0; the blocker keeps that from reaching it.
    const QSignalBlocker blocker(mAspectRatioPopup);
    mAspectRatioPopup->clear();
    const QList<const VideoAspectRatio *> &all = VideoAspectRatio::all();
    // The row's data is its index in VideoAspectRatio::all(). getAspectRatio and setAspectRatio
    // find the ratio through that number, not through the shown name.
    for (qsizetype i = 0; i < all.size(); ++i)
        mAspectRatioPopup->addItem(all.at(i)->shortName(), int(i));
}

void GeneralPrefsContainer::Event_Open()
{
    const QStringList names = MyColors::textColorNames();
    TextColorSwatch *first = m_colorChoice.first();
    QWidget *before = mColorTimeCheck;
    // Member 0 is the swatch from createControls; the others take over its object name and size
    // and sit 26 pixels apart, so member 3 is at x 188 + 78 = 266.
    for (qsizetype i = 0; i < names.size(); ++i) {
        TextColorSwatch *member = first;
        if (i > 0) {
            member = new TextColorSwatch(this);
            member->setObjectName(first->objectName());
            member->setGeometry(first->geometry().translated(int(26 * i), 0));
            m_colorChoice.append(member);
        }
        member->setColorName(names.at(i));
        connect(member, &TextColorSwatch::clicked, this,
                &GeneralPrefsContainer::ColorChoice_clicked);
        // The row is visited left to right, right after the colouring switch.
        setTabOrder(before, member);
        before = member;
    }
    // By default Qt tabs through widgets in the order they were made, which would put the added
    // swatches last; this link leads from the end of the row back to the popup.
    setTabOrder(before, mAspectRatioPopup);
    updateDarkMode();
    // Only the application's own announcement: anyone else's is not a change of appearance.
    if (m_services.broadcaster && m_services.application)
        m_services.broadcaster->addTypeListener(this, m_services.application, s_darkModeChanged);
}

TextColorSwatch *GeneralPrefsContainer::ColorChoice(int index) const
{
    return index >= 0 && index < m_colorChoice.size() ? m_colorChoice.at(index) : nullptr;
}

void GeneralPrefsContainer::initialize(AppPreferences &prefs)
{
    preferences = &prefs;
    // Switched off again for a repeated call: the pane is live by then, and filling it would
    // otherwise write the values back one by one. The preferences are set before this because
    // updateTimecodeColor reads the colour name through them.
    updateOnChange = false;
    mAutoSaveCheck->setChecked(prefs.autosaveEnabled());
    mAutoSaveInterval->setEditText(QString::number(prefs.autosaveInterval()));
    mColorTimeCheck->setChecked(prefs.timecodeColoring());
    updateTimecodeColor();
    const QSizeF size = prefs.newWindowDimensions();
    mDefaultWidthField->setText(QString::number(qint64(size.width())));
    mDefaultHeightField->setText(QString::number(qint64(size.height())));
    // A stored ratio that no row matches shows as row 0, but the preference keeps its value since
    // writing is still off.
    setAspectRatio(prefs.mediaAspectRatio());
    mAutomaticUpdatesCheck->setChecked(prefs.autoUpdateEnabled());
    mRestoreDocumentsCheck->setChecked(prefs.restoreDocumentWindows());
    mHiddenWarningLabel->setVisible(prefs.hasHiddenPreferences());
    mAutoSpellCheck->setChecked(prefs.autoSpellCheck());
    mPromptToTranscribeCheck->setChecked(prefs.promptToTranscribe());
    mWarnImpreciseCheck->setChecked(prefs.warnImpreciseMedia());
    mShareTelemetryCheckbox->setChecked(prefs.shareTelemetryData());
    updateOnChange = true;
}

qint64 GeneralPrefsContainer::getAutoSaveInterval() const
{
    const std::optional<qint64> minutes = wholeNumber(mAutoSaveInterval->currentText());
    return minutes && *minutes > 0 ? *minutes : 10;
}

const VideoAspectRatio &GeneralPrefsContainer::getAspectRatio() const
{
    const QList<const VideoAspectRatio *> &all = VideoAspectRatio::all();
    // With no current row currentData is invalid and toInt gives 0, so the result is the first
    // ratio. The list must hold at least one entry, since index 0 is the last resort.
    const int row = mAspectRatioPopup->currentData().toInt();
    return *all.at(row >= 0 && row < all.size() ? row : 0);
}

void GeneralPrefsContainer::setAspectRatio(const VideoAspectRatio &ratio)
{
    const QList<const VideoAspectRatio *> &all = VideoAspectRatio::all();
    // Compared by value through equals, so the ratio passed in need not be one of the objects in
    // all(). On a live pane a change of row made here is stored just like a user's choice.
    for (int row = 0; row < mAspectRatioPopup->count(); ++row) {
        const int entry = mAspectRatioPopup->itemData(row).toInt();
        if (entry >= 0 && entry < all.size() && all.at(entry)->equals(ratio.ratio)) {
            mAspectRatioPopup->setCurrentIndex(row);
            return;
        }
    }
    mAspectRatioPopup->setCurrentIndex(0);
}

void GeneralPrefsContainer::updateWindowSize()
{
    if (!preferences)
        return;
    // The limits apply to what is stored, at each keystroke: typing 1200 into an empty box stores
    // 400 three times and then 1200. Text that is no whole number counts as 0 and so gives the
    // minimum. There is no upper limit.
    const qint64 width = std::max<qint64>(wholeNumber(mDefaultWidthField->text()).value_or(0), 400);
    const qint64 height
        = std::max<qint64>(wholeNumber(mDefaultHeightField->text()).value_or(0), 200);
    preferences->setNewWindowDimensions(QSizeF(double(width), double(height)));
    updatePreferences();
}

void GeneralPrefsContainer::updateTimecodeColor()
{
    const QString name = preferences ? preferences->timecodeColorName() : QString();
    // Case is ignored, so a stored "Red" marks the swatch named "red". A name that matches no
    // swatch leaves the whole row unmarked.
    for (TextColorSwatch *member : std::as_const(m_colorChoice))
        member->setSelected(member->colorName().compare(name, Qt::CaseInsensitive) == 0);
}

void GeneralPrefsContainer::updateDarkMode()
{
    const std::optional<ColorGroup> red = MyColors::textColor(u"red"_s);
    QPalette palette = mHiddenWarningLabel->palette();
    // Qt::red serves when the colour table has no "red". The palette is copied, changed and set
    // back so that its other roles stay as they were.
    palette.setColor(QPalette::WindowText, red ? red->resolved() : QColor(Qt::red));
    mHiddenWarningLabel->setPalette(palette);
    for (TextColorSwatch *member : std::as_const(m_colorChoice))
        member->update();
}

void GeneralPrefsContainer::handleMessage(const ZYL_Message &message)
{
    if (message.getType() == s_darkModeChanged)
        updateDarkMode();
}

void GeneralPrefsContainer::ColorChoice_clicked(TextColorSwatch *swatch)
{
    // Stored whatever the colouring switch says.
    if (!preferences || !swatch)
        return;
    // Goes past write, as a click comes from the user and not from loading. The name has to be
    // stored before updateTimecodeColor, which takes the mark from the preferences and not from
    // the clicked swatch.
    preferences->setTimecodeColorName(swatch->colorName());
    updateTimecodeColor();
    updatePreferences();
}

void GeneralPrefsContainer::write(const std::function<void(AppPreferences &)> &store)
{
    // Closed before initialize, during it, and once the preferences object is destroyed, when the
    // QPointer turns null. store runs here and is not kept, so it may refer to the caller's
    // locals, as the aspect ratio handler does.
    if (!updateOnChange || !preferences)
        return;
    store(*preferences);
    updatePreferences();
}

void GeneralPrefsContainer::updatePreferences()
{
    if (preferences)
        preferences->save();
}

} // namespace Qix
