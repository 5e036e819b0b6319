/*
 * Records a call stack in two stages. capture stores bare return addresses, which is cheap enough
 * for every exception made; frames looks up modules and symbols only when someone asks for the
 * text.
 */
#include "base/qixexception.h"

#include "base/zyl_debug.h"

#include <QFileInfo>

#include <dlfcn.h>
#include <execinfo.h>

using namespace Qt::StringLiterals;

namespace Qix {

CallStack CallStack::capture()
{
    // One more than kept: the first frame is this function itself.
    std::array<void *, MaxFrames + 1> addresses{};
    // backtrace fills at most 33 slots, and the loop skips slot 0, so m_count cannot pass the 32
    // that m_addresses holds.
    const int count = ::backtrace(addresses.data(), int(addresses.size()));
    CallStack stack;
    for (int i = 1; i < count; ++i)
        stack.m_addresses[stack.m_count++] = addresses[i];
    return stack;
}

static QString hex(quintptr value)
{
    return u"0x"_s + QString::number(value, 16);
}

QStringList CallStack::frames() const
{
    QStringList entries;
    entries.reserve(m_count);
    for (int i = 0; i < m_count; ++i) {
        const auto address = reinterpret_cast<quintptr>(m_addresses[i]);
        Dl_info info{};
        if (::dladdr(m_addresses[i], &info) == 0 || !info.dli_fname) {
            // An unknown frame still gets an entry, so the list stays in step with size().
            entries.append(u"??"_s);
            continue;
        }
        // The file name only: a folder would put the user's paths into a report.
        const QString module = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        if (info.dli_sname && info.dli_saddr) {
            // The offset counts from the symbol's start: address 0x1234 in a function at 0x1200
            // gives "+0x34". Without a symbol it counts from the module's load address instead.
            entries.append(module + u'(' + ZYL_Debug::demangledName(info.dli_sname) + u'+'
                           + hex(address - reinterpret_cast<quintptr>(info.dli_saddr)) + u')');
        } else {
            entries.append(module + u"(+"_s
                           + hex(address - reinterpret_cast<quintptr>(info.dli_fbase)) + u')');
        }
    }
    return entries;
}

} // namespace Qix
