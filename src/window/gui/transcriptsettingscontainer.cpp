/*
 * Moves transcript settings between a pane of controls and either the application preferences or
 * one document. Setters load the controls, whose change signals run the same handlers as a user's
 * edit; getters read the controls back, preferring a loaded value that no row could show. Each
 * handler passes its change to write, which stores and saves it only when preferences are attached
 * and updateOnChange is set. In document mode preferences is null, so edits stay in the controls
 * until saveNewTranscriptSettings copies them out. Two flags keep loading apart from editing:
 * m_filling protects loaded values from being dropped, updateOnChange holds back storing.
 */
#include "window/gui/transcriptsettingscontainer.h"

#include "controls/gui/cfontpopup.h"
#include "controls/gui/dialogcontrols.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/fontsizecombobox.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"
#include "storage/apppreferences.h"
#include "timecode/gui/timecodefield.h"
#include "timecode/gui/timecoderatepopup.h"
#include "timecode/gui/timeformatpopup.h"
#include "transcript/appdocumentpreferences.h"
#include "transcript/documentpreferences.h"
#include "transcript/transcriptdocument.h"
#include "window/gui/transcriptsettingshost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QSignalBlocker>

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

// Margins and sizes are read and shown in the user's locale, without digit grouping, so that
// a shown number reads back as itself.
QLocale numberLocale()
{
    QLocale locale;
    // 1234.5 is shown as 1234.5 in an English locale, not as 1,234.5.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale;
}

// Text that is not taken shows on the time-code fields' light red.
void tint(QWidget *control, bool valid)
{
    // A default palette sets no colour of its own, so a valid control goes back to its inherited
    // look and no earlier colour has to be remembered. It also replaces any other palette set on
    // the control.
    QPalette palette;
    if (!valid)
        palette.setColor(QPalette::Base, TimeCodeField::invalidColor());
    control->setPalette(palette);
}

} // namespace

TranscriptSettingsContainer::TranscriptSettingsContainer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"TranscriptSettingsContainer"_s);
    resize(PaneWidth, PaneHeight);
    setFocusPolicy(Qt::NoFocus);
    // Event_Open moves controls that createControls makes, so the order is fixed.
    createControls();
    Event_Open();
}

TranscriptSettingsContainer::~TranscriptSettingsContainer() = default;

