#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>

QT_BEGIN_NAMESPACE
class QLabel;
QT_END_NAMESPACE

namespace Qix {

class DialogResult;
class KV_PushButton;
class QixTextField;

/// "Set Transcript Width": shows the transcript text's width in pixels and takes another. OK
/// (or Return) gives command 1 with "width", the typed text as it stands (the window reads and
/// checks it); Cancel (or Esc) command 2; the close box leaves the result as it was made (0).
/// It checks nothing and changes nothing itself. Main thread.
class TranscriptWidthDialog : public QDialog, public TranscriptWidthPrompt
{
    Q_OBJECT

public:
    explicit TranscriptWidthDialog(QWidget *parent = nullptr);
    ~TranscriptWidthDialog() override;

    QWidget *window() override { return this; }
    /// Shows the width, all of it selected, and focuses the field.
    void setTranscriptWidth(int width) override;
    void setResult(DialogResult *result) override { mResult = result; }
    void runModal() override;

    /// Fills the result (true: OK) and hides the dialog.
    void dismiss(bool ok);

    QixTextField *TranscriptWidthField() const { return mTranscriptWidthField; }
    KV_PushButton *CancelButton() const { return mCancelButton; }
    KV_PushButton *OKButton() const { return mOKButton; }

public slots:
    /// Esc: Cancel.
    void reject() override;

protected:
    /// The close box: no command.
    void closeEvent(QCloseEvent *event) override;

private:
    DialogResult *mResult = nullptr;
    QLabel *mStaticText1 = nullptr;
    QixTextField *mTranscriptWidthField = nullptr;
    QLabel *mStaticText2 = nullptr;
    QLabel *mStaticText3 = nullptr;
    KV_PushButton *mCancelButton = nullptr;
    KV_PushButton *mOKButton = nullptr;
};

} // namespace Qix
