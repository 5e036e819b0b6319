#pragma once

// Stand-ins for the objects of other folders that the openers only pass through. This test
// links none of those folders, so these are the only definitions it sees.

#include <QString>

namespace Qix {

class QZ_Shortcut
{
public:
    QString name;
};

class InputCombo
{
public:
    QString text;
};

class TranscriptDocument
{
};

class TimeCode
{
};

class BaseTextFormat
{
public:
    QString encoding;
};

class TranscriptImporter
{
};

class SearchOptions
{
public:
    class TranscriptField *field = nullptr;
};

class TranscriptField
{
};

} // namespace Qix
