#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class EncodingsPopup;
class KV_PushButton;
class LineEndingPopup;

/// "Advanced Options": the text encoding and line ending of one text export format. OK writes
/// both into the format; Cancel and the close box write nothing. Main thread only.
class AdvancedEncodingOptionsDialog : public QDialog, public EncodingOptionsDialog
{
    Q_OBJECT

public:
    static constexpr int DialogWidth = 413;
    static constexpr int DialogHeight = 117;

    explicit AdvancedEncodingOptionsDialog(QWidget *parent = nullptr);
    ~AdvancedEncodingOptionsDialog() override;

    /// Shows the format's encoding and line ending; the format must outlive the dialog.
    void setBaseTextFormat(BaseTextFormat &format) override;
    void runModal() override;
    /// With apply, writes the choices into the format; then hides the dialog.
    void dismiss(bool apply);

    QLabel *StaticText1() const { return mStaticText1; }
    EncodingsPopup *MyEncodingsPopup() const { return mMyEncodingsPopup; }
    QLabel *StaticText2() const { return mStaticText2; }
    LineEndingPopup *MyLineEndingsPopup() const { return mMyLineEndingsPopup; }
    KV_PushButton *OKButton() const { return mOKButton; }
    KV_PushButton *CancelButton() const { return mCancelButton; }

    /// Escape and the close box count as Cancel.
    void reject() override;

private:
    void Event_Open();

    BaseTextFormat *mBaseTextFormat = nullptr;
    QLabel *mStaticText1 = nullptr;
    EncodingsPopup *mMyEncodingsPopup = nullptr;
    QLabel *mStaticText2 = nullptr;
    LineEndingPopup *mMyLineEndingsPopup = nullptr;
    KV_PushButton *mOKButton = nullptr;
    KV_PushButton *mCancelButton = nullptr;
};

} // namespace Qix
