#pragma once

#include "controls/syntaxmanager.h"

#include <QStringList>

#include <functional>

// A syntax manager whose lines get one run, colour 0xFF0000FF, per "#" in them, unless a test
// gives its own runs. Counts its launches and keeps the lines it logs.
class RunsManager : public Qix::SyntaxManager
{
public:
    using SyntaxManager::SyntaxManager;
    ~RunsManager() override { stopWorker(); }

    using SyntaxManager::clampFieldPosition;
    using SyntaxManager::getCachedFieldLength;

    std::function<void(Qix::LineRecord &)> runsOf = [](Qix::LineRecord &record) {
        const QString &text = record.contents.stringValue();
        for (qsizetype i = text.indexOf(u'#'); i >= 0; i = text.indexOf(u'#', i + 1))
            record.addRun(Qix::SyntaxRun(record.offsetPoints + i, 1, 0xFF0000FF));
    };
    // Runs on the parsing thread, after the split.
    std::function<void()> onParseLinesArray;
    std::function<void()> onUpdateRunStyles;
    QStringList logged;
    int launches = 0;

protected:
    void logMessage(const QString &line) override { logged.append(line); }
    void parseFieldPrep() override { ++launches; }
    void parseLinesArray() override
    {
        if (onParseLinesArray)
            onParseLinesArray();
    }
    void parseLine(Qix::LineRecord &record) override
    {
        runsOf(record);
        record.parsed = true;
    }
    void updateRunStyles() override
    {
        if (onUpdateRunStyles)
            onUpdateRunStyles();
    }
};