void TranscriptSettingsContainer::createControls()
{
    const Qt::Alignment right = Qt::AlignRight;
    const Qt::Alignment left = Qt::AlignLeft;
    // Created in the order Tab visits them.
    mStaticText2
        = DialogControls::label(this, u"StaticText2"_s, u"Font:"_s, QRect(0, 15, 120, 20), right);
    mStaticText3 = DialogControls::label(this, u"StaticText3"_s, u"Frame Rate:"_s,
                                         QRect(0, 215, 120, 20), right);
    mMyFontPopup = DialogControls::place(
        new cFontPopup(this), u"MyFontPopup"_s, QRect(132, 17, 266, 20),
        u"The transcript font. This value is used for display and printing."_s);
    mFPSPopup = DialogControls::place(
        new TimeCodeRatePopup(this), u"FPSPopup"_s, QRect(132, 217, 266, 20),
        u"All timecodes within the transcript are assumed to use this frame rate."_s);
    mInsertedTCFormat = DialogControls::place(
        new TimeFormatPopup(this), u"InsertedTCFormat"_s, QRect(132, 303, 266, 20),
        u"Timecodes inserted into the transcript will be formatted like this."_s);
    {
        // Row 0 gives getTimeCodeFormat a row to read before any format is loaded.
        const QSignalBlocker blocker(mInsertedTCFormat);
        mInsertedTCFormat->setCurrentIndex(0);
    }
    mIncludeSourceCheck = DialogControls::check(
        this, u"IncludeSourceCheck"_s, u"Include Source Name"_s, QRect(184, 335, 195, 20),
        u"Media with existing timecode data may have source or reel names associated with the "
        u"timecode. Check this to include those names in inserted timecodes."_s);
    mOmitFramesCheck = DialogControls::check(
        this, u"OmitFramesCheck"_s, u"Omit Frames"_s, QRect(184, 360, 195, 20),
        u"Omits the frames, resulting in HH:MM:SS style timecodes."_s);
    mRecognizeUnbracketedCheck = DialogControls::check(
        this, u"RecognizeUnbracketedCheck"_s, u"Recognize Unbracketed Timecodes"_s,
        QRect(132, 389, 288, 20),
        u"Timecodes like 1:15 look a lot like a time of day. Normally QixNoterra requires "
        u"brackets, such as [1:15], to explicitly mark timecodes. Checking this preference means "
        u"that QixNoterra will recognize timecodes without brackets as well."_s);
    mConvertExistingCheck = DialogControls::check(
        this, u"ConvertExistingCheck"_s, u"Convert Existing Timecodes"_s, QRect(184, 248, 236, 20),
        u"When you change the frame rate, you usually want to convert existing timecodes to use "
        u"the new rate. This setting does that."_s);
    // Stays hidden until FPSPopup_Change meets a rate that differs from that of the existing time
    // codes.
    mConvertExistingCheck->setVisible(false);
    mMySizeBox = DialogControls::place(
        new FontSizeComboBox(this), u"MySizeBox"_s, QRect(132, 43, 80, 22),
        u"The transcript font size. This value is used for display and printing."_s);
    mStaticText5 = DialogControls::label(this, u"StaticText5"_s, u"Print Margins:"_s,
                                         QRect(0, 93, 120, 20), right);
    // Sets up one margin's field and its record together. The text and the number behind it must
    // always be set as a pair, because marginValue returns shownValue without parsing as long as
    // the field still shows shownText. A starting text that does not read as a number counts as 0.
    const auto marginField
        = [this](MarginField &margin, const QString &name, const QRect &rect, const QString &text) {
              margin.field = DialogControls::place(new QixTextField(this), name, rect);
              margin.field->setText(text);
              margin.shownText = text;
              margin.shownValue = margin.lastValid = readMargin(text).value_or(0);
              tint(margin.field, true);
              return margin.field;
          };
    mMarginTop = marginField(m_top, u"MarginTop"_s, QRect(184, 127, 60, 22), u"1.0"_s);
    mMarginLeft = marginField(m_left, u"MarginLeft"_s, QRect(184, 159, 60, 22), u"0"_s);
    mStaticText6 = DialogControls::label(this, u"StaticText6"_s, u"Bottom:"_s,
                                         QRect(266, 128, 60, 20), left);
    mMarginBottom = marginField(m_bottom, u"MarginBottom"_s, QRect(338, 127, 60, 22), u"0"_s);
    mMarginRight = marginField(m_right, u"MarginRight"_s, QRect(338, 159, 60, 22), u"0"_s);
    mStaticText7
        = DialogControls::label(this, u"StaticText7"_s, u"&Top:"_s, QRect(132, 128, 40, 20), left);
    mStaticText8
        = DialogControls::label(this, u"StaticText8"_s, u"&Left:"_s, QRect(132, 160, 40, 20), left);
    // The two access keys reach their fields.
    mStaticText7->setBuddy(mMarginTop);
    mStaticText8->setBuddy(mMarginLeft);
    mStaticText9
        = DialogControls::label(this, u"StaticText9"_s, u"Right:"_s, QRect(266, 160, 60, 20), left);
    mStaticText10 = DialogControls::label(this, u"StaticText10"_s, u"Timecodes:"_s,
                                          QRect(0, 301, 120, 20), right);
    mStaticText11
        = DialogControls::label(this, u"StaticText11"_s, u"Size:"_s, QRect(0, 46, 120, 20), right);
    mStaticText12 = DialogControls::label(this, u"StaticText12"_s, u"Units:"_s,
                                          QRect(132, 93, 112, 20), right);
    mPrintUnitPopup
        = DialogControls::place(new QComboBox(this), u"PrintUnitPopup"_s, QRect(266, 95, 134, 20));
    PrintUnitPopup_Open();
    mSeparator1 = DialogControls::separator(this, u"Separator1"_s, QRect(0, 78, 480, 3));
    mSeparator2 = DialogControls::separator(this, u"Separator2"_s, QRect(0, 192, 480, 3));
    mSeparator3 = DialogControls::separator(this, u"Separator3"_s, QRect(0, 280, 480, 3));

    // Connected last, so that the starting texts and rows set above run no handler.
    connect(mMyFontPopup, &cFontPopup::FontSelected, this,
            &TranscriptSettingsContainer::MyFontPopup_FontSelected);
    connect(mFPSPopup, &QComboBox::currentIndexChanged, this,
            &TranscriptSettingsContainer::FPSPopup_Change);
    connect(mInsertedTCFormat, &QComboBox::currentIndexChanged, this,
            &TranscriptSettingsContainer::InsertedTCFormat_Change);
    // A pick of the row already shown replaces a loaded value that no row holds.
    connect(mFPSPopup, &QComboBox::activated, this, [this] {
        // Picking a different row raises currentIndexChanged before activated. FPSPopup_Change has
        // then already dropped the loaded rate, this test fails, and the change is not handled
        // twice. Only a pick of the unchanged row gets through.
        if (m_loadedRate)
            FPSPopup_Change();
    });
    connect(mInsertedTCFormat, &QComboBox::activated, this, [this] {
        if (m_loadedFormat)
            InsertedTCFormat_Change();
    });
    connect(mIncludeSourceCheck, &QCheckBox::toggled, this,
            &TranscriptSettingsContainer::IncludeSourceCheck_Action);
    connect(mOmitFramesCheck, &QCheckBox::toggled, this,
            &TranscriptSettingsContainer::OmitFramesCheck_Action);
    connect(mRecognizeUnbracketedCheck, &QCheckBox::toggled, this,
            &TranscriptSettingsContainer::RecognizeUnbracketedCheck_Action);
    connect(mMySizeBox, &QComboBox::currentTextChanged, this,
            &TranscriptSettingsContainer::MySizeBox_TextChanged);
    // The lambda copies the pointer, since the loop variable is gone when the signal arrives. The
    // pointer itself leads to a member of the pane and stays valid as long as the pane does.
    for (MarginField *margin : {&m_top, &m_left, &m_bottom, &m_right}) {
        connect(margin->field, &QLineEdit::textChanged, this,
                [this, margin] { Margin_TextChange(*margin); });
    }
    connect(mPrintUnitPopup, &QComboBox::currentIndexChanged, this,
            &TranscriptSettingsContainer::PrintUnitPopup_Change);
}

