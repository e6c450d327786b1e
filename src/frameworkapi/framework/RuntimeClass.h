#pragma once

#include <concepts>
#include <memory>

namespace tt {

/// Names a class that the framework creates later: `RuntimeClassOf<CVQCalcView>()`.
template <class T>
struct RuntimeClassOf {
};

/// A default-constructible class derived from `Base`, or none. Test an object's kind with `dynamic_cast`.
template <class Base>
class CRuntimeClass {
public:
    constexpr CRuntimeClass() = default;

    template <std::derived_from<Base> T>
    constexpr CRuntimeClass(RuntimeClassOf<T>)
        : m_create([]() -> std::unique_ptr<Base> { return std::make_unique<T>(); })
    {
    }

    /// A new object of the class; null when there is no class.
    std::unique_ptr<Base> CreateObject() const { return m_create ? m_create() : nullptr; }

    explicit operator bool() const { return m_create != nullptr; }

private:
    std::unique_ptr<Base> (*m_create)() = nullptr;
};

}  // namespace tt
