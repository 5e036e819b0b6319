/*
 * Keeps the field choices as named options whose defaults are supplied on reading, so nothing is
 * stored until a setter runs. configureDOM then passes on the choices that shape the caption
 * records themselves; the in point and duration choices are not among them.
 */
#include "formats/fieldbasedformat.h"

#include "transcript/captionsdom.h"

using namespace Qt::StringLiterals;

namespace Qix {

namespace {
const QString kIn = u"export_in"_s;
const QString kOut = u"export_out"_s;
const QString kDuration = u"export_duration"_s;
const QString kSpeaker = u"export_speaker"_s;
const QString kDelimiter = u"speaker_delimiter"_s;
} // namespace

bool FieldBasedFormat::getDurationField() const
{
    return getBooleanOption(kDuration, false);
}

bool FieldBasedFormat::getInField() const
{
    return getBooleanOption(kIn, true);
}

bool FieldBasedFormat::getOutField() const
{
    return getBooleanOption(kOut, true);
}

QString FieldBasedFormat::getSpeakerDelimiter() const
{
    return getStringOption(kDelimiter, u":"_s);
}

bool FieldBasedFormat::getSpeakerField() const
{
    return getBooleanOption(kSpeaker, false);
}

void FieldBasedFormat::setDurationField(bool on)
{
    setBooleanOption(kDuration, on);
}

void FieldBasedFormat::setInField(bool on)
{
    setBooleanOption(kIn, on);
}

void FieldBasedFormat::setOutField(bool on)
{
    setBooleanOption(kOut, on);
}

void FieldBasedFormat::setSpeakerDelimiter(const QString &delimiter)
{
    setStringOption(kDelimiter, delimiter);
}

void FieldBasedFormat::setSpeakerField(bool on)
{
    setBooleanOption(kSpeaker, on);
}

// Has to run before the DOM is filled to affect its records. With "export_out" off and
// "export_duration" on, the records carry no out points, so there is nothing to take a duration
// from.
void FieldBasedFormat::configureDOM(CaptionsDOM &dom)
{
    dom.setParseOutPoints(getOutField());
    dom.setParseSpeakers(getSpeakerField());
    dom.setSpeakerDelimiter(getSpeakerDelimiter());
}

} // namespace Qix
