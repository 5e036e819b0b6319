/*
 * Copies a provider's attributes into label/value texts once, at construction, so later changes in
 * the provider don't show here. The constructor builds each section as a list and hands it to
 * addSection(), which stores it in a hash and records its name in a separate list, because the
 * hash has no order of its own. Audio, video and misc sections exist just when there is something
 * to put in them, so callers should test hasSection() or walk sectionNames(). toJsonString() works
 * from the stored texts and needs no provider.
 */
#include "media/mediainformation.h"

#include "media/mediaformats.h"
#include "media/mediaprovider.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace Qix {

QString MediaInformation::boolToString(bool value)
{
    return value ? u"Yes"_s : u"No"_s;
}

MediaInformation::MediaInformation(const MediaProvider &provider)
{
    const MediaAttributes &a = provider.attrs();

    QList<Pair> general;
    general.append({u"Name"_s, provider.getMedia().name()});
    general.append({u"Duration"_s, provider.rawEndTime().toString(TimeCode::RateMilliseconds, false,
                                                                  false, u'.')});
    // The false asks for byte units; the data rates below pass true for bit units.
    general.append({u"Data Size"_s, MediaFormats::sizeFormat(double(a.dataSize), false)});
    // A provider that claims an embedded time code without its start shows none.
    const bool embedded = a.hasEmbeddedTimecode && a.embeddedStartTime.has_value();
    general.append({u"Embedded Timecode"_s, boolToString(embedded)});
    // The start time may be read here because embedded is true just when the optional holds a
    // value.
    if (embedded) {
        general.append(
            {u"Embedded Frame Rate"_s, TimeCode::frameRateAsString(a.embeddedFrameRate)});
        general.append({u"Embedded Start Time"_s,
                        a.embeddedStartTime->toString(a.embeddedFrameRate, false, false, u'.')});
    }
    if (!a.embeddedSourceName.isEmpty())
        general.append({u"Embedded Source Name"_s, a.embeddedSourceName});
    addSection(u"general"_s, general);

    addSection(u"features"_s, {
                                  {u"Precise Timing"_s, boolToString(a.hasPreciseTiming)},
                                  {u"Get Position"_s, boolToString(a.canGetPosition)},
                                  {u"Set Position"_s, boolToString(a.canSetPosition)},
                                  {u"Play Variable Rate"_s, boolToString(a.canPlayVariableRate)},
                                  {u"Native Step Forward"_s, boolToString(a.canStep)},
                                  {u"Native Step Backward"_s, boolToString(a.canStepBack)},
                              });

    if (a.hasAudio) {
        QList<Pair> audio;
        audio.append({u"Audio Format"_s, a.audioFormat});
        // A frequency of zero or less counts as unknown and leaves the line out.
        if (a.audioHertz > 0)
            audio.append({u"Audio Frequency"_s, QString::number(a.audioHertz) + u" Hz"_s});
        // sizeFormat() doesn't convert bytes to bits, so the rate must already be in bits per
        // second.
        audio.append({u"Data Rate"_s, MediaFormats::sizeFormat(a.audioRate, true) + u"/sec"_s});
        addSection(u"audio"_s, audio);
    }
    if (a.hasVideo) {
        addSection(
            u"video"_s,
            {
                {u"Video Format"_s, a.videoFormat},
                {u"Resolution"_s, QString::number(a.width) + u" x "_s + QString::number(a.height)},
                {u"Encoded FPS"_s,
                 a.videoFrameRate == 0 ? u"Unknown"_s : QString::number(a.videoFrameRate, 'g', 10)},
                {u"Data Rate"_s, MediaFormats::sizeFormat(a.videoRate, true) + u"/sec"_s},
            });
    }
    // Sorted so that the misc lines come in the same order whatever order the container gives its
    // keys in.
    QStringList keys = a.extraAttributes.keys();
    std::sort(keys.begin(), keys.end());
    QList<Pair> misc;
    for (const QString &key : keys)
        misc.append({key, a.extraAttributes.value(key).toString()});
    if (!misc.isEmpty())
        addSection(u"misc"_s, misc);
}

void MediaInformation::addSection(const QString &name, const QList<Pair> &pairs)
{
    // Adding a name again replaces its pairs but keeps its first place, so no name is listed
    // twice.
    if (!m_sections.contains(name))
        m_sectionNames.append(name);
    m_sections.insert(name, pairs);
}

QString MediaInformation::toJsonString() const
{
    // QJsonObject orders its keys itself, so the text has "audio" before "general" whatever the
    // section order, and a label repeated within a section keeps its last value.
    QJsonObject root;
    for (const QString &name : m_sectionNames) {
        QJsonObject section;
        for (const Pair &pair : m_sections.value(name))
            section.insert(pair.first, pair.second);
        root.insert(name, section);
    }
    return QString::fromUtf8(QJsonDocument(root).toJson(QJsonDocument::Indented));
}

} // namespace Qix
