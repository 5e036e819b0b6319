/*
 * Holds the table of actions that shortcuts can run and answers lookups in it by position or by
 * id. The table is one list shared by the whole process and starts empty, so InitRemote has to run
 * before the lookups; until then no id is found. Filling it appends one immutable definition per
 * action, and the order of those calls is the order that positions count in. Lookups hand out
 * shared pointers, so a definition stays valid for its holder even after the table is rebuilt.
 */
#include "input/remoteutils.h"

#include "base/qixassert.h"
#include "input/qz_shortcut.h"

using namespace Qt::StringLiterals;

namespace Qix {

// The list is created on the first call, which makes it usable from other static initializers
// whatever their order. It is returned by reference, so changes made through it are seen by all
// the lookups.
QList<std::shared_ptr<const RemoteDefinition>> &RemoteUtils::gRemoteDefinitions()
{
    static QList<std::shared_ptr<const RemoteDefinition>> definitions;
    return definitions;
}

void RemoteUtils::InitRemote()
{
    defineRemoteActions();
}

void RemoteUtils::defineRemoteActions()
{
    // Clearing first makes a repeated call rebuild the table instead of doubling its rows.
    gRemoteDefinitions().clear();
    // Shortcuts refer to a row by its id, so a changed id would leave existing shortcuts pointing
    // at nothing or at another action. Ids are independent of position: the first row has id 3.
    // Moving a row changes only its position, while a new row needs an id that isn't used yet.
    const auto add = &RemoteUtils::addRemoteDefinition;
    add(3, u"Toggle Pause and Play"_s, true, u"SECONDS"_s, QVariant(qint64(0)),
        u"Pauses if playing and plays if paused. If you enter a non-zero skip value, "
        u"then this command will back up that many seconds before resuming play."_s);
    add(5, u"Skip Back"_s, true, u"SECONDS"_s, QVariant(qint64(5)),
        u"Backs up as many seconds as you define without changing the current state. "
        u"This is useful for those “what did she say?” moments."_s);
    add(8, u"Skip Forward"_s, true, u"SECONDS"_s, QVariant(qint64(5)),
        u"Skip forward as many seconds as you define without changing the current state. "
        u"This is useful to skip past content while trying to find something specific."_s);
    // Rows of type NONE carry an invalid QVariant as default, the one value validateParamType
    // accepts for that type.
    add(1, u"Stop"_s, true, u"NONE"_s, QVariant(),
        u"Stops playback. For digital media, there is no difference between Stop and "
        u"Pause."_s);
    add(2, u"Pause"_s, true, u"NONE"_s, QVariant(),
        u"Pauses playback. For digital media, there is no difference between Stop and "
        u"Pause."_s);
    // The background flag is false for the rows that work with the transcript or its snippets, and
    // true for those that only drive the media.
    add(6, u"Insert Current Time"_s, false, u"NONE"_s, QVariant(),
        u"Similar to the “Insert Time...” menu item. Note that if the cursor is on an "
        u"existing timecode, that timecode will be replaced by the current time."_s);
    add(10, u"Play"_s, true, u"NONE"_s, QVariant(), u"Play the media at the current play rate."_s);
    // Zero is a real default here, not a missing one: the type still has a parameter, so the
    // automatic name reads "Play until Released (0 sec)" when none is stored.
    add(7, u"Play until Released"_s, true, u"SECONDS"_s, QVariant(qint64(0)),
        u"Play the media at the current play rate as long as the trigger is held down. "
        u"Once the trigger is released, playback pauses. If you enter a non-zero skip "
        u"value, then when the trigger is released, you will back up that many seconds."_s);
    // Rates are factors of normal speed, so 1.0 is shown as 1.0x and 2.0 as twice as fast. Playing
    // backwards is a matter of the action: its default rate is positive too.
    add(13, u"Play at Custom Rate"_s, true, u"RATE"_s, QVariant(1.0),
        u"Play the media at a specific speed. Use the Rate slider to play the media "
        u"slower or faster than normal."_s);
    add(20, u"Play Backwards"_s, true, u"NONE"_s, QVariant(),
        u"Play the media backwards at the current play rate."_s);
    add(23, u"Play Backwards at Custom Rate"_s, true, u"RATE"_s, QVariant(1.0),
        u"Play the media backwards at a specific speed. Use the Rate slider to play the "
        u"media slower or faster than normal."_s);
    add(15, u"Cue"_s, true, u"RATE"_s, QVariant(2.0),
        u"Play the media until the triggering button is released. Use the Rate slider to "
        u"play the media slower or faster than normal."_s);
    add(25, u"Review"_s, true, u"RATE"_s, QVariant(2.0),
        u"Play the media backwards until the triggering button is released. Use the Rate "
        u"slider to play the media slower or faster than normal."_s);
    add(11, u"Fast Forward"_s, true, u"NONE"_s, QVariant(),
        u"Fast Forward the media at a default “fast” rate. For greater control over "
        u"playback speed, use Play with a custom rate."_s);
    add(21, u"Rewind"_s, true, u"NONE"_s, QVariant(),
        u"Rewind the media at a default “fast” rate. For greater control over playback "
        u"speed, use Play Backwards with a custom rate."_s);
    add(12, u"Advance One Frame"_s, true, u"NONE"_s, QVariant(),
        u"Advance the media one frame. This has the side effect of pausing playback."_s);
    add(22, u"Rewind One Frame"_s, true, u"NONE"_s, QVariant(),
        u"Rewind the media one frame. This has the side effect of pausing playback."_s);
    add(14, u"Jump To End"_s, true, u"NONE"_s, QVariant(),
        u"Move to the end of the media. Note that for certain kinds of media, this may "
        u"not be instantaneous."_s);
    add(24, u"Jump To Beginning"_s, true, u"NONE"_s, QVariant(),
        u"Move to the beginning of the media. Note that for certain kinds of media, this "
        u"may not be instantaneous."_s);
    add(62, u"Go To Next Timecode"_s, false, u"NONE"_s, QVariant(),
        u"Jump to the next timecode in your transcript, where “next” means the earliest "
        u"timecode in the transcript that is later than the current time. If there are "
        u"no later timecodes, QixNoterra will beep."_s);
    add(63, u"Go To Previous Timecode"_s, false, u"NONE"_s, QVariant(),
        u"Jump to the previous timecode in your transcript, where “previous” means the "
        u"latest timecode in the transcript that is earlier than the current time. If "
        u"there are no earlier timecodes, QixNoterra will beep."_s);
    add(60, u"Select Next Timecode"_s, false, u"NONE"_s, QVariant(),
        u"Select the next timecode in your transcript, where “next” means the first "
        u"timecode QixNoterra finds after the currently selected text (or cursor "
        u"location if no text is selected). QixNoterra will also jump to this point in "
        u"the media. If no timecode is found, QixNoterra will beep."_s);
    add(61, u"Select Previous Timecode"_s, false, u"NONE"_s, QVariant(),
        u"Select the previous timecode in your transcript, where “previous” means the "
        u"first timecode QixNoterra finds before the currently selected text (or cursor "
        u"location if no text is selected). QixNoterra will also jump to this point in "
        u"the media. If no timecode is found, QixNoterra will beep."_s);
    // The stored form of this type has at most one decimal, so a finer step such as 0.12 would be
    // written as 0.1.
    add(40, u"Change Play Rate"_s, true, u"DELTA_RATE"_s, QVariant(0.1),
        u"Change the current play rate by a given amount."_s);
    add(31, u"Set Play Rate"_s, true, u"RATE"_s, QVariant(1.0),
        u"Set the current play rate to a defined value."_s);
    add(41, u"Change Volume"_s, true, u"DELTA_VOLUME"_s, QVariant(qint64(10)),
        u"Change the current volume by a given amount."_s);
    add(42, u"Mute"_s, true, u"NONE"_s, QVariant(), u"Mute/unmute the audio."_s);
    // Volumes and sizes are whole percentages, not fractions: 50 is displayed as 50%, whereas 0.5
    // would be rounded to a whole number.
    add(32, u"Set Volume"_s, true, u"VOLUME"_s, QVariant(qint64(50)),
        u"Set the volume to a defined value."_s);
    add(30, u"Set Size"_s, true, u"SIZE"_s, QVariant(qint64(100)),
        u"Set the size of the video to a specific value."_s);
    add(4, u"Skip Back/Toggle Combination"_s, true, u"SECONDS"_s, QVariant(qint64(5)),
        u"This command shoehorns the best of “Toggle Pause and Play” and “Skip Back” "
        u"into one shortcut. Press it once to toggle between Pause and Play. Press "
        u"quickly more than once to skip back a predefined number of seconds. Try it, "
        u"you'll like it!"_s);
    // This id has to equal QZ_Shortcut::SnippetAction, which decides whether a shortcut is a
    // snippet. The automatic name is then the text itself rather than the description; this
    // default has 21 characters and so appears uncut.
    add(50, u"Insert Snippet"_s, false, u"TEXT"_s, QVariant(u"{$TIME} Speaker Name:"_s),
        u"Inserts a predefined chunk of text into the transcript."_s);
    add(51, u"Select Snippet"_s, false, u"NONE"_s, QVariant(),
        u"Similar to the “Insert Snippet...” menu item. Displays the Snippets window so "
        u"you may easily select a snippet to enter into the transcript."_s);
}

// The id isn't checked against the rows already there. A second row with the same id would be
// counted and reachable by position, but a lookup by id would still return the first.
void RemoteUtils::addRemoteDefinition(qint64 id, const QString &description, bool backgroundSafe,
                                      const QString &paramType, const QVariant &paramDefault,
                                      const QString &helpText)
{
    gRemoteDefinitions().append(std::make_shared<const RemoteDefinition>(
        id, description, backgroundSafe, paramType, paramDefault, helpText));
}

qint64 RemoteUtils::countRemoteDefinitions()
{
    return gRemoteDefinitions().size();
}

std::shared_ptr<const RemoteDefinition> RemoteUtils::nthRemoteDefinition(qint64 position)
{
    // Positions start at 1: position 1 gives Toggle Pause and Play, and the last valid one equals
    // the count. Zero or anything beyond the count fails the assertion.
    QIX_ASSERT(position >= 1 && position <= countRemoteDefinitions(), return {});
    return gRemoteDefinitions().at(position - 1);
}

std::shared_ptr<const RemoteDefinition> RemoteUtils::getRemoteDefinition(qint64 id)
{
    // A linear scan is needed because the rows aren't sorted by id. The result is empty for an id
    // the table lacks, so callers must test it before use.
    for (const auto &definition : gRemoteDefinitions()) {
        if (definition->id() == id)
            return definition;
    }
    return {};
}

QString RemoteUtils::getRemoteDefinitionDescription(const QZ_Shortcut &shortcut,
                                                    const QLocale &locale)
{
    // The locale affects only how a numeric parameter is written; descriptions and snippet texts
    // come out the same in each. An unknown action gets the fixed text below, not the name from
    // RemoteDefinition::unknownDefinition.
    if (const auto definition = getRemoteDefinition(shortcut.action))
        return definition->getAutoName(shortcut, locale);
    return u"(Unknown shortcut)"_s;
}

} // namespace Qix
