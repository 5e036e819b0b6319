#pragma once

#include <QString>

#include <exception>
#include <stdexcept>

namespace Qix {

/// The program's own failures (with KeyError, NotImplementedError, TypeError, ValueError).
/// Thrown inside a folder's code and caught at its public boundary; never through the event loop.
class QixException : public std::runtime_error
{
public:
    QixException()
        : std::runtime_error(std::string())
    {}
    explicit QixException(const QString &message)
        : std::runtime_error(message.toStdString())
        , m_message(message)
    {}

    const QString &message() const { return m_message; }
    /// Never set by the program.
    int errorNumber() const { return 0; }

private:
    QString m_message;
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