// Nudges the controls from the positions given in createControls: the font pop-up placed at y 17
// goes to 13, the size box at 43 goes to 45. The moves are relative, so a second call would shift
// everything again; the constructor makes the only one.
void TranscriptSettingsContainer::Event_Open()
{
    for (QWidget *popup :
         {static_cast<QWidget *>(mMyFontPopup), static_cast<QWidget *>(mFPSPopup),
          static_cast<QWidget *>(mInsertedTCFormat), static_cast<QWidget *>(mPrintUnitPopup)})
        popup->move(popup->pos() - QPoint(0, 4));
    mMySizeBox->move(mMySizeBox->pos() + QPoint(0, 2));
}

void TranscriptSettingsContainer::PrintUnitPopup_Open()
{
    const QSignalBlocker blocker(mPrintUnitPopup);
    mPrintUnitPopup->clear();
    mPrintUnitPopup->addItem(u"Inches"_s, qint64(1));
    mPrintUnitPopup->addItem(u"Centimeters"_s, qint64(2));
    mPrintUnitPopup->addItem(u"Millimeters"_s, qint64(3));
    // Adding the first item to an empty combo box selects it, so the selection is taken back. The
    // blocker keeps both changes from reaching any handler.
    mPrintUnitPopup->setCurrentIndex(-1);
}

// --- initialising ----------------------------------------------------------------------------

void TranscriptSettingsContainer::initializeForPreferences(AppPreferences &prefs)
{
    preferences = &prefs;
    docWindow = nullptr;
    // Storing is off while the controls fill. Otherwise each setter would save on its own, and the
    // margins would be stored half loaded, such as a new top with the three old values.
    updateOnChange = false;
    applyPreferences(AppDocumentPreferences(prefs));
    updateOnChange = true;
}

void TranscriptSettingsContainer::initializeForTranscript(TranscriptSettingsHost &host)
{
    // Exactly one of preferences and docWindow is set after either initialising call;
    // resetToDefaults and write choose by these pointers. updateOnChange stays false from here on.
    preferences = nullptr;
    docWindow = &host;
    updateOnChange = false;
    applyTranscriptSettings();
}

