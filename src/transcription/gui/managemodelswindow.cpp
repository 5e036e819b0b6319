#include "transcription/gui/managemodelswindow.h"

#include "base/logger.h"
#include "controls/gui/localpreactview.h"
#include "transcription/modelmanager.h"
#include "transcription/modelspagecontroller.h"
#include "ui/menuhandlers.h"
#include "ui/menumodel.h"

#include <QCloseEvent>
#include <QJsonValue>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace Qix {

ManageModelsWindow::ManageModelsWindow(ModelManager &manager, DialogRunner &dialogs,
                                       QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(u"ManageModelsWindow"_s);
    setWindowTitle(u"Whisper Models"_s);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                   | Qt::WindowMaximizeButtonHint);
    resize(800, 600);
    setMinimumSize(64, 64);
    setMaximumSize(32000, 32000);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // While no model is installed, one sentence says what the window is for: Transcribe
    // brings the user here then.
    m_modelNeeded = new QLabel(u"Automatic transcription needs a speech model: download one "
                               u"below, or import a model file you already have."_s,
                               this);
    m_modelNeeded->setObjectName(u"ModelNeededLabel"_s);
    m_modelNeeded->setWordWrap(true);
    // In line with the page's own text below it.
    m_modelNeeded->setContentsMargins(28, 10, 28, 4);
    m_modelNeeded->setTextFormat(Qt::PlainText);
    m_modelNeeded->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    layout->addWidget(m_modelNeeded);
    const auto showNeed
        = [this, &manager] { m_modelNeeded->setVisible(!manager.hasAvailableModels()); };
    showNeed();
    connect(&manager, &ModelManager::modelsChanged, this, showNeed);
    m_page = new LocalPreactView(dialogs, this);
    m_page->setObjectName(u"ModelsPage"_s);
    m_page->setEnableDevTools(false);
    layout->addWidget(m_page, 1);

    m_controller = new ModelsPageController(
        manager, dialogs, [this](const QJsonObject &message) { m_page->PostMessage(message); },
        this);
    connect(m_page, &CustomWebView::Open, this,
            [this] { m_page->openPage(LocalPreactView::pageFile(u"models.html"_s)); });
    connect(m_page, &LocalPreactView::pageReady, m_controller, &ModelsPageController::pageReady);
    connect(m_page, &CustomWebView::JavaScriptMessage, m_controller,
            [this](const QJsonValue &message) {
                if (!message.isObject()) {
                    Logger::warning(u"models"_s, u"The models page sent a message that is not "
                                                 u"an object; ignored"_s);
                    return;
                }
                m_controller->handleMessage(message.toObject());
            });

    auto *handlers = new MenuHandlers(MenuHandlers::Role::Window, this);
    handlers->bind(u"FileClose"_s, [this] {
        close();
        return true;
    });
    handlers->setEnabler([](MenuModel &menus) { menus.setEnabled(u"FileClose"_s, true); });
}

ManageModelsWindow::~ManageModelsWindow() = default;

void ManageModelsWindow::installMenuBar(QWidget *menuBar)
{
    if (!menuBar)
        return;
    menuBar->setParent(this);
    layout()->setMenuBar(menuBar);
}

void ManageModelsWindow::closeEvent(QCloseEvent *event)
{
    const auto action = m_controller->closeRequest(
        m_quitting && m_quitting(), [this] { return m_lastWindow && m_lastWindow(this); });
    switch (action) {
    case ModelsPageController::CloseAction::Close:
        event->accept();
        return;
    case ModelsPageController::CloseAction::Refuse:
        event->ignore();
        return;
    case ModelsPageController::CloseAction::Hide:
        event->ignore();
        hide();
        return;
    }
}

} // namespace Qix
