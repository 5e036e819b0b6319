/*
 * Gives a test a virtual SDL joystick: the constructor attaches and opens it, press() sets its
 * buttons, and unplug() or the destructor detaches it. A failed attach only leaves the handle
 * null, so check isValid() before pressing.
 */
#pragma once

#include <SDL.h>

namespace QixTest {

/// A virtual joystick of SDL, opened so the test can press its buttons.
class VirtualJoystick
{
public:
    VirtualJoystick(const char *name, SDL_JoystickType type, int buttons, Uint32 buttonMask = 0,
                    Uint32 axisMask = 0, int axes = 0)
    {
        SDL_VirtualJoystickDesc desc;
        // Fields not set below, the callbacks among them, have to be zero.
        SDL_zero(desc);
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = Uint16(type);
        desc.nbuttons = Uint16(buttons);
        desc.naxes = Uint16(axes);
        desc.button_mask = buttonMask;
        desc.axis_mask = axisMask;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0)
            return;
        m_joystick = SDL_JoystickOpen(index);
        m_instance = SDL_JoystickInstanceID(m_joystick);
    }
    ~VirtualJoystick()
    {
        unplug();
        if (m_joystick)
            SDL_JoystickClose(m_joystick);
    }

    bool isValid() const { return m_joystick != nullptr; }
    void press(int button, bool down) { SDL_JoystickSetVirtualButton(m_joystick, button, down); }
    void unplug()
    {
        // Device indices shift as joysticks come and go, so the device is found by its instance
        // id; a second call finds none and does nothing.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == m_instance) {
                SDL_JoystickDetachVirtual(i);
                return;
            }
        }
    }

private:
    SDL_Joystick *m_joystick = nullptr;
    SDL_JoystickID m_instance = -1;
};

} // namespace QixTest
