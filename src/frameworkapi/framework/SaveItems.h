#pragma once

#include "base/Export.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace tt {

/// What a saved block is for. A display scheme carries every block that is not `State`.
enum class SaveClass : std::uint8_t { State = 0, Font = 2, Color = 4, Setting = 8 };

/// A value that is stored as its bytes. It must hold no pointer.
template <class T>
concept PlainData = std::is_trivially_copyable_v<T> && !std::is_pointer_v<T>;

/// The most elements that are restored into an array for which no limit is given.
inline constexpr std::size_t kAnyCount = 0x7FFFFFFF;

/// The items of one stored record, by id. One function describes a record for both saving and reading:
///
///     void Describe(SaveItems& items, Remark& remark) { items.Item(1, remark.key); items.Item(2, remark.text); }
///
/// On reading, an item that is missing keeps its present value, and so does the end of a record that has grown.
class TT_API SaveItems {
public:
    /// A number, a fixed text, a fixed array or a plain record.
    template <PlainData T>
    void Item(int id, T& value)
    {
        Elements(id, sizeof(T), 1, 1, [&](std::size_t) -> void* { return &value; });
    }

    /// An array of plain records; at most `most` are restored.
    template <PlainData T>
    void Item(int id, std::vector<T>& values, std::size_t most = kAnyCount)
    {
        Elements(id, sizeof(T), values.size(), most, [&](std::size_t count) -> void* {
            values.resize(count);
            return values.data();
        });
    }

    /// A text of any length.
    virtual void Item(int id, std::string& text) = 0;

    /// A record with items of its own.
    template <class T, class Describe>
    void Record(int id, T& record, Describe describe)
    {
        Nested(
            id, 1, 1, [](std::size_t) {}, [&](SaveItems& items, std::size_t) { describe(items, record); });
    }

    /// A vector or deque of such records, or of `std::unique_ptr`s to them. Reading starts from new records.
    template <class Container, class Describe>
    void Records(int id, Container& records, std::size_t most, Describe describe)
    {
        const auto renew = [&](std::size_t count) {
            records.clear();
            records.resize(count);
        };
        Nested(id, records.size(), most, renew,
               [&](SaveItems& items, std::size_t index) { describe(items, Object(records[index])); });
    }

    /// Whether values are being restored; for an item that is stored in another form than it is kept in.
    virtual bool IsReading() const = 0;

protected:
    ~SaveItems() = default;

    /// Saves or restores an array; `storage(n)` sizes it to n elements and gives their address.
    virtual void Elements(int id, std::size_t size, std::size_t count, std::size_t most,
                          const std::function<void*(std::size_t)>& storage) = 0;
    /// Saves or restores described records; `renew(n)` comes before they are restored.
    virtual void Nested(int id, std::size_t count, std::size_t most, const std::function<void(std::size_t)>& renew,
                        const std::function<void(SaveItems&, std::size_t)>& describe) = 0;

private:
    template <class T>
    static T& Object(T& record)
    {
        return record;
    }

    template <class T>
    static T& Object(std::unique_ptr<T>& record)
    {
        if (!record)
            record = std::make_unique<T>();
        return *record;
    }
};

}  // namespace tt
