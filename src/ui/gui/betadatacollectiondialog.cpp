/*
 * Lays out a notice with a badge, a wrapped text and two buttons, and runs it modally from
 * showDialog(). OK and the close box end it through QDialog, while the information button calls
 * the function passed in and leaves the notice open. The badge is given the caller's icon pointer,
 * so the icon must live as long as the dialog.
 */
#include "ui/gui/betadatacollectiondialog.h"

#include "controls/gui/edgeanchors.h"
#include "controls/gui/zyl_controls.h"
#include "ui/gui/appiconbadge.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace Qix {

QString BetaDataCollectionDialog::noticeText()
{
    return u"Providing feedback about the beta, including anonymous usage data, is a core aspect "
           u"of the beta program. Please consider sharing usage data while you use a beta "
           u"version of QixNoterra.\n\nYour preference is honored: no usage data is sent while "
           u"sharing is off."_s;
}

BetaDataCollectionDialog::BetaDataCollectionDialog(const QIcon *icon,
                                                   std::function<void()> openTelemetryPage,
                                                   QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint)
    , m_openTelemetryPage(std::move(openTelemetryPage))
{
    setObjectName(u"BetaDataCollectionDialog"_s);
    setWindowTitle(u"Beta Releases and Data Collection"_s);
    setModal(true);
    resize(540, 198);

    m_label = new QLabel(this);
    m_label->setObjectName(u"Label1"_s);
    ZYL_Controls::setText(m_label, noticeText());
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_label->setTextInteractionFlags(Qt::NoTextInteraction);
    // The text starts 12 pixels right of the badge (20 + 64 = 84, then 96) and ends at 520, level
    // with the OK button's right edge, which leaves a 20 pixel margin in the 540 wide window.
    m_label->setGeometry(96, 14, 424, 125);
    EdgeAnchors::setLocks(m_label, AnchorEdge::Left | AnchorEdge::Top);

    m_ok = new QPushButton(u"OK"_s, this);
    m_ok->setObjectName(u"OKButton"_s);
    m_ok->setGeometry(440, 158, 80, 23);
    m_ok->setDefault(true);
    EdgeAnchors::setLocks(m_ok, AnchorEdge::Right | AnchorEdge::Bottom);

    m_badge = new AppIconBadge(icon, this);
    m_badge->setGeometry(20, 14, 64, 64);
    EdgeAnchors::setLocks(m_badge, AnchorEdge::Left | AnchorEdge::Top);

    m_getInfo = new QPushButton(u"What We Collect"_s, this);
    m_getInfo->setObjectName(u"GetInfoButton"_s);
    m_getInfo->setGeometry(96, 158, 138, 23);
    // Without this, Return would press this button whenever it has the focus; now Return goes to
    // OK from here as well.
    m_getInfo->setAutoDefault(false);
    EdgeAnchors::setLocks(m_getInfo, AnchorEdge::Right | AnchorEdge::Bottom);

    setTabOrder(m_ok, m_getInfo);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_getInfo, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a page function the click does
        // nothing.
        if (m_openTelemetryPage)
            m_openTelemetryPage();
    });
}

void BetaDataCollectionDialog::keyPressEvent(QKeyEvent *event)
{
    // Escape is swallowed at the key and not in reject(), because the close box also ends the
    // dialog through reject() and has to keep working. Other keys, Return among them, go on to
    // QDialog.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void BetaDataCollectionDialog::showDialog(const QIcon *icon,
                                          std::function<void()> openTelemetryPage)
{
    BetaDataCollectionDialog dialog(icon, std::move(openTelemetryPage));
    dialog.exec();
}

} // namespace Qix
