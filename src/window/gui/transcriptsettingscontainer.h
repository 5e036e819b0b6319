#pragma once

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class AppPreferences;
class DocumentPreferences;
class FontSizeComboBox;
class QixTextField;
class TimeCodeRatePopup;
class TimeFormatPopup;
class TranscriptSettingsHost;
class cFontPopup;

/// The transcript settings (font and size, print units and margins, frame rate, the format of
/// inserted time codes, unbracketed time codes) in a 480 x 480 pane. In preferences mode every
/// change is written into the application preferences and saved at once; in document mode
/// nothing is written until saveNewTranscriptSettings, which can also convert the time codes
/// already typed to a new rate. A value that a pop-up cannot show (a font that is not
/// installed, a rate or format of no row) is kept as loaded until the user picks a row; a size
/// outside 4 to 500 points or a margin that reads as no number is tinted and not taken.
/// Main thread only.
class TranscriptSettingsContainer : public QWidget
{
    Q_OBJECT

public:
    static constexpr int PaneWidth = 480;
    static constexpr int PaneHeight = 480;
    /// The sizes, in points, that are stored; any other is refused.
    static constexpr qint64 MinFontSize = 4;
    static constexpr qint64 MaxFontSize = 500;

    explicit TranscriptSettingsContainer(QWidget *parent = nullptr);
    ~TranscriptSettingsContainer() override;

    /// Preferences mode: fills the controls from the preferences, then writes each change into
    /// them and saves. The preferences must outlive the pane or be deleted before it is used.
    void initializeForPreferences(AppPreferences &preferences);
    /// Document mode: fills the controls from the window's document. The host outlives the pane.
    void initializeForTranscript(TranscriptSettingsHost &host);
    /// Fills the controls from the defaults of new documents (the document's own fallbacks in
    /// document mode), writing nothing.
    void resetToDefaults();
    /// Document mode: writes the nine settings shown into the document and, when asked and
    /// the rate changed, has the window convert its time codes.
    void saveNewTranscriptSettings();

    QString getFont() const;
    void setFont(const QString &name);
    /// The size shown when it is one to store, else the last such size.
    qint64 getFontSize() const;
    void setFontSize(qint64 size);
    /// 1 inches, 2 centimetres, 3 millimetres; the first row's when none is selected.
    qint64 getPrintUnits() const;
    void setPrintUnits(qint64 units);
    /// Top, left, bottom and right as TranscriptDocument::newPrintMargins makes them.
    QRectF getPrintMargins() const;
    void setPrintMargins(const QRectF &margins);
    qint64 getFPS() const;
    void setFPS(qint64 rate);
    QString getTimeCodeFormat() const;
    void setTimeCodeFormat(const QString &format);
    bool getIncludeSourceName() const;
    void setIncludeSourceName(bool include);
    bool getOmitFrames() const;
    void setOmitFrames(bool omit);
    bool getRecognizeUnbracketed() const;
    void setRecognizeUnbracketed(bool recognize);
    bool getConvertExisting() const;
    void setConvertExisting(bool convert);
    /// The rate of the time codes already in the transcript; 0 for none.
    void hasExistingTimeCodesAt(qint64 rate);
    /// Whether saving converts the existing time codes.
    bool needConversion() const;

    /// The margin text of a number: at least one decimal, at most three, in the user's locale.
    static QString formatMargin(double value);