void TranscriptSettingsContainer::resetToDefaults()
{
    if (docWindow) {
        // Needs no guard, as write does nothing without preferences. Loading can still offer a
        // conversion: a default rate other than that of the existing time codes shows the check
        // box just as a pick would.
        applyPreferences(docWindow->document().services().preferences);
    } else if (preferences) {
        // The controls are being filled from the very object that write would store into. The
        // earlier state is put back instead of a plain true, so a pane that was not storing does
        // not start to.
        const bool writing = std::exchange(updateOnChange, false);
        applyPreferences(AppDocumentPreferences(*preferences));
        updateOnChange = writing;
    } else {
        // Reached before either initialising call, or after the preferences object was deleted,
        // which turns the QPointer null.
        applyPreferences(DefaultDocumentPreferences());
    }
}

void TranscriptSettingsContainer::applyPreferences(const DocumentPreferences &defaults)
{
    setFont(defaults.transcriptFont());
    setFontSize(defaults.transcriptFontSize());
    setPrintUnits(defaults.printUnits());
    setPrintMargins(defaults.printMargins());
    setFPS(defaults.timecodeFPS());
    setTimeCodeFormat(defaults.timecodeFormat());
    setIncludeSourceName(defaults.timecodeIncludeSource());
    setOmitFrames(defaults.timecodeOmitFrames());
    setRecognizeUnbracketed(defaults.timecodeAllowUnbracketed());
}

void TranscriptSettingsContainer::applyTranscriptSettings()
{
    TranscriptDocument &document = docWindow->document();
    // Taken from the window, not from the document's settings. saveNewTranscriptSettings asks the
    // same source for the old rate, so loading and converting start from the same number.
    const qint64 rate = docWindow->frameRate();
    setFont(document.transcriptFont());
    setFontSize(document.transcriptFontSize());
    setPrintUnits(document.printUnits());
    setPrintMargins(document.printMargins());
    setFPS(rate);
    // After the rate, so that loading it never offers a conversion.
    if (docWindow->timeCodeCount() > 0)
        hasExistingTimeCodesAt(rate);
    setTimeCodeFormat(document.timecodeFormat());
    setIncludeSourceName(document.timecodeIncludeSource());
    setOmitFrames(document.timecodeOmitFrames());
    setRecognizeUnbracketed(document.timecodeAllowUnbracketed());
}

void TranscriptSettingsContainer::hasExistingTimeCodesAt(qint64 rate)
{
    // Both needConversion and the offer in FPSPopup_Change test this value first, so 0 switches
    // conversion off whatever the check box says.
    mExistingTimeCodeFPS = rate;
}

// Compares with the rate of the existing codes, not with the last pick. With codes at 25 and the
// box checked, choosing 30 gives true; going back to 25 gives false, although the box stays
// checked and visible.
bool TranscriptSettingsContainer::needConversion() const
{
    return mExistingTimeCodeFPS != 0 && getFPS() != mExistingTimeCodeFPS
           && mConvertExistingCheck->isChecked();
}

// Writes all nine settings, changed or not. Untouched controls give back what was loaded,
// including a font, rate or format without a row and a margin's digits beyond the three shown.
void TranscriptSettingsContainer::saveNewTranscriptSettings()
{
    if (!docWindow)
        return;
    TranscriptDocument &document = docWindow->document();
    document.setTranscriptFont(getFont());
    document.setTranscriptFontSize(getFontSize());
    document.setPrintUnits(getPrintUnits());
    document.setPrintMargins(getPrintMargins());
    // Read before the new rate is stored, so that the conversion gets the rate from before this
    // save.
    const qint64 oldRate = docWindow->frameRate();
    document.setTimecodeFPS(getFPS());
    // At the new rate, in the format the codes were typed in: the format is written after.
    if (needConversion())
        docWindow->convertExistingTimeCodes(oldRate, getFPS());
    document.setTimecodeFormat(getTimeCodeFormat());
    document.setTimecodeIncludeSource(getIncludeSourceName());
    document.setTimecodeOmitFrames(getOmitFrames());
    document.setTimecodeAllowUnbracketed(getRecognizeUnbracketed());
}

// The one way from a handler to the preferences. The callback runs at once or not at all, and
// every accepted change is followed by a save, so typing a three-digit size can save more than
// once.
void TranscriptSettingsContainer::write(const std::function<void(AppPreferences &)> &store)
{
    // Preferences mode only, and not while the pane is being filled from them.
    if (!updateOnChange || !preferences)
        return;
    store(*preferences);
    updatePreferences();
}

void TranscriptSettingsContainer::updatePreferences()
{
    if (preferences)
        preferences->save();
}

// --- getters and setters ---------------------------------------------------------------------

