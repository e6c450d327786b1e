#pragma once

#include <optional>
#include <string>
#include <utility>

namespace tt {

/// Why something did not work, in words for the user.
struct Failure {
    std::string reason;
};

/// Success (`return {};`), or a Failure.
class [[nodiscard]] Status {
public:
    Status() = default;
    Status(Failure failure) : m_failure(std::move(failure)) {}

    explicit operator bool() const { return !m_failure; }
    /// Empty on success.
    std::string Reason() const { return m_failure ? m_failure->reason : std::string(); }

private:
    std::optional<Failure> m_failure;
};

/// A value, or a Failure.
template <class T>
class [[nodiscard]] Result {
public:
    Result(T value) : m_value(std::move(value)) {}
    Result(Failure failure) : m_reason(std::move(failure.reason)) {}

    explicit operator bool() const { return m_value.has_value(); }
    T& operator*() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T* operator->() { return &*m_value; }
    const T* operator->() const { return &*m_value; }
    /// Empty on success.
    const std::string& Reason() const { return m_reason; }

private:
    std::optional<T> m_value;
    std::string m_reason;
};

}  // namespace tt
