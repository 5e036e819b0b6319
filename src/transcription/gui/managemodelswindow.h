#pragma once

#include <QWidget>

class QLabel;

#include <functional>

namespace Qix {

class DialogRunner;
class LocalPreactView;
class ModelManager;
class ModelsPageController;

/// The "Whisper Models" window: the catalogue on the page "models.html", where the user
/// downloads, cancels, imports and removes models. Closing it hides it (downloads go on)
/// unless the program is quitting, when a running download asks first. One for the run,
/// made hidden on first use.
class ManageModelsWindow : public QWidget
{
    Q_OBJECT

public:
    /// The manager and dialogs are held by reference and outlive the window.
    ManageModelsWindow(ModelManager &manager, DialogRunner &dialogs, QWidget *parent = nullptr);
    ~ManageModelsWindow() override;

    /// The application's quitting flag; none counts as not quitting.
    void setQuittingCheck(std::function<bool()> quitting) { m_quitting = std::move(quitting); }
    /// Whether this is the last visible main window (and the quit has then been scheduled).
    void setLastWindowCheck(std::function<bool(QWidget *)> lastWindow)
    {
        m_lastWindow = std::move(lastWindow);
    }
    /// Puts the program's menu bar on the window; File > Close closes it.
    void installMenuBar(QWidget *menuBar);

    ModelsPageController &controller() const { return *m_controller; }
    LocalPreactView *modelsPage() const { return m_page; }
    /// The sentence shown while no model is installed.
    QLabel *modelNeededLabel() const { return m_modelNeeded; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    LocalPreactView *m_page = nullptr;
    QLabel *m_modelNeeded = nullptr;
    ModelsPageController *m_controller = nullptr;
    std::function<bool()> m_quitting;
    std::function<bool(QWidget *)> m_lastWindow;
};

} // namespace Qix