QString TranscriptSettingsContainer::getFont() const
{
    // Comes first because the pop-up has no row selected while a missing font is held.
    if (m_loadedFont)
        return *m_loadedFont;
    // Rows of the pop-up and entries of fonts() share their index. Without a valid row the name is
    // empty.
    const int row = mMyFontPopup->currentIndex();
    return row >= 0 && row < mMyFontPopup->fonts().size() ? mMyFontPopup->fonts().at(row)
                                                          : QString();
}

void TranscriptSettingsContainer::setFont(const QString &name)
{
    // Handlers that run inside this method see m_filling set and keep the loaded values. The
    // rollback restores the earlier state on every return, including the early one below.
    const QScopedValueRollback filling(m_filling, true);
    // Dropped first; a name left from an earlier load would win in getFont over the row chosen
    // next.
    m_loadedFont.reset();
    if (mMyFontPopup->fontAvailable(name)) {
        mMyFontPopup->setPlaceholderText(QString());
        mMyFontPopup->setToFont(name);
        return;
    }
    // Not installed here: shown as the name, no row chosen, and kept as it is.
    m_loadedFont = name;
    {
        // Clearing the row is not a choice, so no handler may hear of it. A combo box shows its
        // placeholder only while no row is selected, which is how the name becomes visible.
        const QSignalBlocker blocker(mMyFontPopup);
        mMyFontPopup->setCurrentIndex(-1);
    }
    mMyFontPopup->setPlaceholderText(name);
}

qint64 TranscriptSettingsContainer::getFontSize() const
{
    return m_lastValidSize;
}

// The order matters: the box's change signal runs MySizeBox_TextChanged, which refuses a size out
// of range, and only then is the size recorded. A loaded 2 is therefore tinted but still returned
// by getFontSize; typing 600 leaves it at 2, typing 18 replaces it.
void TranscriptSettingsContainer::setFontSize(qint64 size)
{
    const QScopedValueRollback filling(m_filling, true);
    mMySizeBox->setSize(size);
    // As loaded, even outside the bounds: saving an untouched box rewrites nothing.
    m_lastValidSize = size;
}

qint64 TranscriptSettingsContainer::getPrintUnits() const
{
    const int row = std::max(mPrintUnitPopup->currentIndex(), 0);
    return mPrintUnitPopup->itemData(row).toLongLong();
}

void TranscriptSettingsContainer::setPrintUnits(qint64 units)
{
    const QScopedValueRollback filling(m_filling, true);
    // A unit without a row is not kept: findData gives -1 and the earlier selection stays.
    const int row = mPrintUnitPopup->findData(units);
    if (row >= 0)
        mPrintUnitPopup->setCurrentIndex(row);
}

QRectF TranscriptSettingsContainer::getPrintMargins() const
{
    // The order is top, left, bottom, right, and a field with unreadable text contributes its last
    // readable number.
    return TranscriptDocument::newPrintMargins(marginValue(m_top), marginValue(m_left),
                                               marginValue(m_bottom), marginValue(m_right));
}

void TranscriptSettingsContainer::setPrintMargins(const QRectF &margins)
{
    const QScopedValueRollback filling(m_filling, true);
    // The rectangle only carries four numbers and need not be a valid area. Top 1 with bottom 0
    // has height -1, and normalizing it would swap the two margins.
    const std::pair<MarginField *, double> values[] = {{&m_top, margins.top()},
                                                       {&m_left, margins.left()},
                                                       {&m_bottom, margins.bottom()},
                                                       {&m_right, margins.right()}};
    // shownText and shownValue are set before setText, because textChanged fires inside that call
    // and Margin_TextChange compares with them. A margin of 2.54321 shows as 2.543, yet the
    // handler and later reads take the full 2.54321.
    for (const auto &[margin, value] : values) {
        margin->shownText = formatMargin(value);
        margin->shownValue = margin->lastValid = value;
        margin->field->setText(margin->shownText);
    }
}

qint64 TranscriptSettingsContainer::getFPS() const
{
    return m_loadedRate.value_or(mFPSPopup->getRate());
}

