#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

class QLabel;
class QPushButton;

namespace Qix {

/// The contents of the floating window "QixNoterra Tips": one of the program's 14 usage tips,
/// its place among them ("3 / 14") and "< prev" and "next >", which step through the tips in
/// a ring. The first tip is drawn at random. The tip's text follows all four edges of the
/// shell, the counter and buttons its lower left corner. Owned by the shell; main thread only.
class TipsWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int DesignWidth = 240;
    static constexpr int DesignHeight = 160;

    /// A uniformly random whole number from low to high, both included.
    using RandomInRange = std::function<qint64(qint64 low, qint64 high)>;

    /// Fills shell (which may be null in tests) and shows a tip drawn with random.
    TipsWindow(QWidget *shell, const RandomInRange &random);

    /// The tips in their order.
    static QStringList tips();

    qint64 tipIndex() const { return m_tipIndex; }
    void displayTip();
    void nextTip();
    void prevTip();

    QLabel *MyTip() const { return m_tip; }
    QLabel *Counter() const { return m_counter; }
    QPushButton *PrevTipButton() const { return m_prev; }
    QPushButton *NextTipButton() const { return m_next; }

private:
    QStringList m_tips;
    qint64 m_tipIndex = 0;
    QLabel *m_tip = nullptr;
    QLabel *m_counter = nullptr;
    QPushButton *m_prev = nullptr;
    QPushButton *m_next = nullptr;
};

} // namespace Qix
