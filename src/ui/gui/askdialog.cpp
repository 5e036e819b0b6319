/*
 * Builds a small modal prompt and sends each way of ending it through dismiss(), which records the
 * outcome and then finishes the exec() that runModal() started. The caller sets the question
 * first, runs the dialog, and checks answered() before using answer(), because the field keeps its
 * typed text after a cancel too.
 */
#include "ui/gui/askdialog.h"

#include "controls/gui/kv_pushbutton.h"
#include "controls/gui/qixtextfield.h"
#include "controls/gui/zyl_controls.h"

#include <QLabel>

#include <limits>

using namespace Qt::StringLiterals;

namespace Qix {

AskDialog::AskDialog(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
{
    setModal(true);
    setFixedSize(DesignWidth, DesignHeight);
    m_prompt = ZYL_Controls::createLabel(this, u"PromptLabel"_s, QString(), QRect(20, 14, 440, 20),
                                         Qt::AlignLeft | Qt::AlignVCenter);
    m_field = new QixTextField(this);
    m_field->setObjectName(u"AnswerField"_s);
    m_field->setGeometry(20, 42, 440, 24);
    // The limit is raised to the largest int so that a long answer is not cut.
    m_field->setMaxLength(std::numeric_limits<int>::max());

    constexpr qint64 bottom = 2;
    // Laid out with Cancel left of OK; opening puts OK on the left.
    m_cancel = KV_PushButton::create(this, u"CancelButton"_s, u"Cancel"_s, QRect(288, 86, 80, 20),
                                     bottom);
    m_cancel->setCancelRole(true);
    m_ok = KV_PushButton::create(this, u"ChangeButton"_s, u"OK"_s, QRect(380, 86, 80, 20), bottom);
    m_ok->setDefaultRole(true);
    connect(m_ok, &QPushButton::clicked, this, [this] { dismiss(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { dismiss(false); });
    ZYL_Controls::swap(m_cancel, m_ok);
    // The order follows the buttons as they stand after the swap: field, OK, Cancel.
    setTabOrder(m_field, m_ok);
    setTabOrder(m_ok, m_cancel);
    m_field->setFocus();
}

void AskDialog::setQuestion(const QString &title, const QString &prompt, const QString &answer)
{
    setWindowTitle(title);
    ZYL_Controls::setText(m_prompt, prompt);
    m_field->setText(answer);
    // With the suggestion selected, the first typed character replaces it.
    m_field->selectAll();
}

void AskDialog::runModal()
{
    // Cleared before each run, so a confirmation from an earlier run cannot count for this one.
    m_answered = false;
    exec();
}

QString AskDialog::answer() const
{
    return m_field->text();
}

void AskDialog::dismiss(bool answered)
{
    m_answered = answered;
    done(answered ? QDialog::Accepted : QDialog::Rejected);
}

void AskDialog::reject()
{
    // Escape and the close box arrive here through QDialog. dismiss() ends with done(), which does
    // not call reject(), so there is no recursion.
    dismiss(false);
}

} // namespace Qix