void TranscriptSettingsContainer::setFPS(qint64 rate)
{
    const QScopedValueRollback filling(m_filling, true);
    // Cleared before setRate, so that a handler running during that call reads the pop-up's rate
    // and not an old loaded one.
    m_loadedRate.reset();
    mFPSPopup->setRate(rate);
    // Reading the rate back is how a missing row is noticed. The handler is then called by hand;
    // as m_filling is set, it keeps the rate just recorded.
    if (mFPSPopup->getRate() != rate) {
        // No row holds it: the rate stays as loaded, and the examples follow it.
        m_loadedRate = rate;
        FPSPopup_Change();
    }
}

QString TranscriptSettingsContainer::getTimeCodeFormat() const
{
    return m_loadedFormat.value_or(mInsertedTCFormat->getFormat(mInsertedTCFormat->currentIndex()));
}

void TranscriptSettingsContainer::setTimeCodeFormat(const QString &format)
{
    const QScopedValueRollback filling(m_filling, true);
    m_loadedFormat.reset();
    mInsertedTCFormat->setFormat(format);
    // The same read-back test as for the rate, but without calling the handler: no other control
    // depends on the format.
    if (mInsertedTCFormat->getFormat(mInsertedTCFormat->currentIndex()) != format)
        m_loadedFormat = format;
}

bool TranscriptSettingsContainer::getIncludeSourceName() const
{
    return mIncludeSourceCheck->isChecked();
}

void TranscriptSettingsContainer::setIncludeSourceName(bool include)
{
    // toggled fires only when the state changes, so setting the same state again neither refreshes
    // the examples nor stores anything. No m_filling is needed, since a check box can show either
    // value.
    mIncludeSourceCheck->setChecked(include);
}

bool TranscriptSettingsContainer::getOmitFrames() const
{
    return mOmitFramesCheck->isChecked();
}

void TranscriptSettingsContainer::setOmitFrames(bool omit)
{
    mOmitFramesCheck->setChecked(omit);
}

bool TranscriptSettingsContainer::getRecognizeUnbracketed() const
{
    return mRecognizeUnbracketedCheck->isChecked();
}

void TranscriptSettingsContainer::setRecognizeUnbracketed(bool recognize)
{
    mRecognizeUnbracketedCheck->setChecked(recognize);
}

bool TranscriptSettingsContainer::getConvertExisting() const
{
    return mConvertExistingCheck->isChecked();
}

void TranscriptSettingsContainer::setConvertExisting(bool convert)
{
    mConvertExistingCheck->setChecked(convert);
}

// --- margins ---------------------------------------------------------------------------------

QString TranscriptSettingsContainer::formatMargin(double value)
{
    // Three decimals, rounded, then trailing zeros are cut back to one decimal: 2 goes from 2.000
    // to 2.0, 1.5 from 1.500 to 1.5, and 0.125 stays whole.
    const QLocale locale = numberLocale();
    QString text = locale.toString(value, 'f', 3);
    const QString point = locale.decimalPoint();
    // A string, as some locales write a digit with two code units; the loop below therefore cuts
    // by its size and not by one. For 2.000 the point is at 1, and cutting stops at length 3.
    const QString zero = locale.zeroDigit();
    const qsizetype at = text.lastIndexOf(point);
    if (at < 0)
        return text;
    // "0.0##": the zeros after the first decimal go.
    while (text.size() > at + point.size() + zero.size() && text.endsWith(zero))
        text.chop(zero.size());
    return text;
}

