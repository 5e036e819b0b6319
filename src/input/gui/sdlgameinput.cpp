/*
 * Opens the joysticks SDL finds at construction and reads their buttons and axes on request. Each
 * SdlDevice lists its elements once, and a caller's element index leads through that list to SDL's
 * own button or axis number. Values change only when update() runs, since SDL's events are
 * switched off. An unplugged device is closed but keeps its place, so device indexes stay the same
 * for the life of the object.
 */
#include "input/gui/sdlgameinput.h"

#include "base/gui/workarounds.h"
#include "base/logger.h"

#include <QStringList>

#include <SDL.h>

using namespace Qt::StringLiterals;

namespace Qix {

namespace {

constexpr qint64 PressedValue = 128;

/// Text of a name SDL reports (UTF-8 by its contract); a name that is not valid UTF-8 keeps
/// its readable part.
QString sdlText(const char *text)
{
    // SDL gives a null name when it knows none; that becomes an empty text.
    if (!text)
        return QString();
    const EncodedString name = Workarounds::nameWithEncoding(EncodedString{QByteArray(text), {}});
    return Workarounds::safeToText(name, "UTF-8"_ba).valueOr(QString::fromUtf8(name.bytes));
}

class SdlDevice : public GameInputDevice
{
public:
    explicit SdlDevice(int index)
    {
        // The name is read before opening, so a device that fails to open can still be named in
        // the log.
        m_name = sdlText(SDL_JoystickNameForIndex(index));
        if (SDL_IsGameController(index))
            m_controller = SDL_GameControllerOpen(index);
        // A joystick obtained from a controller belongs to that controller. If opening as a
        // controller fails, the device is opened as a plain joystick instead.
        m_joystick
            = m_controller ? SDL_GameControllerGetJoystick(m_controller) : SDL_JoystickOpen(index);
        if (!m_joystick) {
            Logger::warning(u"input"_s, u"Could not open the input device %1: %2"_s.arg(
                                            m_name, sdlText(SDL_GetError())));
            // The object stays in the device list with its name but without elements, and
            // isAttached() answers false.
            return;
        }
        if (m_controller)
            listControllerElements();
        else
            listJoystickElements();
    }

    ~SdlDevice() override { close(); }

    QString name() const override { return m_name; }
    int elementCount() const override { return int(m_elements.size()); }
    std::optional<QString> elementName(int index) const override
    {
        if (index < 0 || index >= m_elements.size())
            return std::nullopt;
        return m_elements.at(index).name;
    }
    qint64 elementValue(int index) const override
    {
        // A closed device must be caught here, as its handles are null. Its elements keep their
        // names but read 0.
        if (index < 0 || index >= m_elements.size() || !isAttached())
            return 0;
        // Index and number can differ: if a controller has only SDL's buttons 0 and 3, element 1
        // carries number 3.
        const Element &element = m_elements.at(index);
        if (m_controller) {
            if (element.kind == Kind::Button) {
                const auto button = SDL_GameControllerButton(element.number);
                return SDL_GameControllerGetButton(m_controller, button) ? PressedValue : 0;
            }
            return SDL_GameControllerGetAxis(m_controller, SDL_GameControllerAxis(element.number));
        }
        if (element.kind == Kind::Button)
            return SDL_JoystickGetButton(m_joystick, element.number) ? PressedValue : 0;
        // Axes give SDL's raw signed 16-bit value, from -32768 to 32767, not the 0 or 128 of a
        // button.
        return SDL_JoystickGetAxis(m_joystick, element.number);
    }
    // The joystick handle doubles as the attached flag: it is set for controllers too, and close()
    // clears it.
    bool isAttached() const override { return m_joystick != nullptr; }

    /// After SDL's update: an unplugged device lets go of its handle and reads as gone.
    void checkAttached()
    {
        if (m_joystick && !SDL_JoystickGetAttached(m_joystick))
            close();
    }

private:
    enum class Kind { Button, Axis };
    struct Element
    {
        Kind kind;
        int number;
        QString name;
    };

    // Lists only what this controller has, buttons before axes, and keeps SDL's number with each
    // element because gaps are left out of the list.
    void listControllerElements()
    {
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b) {
            const auto button = SDL_GameControllerButton(b);
            if (SDL_GameControllerHasButton(m_controller, button))
                m_elements.append(
                    {Kind::Button, b, sdlText(SDL_GameControllerGetStringForButton(button))});
        }
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const auto axis = SDL_GameControllerAxis(a);
            if (SDL_GameControllerHasAxis(m_controller, axis))
                m_elements.append({Kind::Axis, a,
                                   u"Axis "_s + sdlText(SDL_GameControllerGetStringForAxis(axis))});
        }
    }

    void listJoystickElements()
    {
        const int buttons = SDL_JoystickNumButtons(m_joystick);
        // SDL counts from 0 and the names from 1. With 4 buttons and 2 axes, elements 0 to 3 are
        // "Button 1" to "Button 4", and elements 4 and 5 are "Axis 1" and "Axis 2".
        for (int b = 0; b < buttons; ++b)
            m_elements.append({Kind::Button, b, u"Button "_s + QString::number(b + 1)});
        const int axes = SDL_JoystickNumAxes(m_joystick);
        for (int a = 0; a < axes; ++a)
            m_elements.append({Kind::Axis, a, u"Axis "_s + QString::number(a + 1)});
    }

    void close()
    {
        // Closing the controller also releases its joystick, so exactly one of the two calls may
        // run.
        if (m_controller)
            SDL_GameControllerClose(m_controller);
        else if (m_joystick)
            SDL_JoystickClose(m_joystick);
        // Clearing both handles makes a second call do nothing, as when the destructor follows an
        // unplugging.
        m_controller = nullptr;
        m_joystick = nullptr;
    }

    QString m_name;
    SDL_GameController *m_controller = nullptr;
    SDL_Joystick *m_joystick = nullptr;
    QList<Element> m_elements;
};

} // namespace

SdlGameInput::SdlGameInput()
{
    // The polls check the foreground themselves; SDL must not stop reading in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) != 0) {
        Logger::warning(u"input"_s,
                        u"Input devices are not available: "_s + sdlText(SDL_GetError()));
        // m_started stays false, so update() and the destructor make no SDL calls and the device
        // list stays empty.
        return;
    }
    m_started = true;
    // State is read by polling; queued events would only pile up unread.
    SDL_JoystickEventState(SDL_IGNORE);
    SDL_GameControllerEventState(SDL_IGNORE);
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i)
        m_devices.append(std::make_shared<SdlDevice>(i));
}

SdlGameInput::~SdlGameInput()
{
    m_devices.clear(); // closes every handle before SDL stops
    // SDL counts the starts of a subsystem, so this must be matched with a successful start in the
    // constructor.
    if (m_started)
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
}

int SdlGameInput::deviceCount() const
{
    return int(m_devices.size());
}

std::shared_ptr<GameInputDevice> SdlGameInput::device(int index) const
{
    return index >= 0 && index < m_devices.size() ? m_devices.at(index) : nullptr;
}

void SdlGameInput::update()
{
    if (!m_started)
        return;
    // Refreshes plain joysticks and controllers alike, and has to come before the check below,
    // which reads the attached state it updates.
    SDL_JoystickUpdate();
    // The cast holds because the constructor puts nothing but SdlDevice objects into the list.
    for (const auto &device : m_devices)
        static_cast<SdlDevice &>(*device).checkAttached();
}

} // namespace Qix
