#pragma once

#include <QString>

#include <utility>
#include <variant>

namespace Qix {

/// Why an operation that depends on the outside world did not give its value.
enum class ErrorCode {
    Failed,       ///< anything not covered below
    Cancelled,    ///< the user or the caller stopped it; a normal outcome, not a failure
    NotFound,     ///< a file, key, record or item that is not there
    AccessDenied, ///< the file system or a peer refused
    InvalidInput, ///< damaged or unreadable input (file, tool output, typed text)
    Unsupported,  ///< a known kind of input this program cannot handle (newer schema, format)
    IoError,      ///< reading or writing failed part-way
    Timeout,      ///< a process, a request or a lock did not answer in time
};

/// A failure with its code and a detail for the log and the user-facing message.
struct Error
{
    ErrorCode code = ErrorCode::Failed;
    QString detail;

    bool isCancelled() const { return code == ErrorCode::Cancelled; }
};

/// A value or an Error. Functions that can fail for outside reasons return this.
template<typename T> class Result
{
public:
    Result(T value)
        : m_data(std::move(value))
    {}
    Result(Error error)
        : m_data(std::move(error))
    {}

    bool hasValue() const { return m_data.index() == 0; }
    explicit operator bool() const { return hasValue(); }

    const T &value() const & { return std::get<0>(m_data); }
    T &value() & { return std::get<0>(m_data); }
    T &&value() && { return std::get<0>(std::move(m_data)); }
    const T *operator->() const { return &std::get<0>(m_data); }
    T *operator->() { return &std::get<0>(m_data); }
    const T &operator*() const & { return value(); }
    T &operator*() & { return value(); }

    T valueOr(T fallback) const { return hasValue() ? value() : std::move(fallback); }

    const Error &error() const { return std::get<1>(m_data); }

private:
    std::variant<T, Error> m_data;
};

/// Result of an operation that gives no value.
template<> class Result<void>
{
public:
    Result() = default;
    Result(Error error)
        : m_error(std::move(error))
        , m_failed(true)
    {}

    bool hasValue() const { return !m_failed; }
    explicit operator bool() const { return hasValue(); }
    const Error &error() const { return m_error; }

private:
    Error m_error;
    bool m_failed = false;
};

inline Error makeError(ErrorCode code, QString detail)
{
    return Error{code, std::move(detail)};
}

} // namespace Qix
