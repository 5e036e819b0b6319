/*
 * Stands in for the text control and the clock that a syntax manager works with, so that a test
 * can steer both without a screen or real time. A test sets the text, the visible range and the
 * scroll position, lets the manager run, then looks at the colours, clears and switches recorded
 * here. Nothing is painted, and recorded colours stay in the list even after a clear.
 */
#pragma once

#include "controls/millisecondclock.h"
#include "controls/syntaxtext.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <ostream>

// A text control as a syntax manager sees it, recording what the manager does to it. The
// visible range is given as the positions at the top-left and bottom-right corners.
class FakeSyntaxText : public Qix::SyntaxText
{
public:
    struct Colour
    {
        qint64 start;
        qint64 length;
        quint32 argb;
        friend bool operator==(const Colour &, const Colour &) = default;
        friend void PrintTo(const Colour &c, std::ostream *os)
        {
            *os << "{" << c.start << ", " << c.length << ", 0x" << std::hex << c.argb << std::dec
                << "}";
        }
    };

    QString contents() const override { return text; }
    qint64 lengthPoints() const override { return text.size(); }
    qint64 positionAt(double x, double y) const override
    {
        // The exact corner (0, 0) gives topLeft; any other point counts as the bottom-right one.
        return x == 0 && y == 0 ? topLeft : bottomRight;
    }
    double width() const override { return 300; }
    double height() const override { return 200; }
    qint64 scrollPosition() const override { return scroll; }
    void setScrollPosition(qint64 position) override { scroll = position; }
    void setRedraw(bool enabled) override
    {
        redrawCalls.append(enabled);
        // Counts the open switch-offs: off, off, on leaves 1, and 0 means that calls were
        // balanced.
        redrawOff += enabled ? -1 : 1;
    }
    Qix::Result<void> suspendUndo() override
    {
        ++suspended;
        ++suspendCalls;
        // Runs after both counters are raised, so the callback already sees undo as suspended; a
        // test can use it to step in at this moment.
        if (onSuspend)
            onSuspend();
        return {};
    }
    Qix::Result<void> resumeUndo() override
    {
        --suspended;
        return {};
    }
    void setTextColor(qint64 start, qint64 length, quint32 argb) override
    {
        colours.append(Colour{start, length, argb});
    }
    void clearTextStyles() override { ++clears; }

    QString text;
    qint64 topLeft = 0;
    qint64 bottomRight = 0;
    qint64 scroll = 0;
    QList<bool> redrawCalls;
    int redrawOff = 0;
    int suspended = 0;
    int suspendCalls = 0;
    int clears = 0;
    QList<Colour> colours;
    std::function<void()> onSuspend;
};

// Each reading is step milliseconds after the one before.
class SteppedClock : public Qix::MillisecondClock
{
public:
    explicit SteppedClock(double step = 0)
        : step(step)
    {}
    double milliseconds() const override
    {
        // The first reading is 1000 and the next 1000 + step; with the default step of 0 time
        // stands still.
        const double reading = now;
        now += step;
        return reading;
    }
    double step;
    mutable double now = 1000;
};
