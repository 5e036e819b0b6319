#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <stdexcept>

namespace Qix {

/// The call stack where an exception was made: the return addresses of at most MaxFrames frames,
/// innermost first. Taking it costs a walk of the stack, not the symbol look-up.
class CallStack
{
public:
    static constexpr int MaxFrames = 32;

    /// The frames of the caller of capture() and above.
    static CallStack capture();

    bool isEmpty() const { return m_count == 0; }
    int size() const { return m_count; }
    /// One entry per frame, "module(function+0xoffset)", the module by its file name alone (no
    /// folder), "module(+0xoffset)" when the symbol is not exported, "??" when not even the
    /// module is known.
    QStringList frames() const;

private:
    std::array<void *, MaxFrames> m_addresses{};
    int m_count = 0;
};

/// The program's own failures (with KeyError, NotImplementedError, TypeError, ValueError).
/// Thrown inside a folder's code and caught at its public boundary; never through the event loop.
/// Each records the call stack where it was made, for the bug report of an error no code caught.
class QixException : public std::runtime_error
{
public:
    QixException()
        : std::runtime_error(std::string())
        , m_stack(CallStack::capture())
    {}
    explicit QixException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_stack(CallStack::capture())
    {}

    const QString &message() const { return m_message; }
    /// Never set by the program.
    int errorNumber() const { return 0; }
    /// Where the exception was made.
    const CallStack &callStack() const { return m_stack; }

private:
    QString m_message;
    CallStack m_stack;
};

/// The text of a caught failure for logs and messages: the exception's message, "unknown
/// error" for anything that is no std::exception, nothing for no failure.
inline QString describeException(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const QixException &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace Qix
