#pragma once

#include <memory>
#include <vector>

namespace tt::formula {

/// Storage for a line's or a formula series' values. A value added without one given is left unset rather than zeroed,
/// so that a result that its function writes whole is not cleared first: whoever wants zeros asks for them
/// (`resize(n, 0.0)`, `assign(n, 0.0)`). Lines and series share it, so that a line can take a series' values whole.
template <class T>
struct UnsetAllocator : std::allocator<T> {
    using std::allocator<T>::allocator;

    template <class U>
    void construct(U* place) noexcept
    {
        ::new (static_cast<void*>(place)) U;
    }
    template <class U, class... Arguments>
    void construct(U* place, Arguments&&... arguments)
    {
        std::construct_at(place, std::forward<Arguments>(arguments)...);
    }
};
using LineValues = std::vector<double, UnsetAllocator<double>>;

}  // namespace tt::formula