    QLabel *StaticText2() const { return mStaticText2; }
    QLabel *StaticText3() const { return mStaticText3; }
    cFontPopup *MyFontPopup() const { return mMyFontPopup; }
    TimeCodeRatePopup *FPSPopup() const { return mFPSPopup; }
    TimeFormatPopup *InsertedTCFormat() const { return mInsertedTCFormat; }
    QCheckBox *IncludeSourceCheck() const { return mIncludeSourceCheck; }
    QCheckBox *OmitFramesCheck() const { return mOmitFramesCheck; }
    QCheckBox *RecognizeUnbracketedCheck() const { return mRecognizeUnbracketedCheck; }
    QCheckBox *ConvertExistingCheck() const { return mConvertExistingCheck; }
    FontSizeComboBox *MySizeBox() const { return mMySizeBox; }
    QLabel *StaticText5() const { return mStaticText5; }
    QixTextField *MarginTop() const { return mMarginTop; }
    QixTextField *MarginLeft() const { return mMarginLeft; }
    QLabel *StaticText6() const { return mStaticText6; }
    QixTextField *MarginBottom() const { return mMarginBottom; }
    QixTextField *MarginRight() const { return mMarginRight; }
    QLabel *StaticText7() const { return mStaticText7; }
    QLabel *StaticText8() const { return mStaticText8; }
    QLabel *StaticText9() const { return mStaticText9; }
    QLabel *StaticText10() const { return mStaticText10; }
    QLabel *StaticText11() const { return mStaticText11; }
    QLabel *StaticText12() const { return mStaticText12; }
    QComboBox *PrintUnitPopup() const { return mPrintUnitPopup; }

private:
    struct MarginField
    {
        QixTextField *field = nullptr;
        /// The text last shown and the exact value behind it: an untouched field gives it back.
        QString shownText;
        double shownValue = 0;
        double lastValid = 0;
    };

    void createControls();
    void Event_Open();
    void applyPreferences(const DocumentPreferences &preferences);
    void applyTranscriptSettings();
    void updateMargins();
    /// Stores a change into the preferences and saves them, in preferences mode only.
    void write(const std::function<void(AppPreferences &)> &store);
    void updatePreferences();

    void MyFontPopup_FontSelected();
    void FPSPopup_Change();
    void InsertedTCFormat_Change();
    void IncludeSourceCheck_Action();
    void OmitFramesCheck_Action();
    void RecognizeUnbracketedCheck_Action();
    void MySizeBox_TextChanged();
    void Margin_TextChange(MarginField &margin);
    void PrintUnitPopup_Open();
    void PrintUnitPopup_Change();

    static std::optional<double> readMargin(const QString &text);
    double marginValue(const MarginField &margin) const;
    bool marginsValid() const;

    TranscriptSettingsHost *docWindow = nullptr;
    QPointer<AppPreferences> preferences;
    bool updateOnChange = false;
    qint64 mExistingTimeCodeFPS = 0;
    bool fWarnedAboutFPSConversion = false;

    /// True while the pane's setters change the controls: a change then is not the user's.
    bool m_filling = false;
    std::optional<QString> m_loadedFont;
    std::optional<qint64> m_loadedRate;
    std::optional<QString> m_loadedFormat;
    qint64 m_lastValidSize = 12;
    MarginField m_top;
    MarginField m_left;
    MarginField m_bottom;
    MarginField m_right;

    QLabel *mStaticText2 = nullptr;
    QLabel *mStaticText3 = nullptr;
    cFontPopup *mMyFontPopup = nullptr;
    TimeCodeRatePopup *mFPSPopup = nullptr;
    TimeFormatPopup *mInsertedTCFormat = nullptr;
    QCheckBox *mIncludeSourceCheck = nullptr;
    QCheckBox *mOmitFramesCheck = nullptr;
    QCheckBox *mRecognizeUnbracketedCheck = nullptr;
    QCheckBox *mConvertExistingCheck = nullptr;
    FontSizeComboBox *mMySizeBox = nullptr;
    QLabel *mStaticText5 = nullptr;
    QixTextField *mMarginTop = nullptr;
    QixTextField *mMarginLeft = nullptr;
    QLabel *mStaticText6 = nullptr;
    QixTextField *mMarginBottom = nullptr;
    QixTextField *mMarginRight = nullptr;
    QLabel *mStaticText7 = nullptr;
    QLabel *mStaticText8 = nullptr;
    QLabel *mStaticText9 = nullptr;
    QLabel *mStaticText10 = nullptr;
    QLabel *mStaticText11 = nullptr;
    QLabel *mStaticText12 = nullptr;
    QComboBox *mPrintUnitPopup = nullptr;
    QFrame *mSeparator1 = nullptr;
    QFrame *mSeparator2 = nullptr;
    QFrame *mSeparator3 = nullptr;
};

} // namespace Qix
