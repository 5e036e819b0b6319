/*
 * Gives each listener its own liveness token; copying or assigning never shares or replaces one.
 */
#include "base/zyl_listener.h"

namespace Qix {

ZYL_Listener::ZYL_Listener()
    : m_alive(std::make_shared<char>(0))
{}

ZYL_Listener::ZYL_Listener(const ZYL_Listener &)
    : ZYL_Listener()
{}

ZYL_Listener &ZYL_Listener::operator=(const ZYL_Listener &)
{
    return *this;
}

ZYL_Listener::~ZYL_Listener() = default;

} // namespace Qix