std::optional<double> TranscriptSettingsContainer::readMargin(const QString &text)
{
    bool ok = false;
    const double value = numberLocale().toDouble(text.trimmed(), &ok);
    // Empty or partly numeric text fails the conversion. The locale also reads words such as inf
    // and nan as numbers, which is why finiteness is tested separately.
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

double TranscriptSettingsContainer::marginValue(const MarginField &margin) const
{
    const QString text = margin.field->text();
    // Equal text means the exact number behind it, even if the user typed something else and then
    // typed the shown text again.
    if (text == margin.shownText)
        return margin.shownValue;
    // After typing 2.5 and then 2.5x, the field still counts as 2.5.
    return readMargin(text).value_or(margin.lastValid);
}

bool TranscriptSettingsContainer::marginsValid() const
{
    for (const MarginField *margin : {&m_top, &m_left, &m_bottom, &m_right}) {
        // Text the pane put there itself passes without parsing.
        if (margin->field->text() != margin->shownText && !readMargin(margin->field->text()))
            return false;
    }
    return true;
}

void TranscriptSettingsContainer::Margin_TextChange(MarginField &margin)
{
    const QString text = margin.field->text();
    // Unreadable text gives no value: lastValid stays, the field turns red, and storing waits.
    const std::optional<double> value
        = text == margin.shownText ? std::optional(margin.shownValue) : readMargin(text);
    if (value)
        margin.lastValid = *value;
    tint(margin.field, value.has_value());
    updateMargins();
}

// The four margins are stored as one rectangle, so one unreadable field holds back changes to the
// other three as well. The edit that makes it readable again stores them all.
void TranscriptSettingsContainer::updateMargins()
{
    // A margin that reads as no number is not stored; the tint says which.
    if (marginsValid())
        write([this](AppPreferences &p) { p.setPrintMargins(getPrintMargins()); });
}

// --- control events --------------------------------------------------------------------------

void TranscriptSettingsContainer::MyFontPopup_FontSelected()
{
    // While a setter fills the pane, the loaded name must survive. This flag does not stop
    // storing; that is decided in write.
    if (!m_filling)
        m_loadedFont.reset();
    if (!m_loadedFont)
        mMyFontPopup->setPlaceholderText(QString());
    write([this](AppPreferences &p) { p.setTranscriptFont(getFont()); });
}

// Runs for every change of the text, so unfinished entries pass through: typing 12 first gives 1,
// which is below 4, tinted and not stored, and then 12, which clears the tint and is stored.
void TranscriptSettingsContainer::MySizeBox_TextChanged()
{
    const qint64 size = mMySizeBox->getSize();
    const bool valid = size >= MinFontSize && size <= MaxFontSize;
    // Only an editable combo box has a line edit; otherwise the pointer is null.
    if (QLineEdit *edit = mMySizeBox->lineEdit())
        tint(edit, valid);
    if (!valid)
        return;
    m_lastValidSize = size;
    write([size](AppPreferences &p) { p.setTranscriptFontSize(size); });
}

void TranscriptSettingsContainer::PrintUnitPopup_Change()
{
    // The margins keep their numbers: they are read in the new unit.
    write([this](AppPreferences &p) { p.setPrintUnits(getPrintUnits()); });
}

void TranscriptSettingsContainer::FPSPopup_Change()
{
    if (!m_filling)
        m_loadedRate.reset();
    // Uses getFPS, not the pop-up's own rate, so the examples also follow a loaded rate that has
    // no row.
    mInsertedTCFormat->setFps(getFPS());
    mInsertedTCFormat->updateExamples();
    // The conversion is offered once. With codes at 25, the first change to 30 shows the box
    // already checked. If the user clears it and then picks 24, it stays clear and visible,
    // because the flag is set and never reset.
    if (mExistingTimeCodeFPS != 0 && getFPS() != mExistingTimeCodeFPS
        && !fWarnedAboutFPSConversion) {
        mConvertExistingCheck->setChecked(true);
        mConvertExistingCheck->setVisible(true);
        fWarnedAboutFPSConversion = true;
    }
    write([this](AppPreferences &p) { p.setTimecodeFPS(getFPS()); });
}

void TranscriptSettingsContainer::InsertedTCFormat_Change()
{
    // getTimeCodeFormat prefers the loaded format, so it has to go before the write below or the
    // user's pick would not be stored.
    if (!m_filling)
        m_loadedFormat.reset();
    write([this](AppPreferences &p) { p.setTimecodeFormat(getTimeCodeFormat()); });
}

void TranscriptSettingsContainer::IncludeSourceCheck_Action()
{
    // The pop-up gets the new state before its examples are updated, so that they can show it.
    mInsertedTCFormat->setIncludeSourceName(mIncludeSourceCheck->isChecked());
    mInsertedTCFormat->updateExamples();
    write([this](AppPreferences &p) { p.setTimecodeIncludeSource(getIncludeSourceName()); });
}

void TranscriptSettingsContainer::OmitFramesCheck_Action()
{
    mInsertedTCFormat->setOmitFrames(mOmitFramesCheck->isChecked());
    mInsertedTCFormat->updateExamples();
    write([this](AppPreferences &p) { p.setTimecodeOmitFrames(getOmitFrames()); });
}

void TranscriptSettingsContainer::RecognizeUnbracketedCheck_Action()
{
    // Only stored: unlike the two check boxes above, this one is not passed to the format pop-up.
    write([this](AppPreferences &p) { p.setTimecodeAllowUnbracketed(getRecognizeUnbracketed()); });
}

} // namespace Qix
