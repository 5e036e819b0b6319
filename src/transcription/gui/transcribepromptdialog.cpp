#include "transcription/gui/transcribepromptdialog.h"

#include "base/logger.h"
#include "controls/gui/edgeanchors.h"
#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/zyl_controls.h"
#include "storage/apppreferences.h"

#include <QCheckBox>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace Qix {

QString TranscribePromptDialog::explanation()
{
    return u"Automatic transcription takes place entirely on your own computer. No data will be "
           u"sent to the cloud.\n\n"
           u"You can always decide later to have QixNoterra transcribe this file. To start a "
           u"transcription yourself, you can use either the \"Transcribe\" button below the "
           u"playback controls or the \"Media > Transcribe Media...\" menu item."_s;
}

bool TranscribePromptDialog::askToTranscribe(QWidget *parent, AppPreferences *preferences,
                                             std::function<void()> preferencesChanged)
{
    TranscribePromptDialog dialog(parent, preferences, std::move(preferencesChanged));
    dialog.exec();
    return dialog.getResult();
}

TranscribePromptDialog::TranscribePromptDialog(QWidget *parent, AppPreferences *preferences,
                                               std::function<void()> preferencesChanged)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    , m_preferences(preferences)
    , m_preferencesChanged(std::move(preferencesChanged))
{
    setWindowTitle(u"Transcribe Media?"_s);
    setModal(true);
    setFixedSize(480, 240);
    setSizeGripEnabled(false);

    mLabel2 = new QLabel(this);
    mLabel2->setObjectName(u"Label2"_s);
    ZYL_Controls::setText(mLabel2, u"Would you like QixNoterra to transcribe this file?"_s);
    mLabel2->setGeometry(20, 20, 560, 20);
    QFont bold = mLabel2->font();
    bold.setBold(true);
    mLabel2->setFont(bold);
    EdgeAnchors::setLocks(mLabel2, AnchorEdge::Left | AnchorEdge::Top);

    mLabel1 = new QLabel(this);
    mLabel1->setObjectName(u"Label1"_s);
    ZYL_Controls::setText(mLabel1, explanation());
    mLabel1->setWordWrap(true);
    mLabel1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    mLabel1->setGeometry(20, 52, 440, 119);
    EdgeAnchors::setLocks(mLabel1, AnchorEdge::Left | AnchorEdge::Right | AnchorEdge::Top);

    mDontAskCheckBox = new QCheckBox(u"Don't Ask Again"_s, this);
    mDontAskCheckBox->setObjectName(u"DontAskCheckBox"_s);
    mDontAskCheckBox->setGeometry(20, 200, 147, 20);
    EdgeAnchors::setLocks(mDontAskCheckBox, AnchorEdge::Left | AnchorEdge::Bottom);

    const auto makeButton = [this](const QString &name, const QString &caption, const QRect &at) {
        auto *button = new KV_PushButton(caption, this);
        button->setObjectName(name);
        button->setAutoDefault(false);
        button->setGeometry(at);
        EdgeAnchors::setLocks(button, AnchorEdge::Right | AnchorEdge::Bottom);
        return button;
    };
    mLaterButton = makeButton(u"LaterButton"_s, u"Maybe Later"_s, QRect(221, 200, 124, 20));
    mLaterButton->setCancelRole(true);
    connect(mLaterButton, &QPushButton::clicked, this, &TranscribePromptDialog::LaterButton_Action);
    mTranscribeButton
        = makeButton(u"TranscribeButton"_s, u"Transcribe"_s, QRect(357, 200, 103, 20));
    mTranscribeButton->setDefaultRole(true);
    connect(mTranscribeButton, &QPushButton::clicked, this,
            &TranscribePromptDialog::TranscribeButton_Action);

    setTabOrder(mTranscribeButton, mLaterButton);
    setTabOrder(mLaterButton, mDontAskCheckBox);
    mTranscribeButton->setFocus();

    Event_Open();
}

TranscribePromptDialog::~TranscribePromptDialog() = default;

void TranscribePromptDialog::Event_Open()
{
    ZYL_Controls::adjustButtonHeight(mLaterButton, ZYL_Controls::Alignments::Bottom);
    ZYL_Controls::adjustButtonHeight(mTranscribeButton, ZYL_Controls::Alignments::Bottom);
    ZYL_Controls::adjustControlHeight(mDontAskCheckBox, 23, ZYL_Controls::Alignments::Bottom);
    ZYL_Controls::swapButtons(mTranscribeButton, mLaterButton);
}

void TranscribePromptDialog::dismiss(bool transcribe)
{
    if (mDontAskCheckBox->isChecked() && m_preferences) {
        m_preferences->setPromptToTranscribe(false);
        if (const Result<void> saved = m_preferences->save(); !saved)
            Logger::error(u"preferences"_s,
                          u"Could not save the preferences: "_s + saved.error().detail);
        if (m_preferencesChanged)
            m_preferencesChanged();
    }
    m_result = transcribe;
    done(transcribe ? QDialog::Accepted : QDialog::Rejected);
}

void TranscribePromptDialog::TranscribeButton_Action()
{
    dismiss(true);
}

void TranscribePromptDialog::LaterButton_Action()
{
    dismiss(false);
}

void TranscribePromptDialog::reject()
{
    LaterButton_Action();
}

} // namespace Qix
