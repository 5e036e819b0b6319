#pragma once

#include "base/gui/dialogfactory.h"

#include <QDialog>
#include <QTimer>

#include <memory>

QT_BEGIN_NAMESPACE
class QLabel;
class QTreeWidget;
QT_END_NAMESPACE

namespace Qix {

class KV_PushButton;
class ProgressWheel;
class WordCountThread;

/// "Word Count": characters, words and lines of the selection and of the whole transcript,
/// counted on a WordCountThread while a wheel turns beside "Counting..."; a 100 ms watcher
/// fills the cells, grouped by the locale, once the thread has finished. Close, Return, Esc
/// and the close box stop a count still running and wait for its thread. Main thread.
class WordCountDialog : public QDialog, public WordCountPrompt
{
    Q_OBJECT

public:
    static constexpr int WatchMs = 100;

    explicit WordCountDialog(QWidget *parent = nullptr);
    ~WordCountDialog() override;

    /// Starts the count; once, before the dialog shows.
    void setText(const QString &selectedText, const QString &fullText) override;
    /// Centred over the active window.
    void runModal() override;

    /// Stops a running count, then hides the dialog.
    void dismiss();

    QTreeWidget *CountList() const { return mCountList; }
    KV_PushButton *OKButton() const { return mOKButton; }
    ProgressWheel *CountProgress() const { return mCountProgress; }
    QLabel *CountingLabel() const { return mCountingLabel; }
    const QTimer &ThreadWatcher() const { return mThreadWatcher; }
    /// The count's thread; none before setText.
    WordCountThread *counter() const { return mCounter.get(); }

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void ThreadWatcher_Action();
    void processThreadResults();
    void stopCounting();

    std::unique_ptr<WordCountThread> mCounter;
    QTreeWidget *mCountList = nullptr;
    KV_PushButton *mOKButton = nullptr;
    ProgressWheel *mCountProgress = nullptr;
    QLabel *mCountingLabel = nullptr;
    QTimer mThreadWatcher;
};

} // namespace Qix
