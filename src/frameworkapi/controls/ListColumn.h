#pragma once

#include "base/Bytes.h"
#include "frameworkapi/controls/ListCtrl.h"

#include <functional>
#include <string_view>
#include <type_traits>
#include <variant>

namespace tt {

/// What a column reads from a row. It decides the text, and the order when the column is sorted.
using ListValue = std::variant<std::int64_t, double, std::string>;

/// How a column shows a number.
enum class ListFormat {
    Plain,       ///< with the column's decimals
    Date,        ///< yyyymmdd as 2024/01/31
    Time,        ///< hhmmss as 09:30:00
    Seconds,     ///< seconds of the day as 09:30:00
    Percentage,  ///< 0 to 100 as a bar
};

/// What may be said of a column beyond its title, width and value.
struct ListColumnOptions {
    int id = 0;  ///< lets `OnGetRecordItemInfo` tell the columns apart
    ListFormat format = ListFormat::Plain;
    int decimals = 0;
    double divisor = 1;                   ///< the shown number is the value divided by this
    std::optional<ListAlign> align = {};  ///< by default texts stand left and numbers right
    bool hidden = false;
    /// Widens to its longest text, as `ListHead::growsToText`. Numbers always do: a number cut short cannot be read.
    bool growsToText = false;
};

/// A column of a `CVQSelectList`, whatever its row type.
struct TT_API VQLISTCTRL_HEAD : ListColumnOptions {
    std::string title;
    int width = 0;
    std::function<ListValue(const void* row)> value;
    std::function<void(const void* row, ListCell& cell)> decorate;

    /// The text of this column for a row.
    std::string Text(const void* row) const;
};

/// A column over rows of type `Row`. Its value is a member pointer or a function of the row, giving a
/// number or a text. `decorateCell` may then change the cell's text, colours and mark.
///
///     {"时间", 72, &Order::time, {.format = ListFormat::Time}},
///     {"委托价格", 72, &Order::price, {.decimals = 3, .divisor = 10000}},
///     {"类别", 56, [](const Order& order) { return SideText(order); }},
///     {"盈亏", 60, &Order::profit, {}, [](const Order& order, ListCell& cell) { cell.textColor = ...; }},
template <class Row>
struct ListColumn : VQLISTCTRL_HEAD {
    template <class Getter>
    requires std::is_invocable_v<const Getter&, const Row&>
    ListColumn(std::string_view caption, int pixels, Getter getter, const ListColumnOptions& options = {},
               std::function<void(const Row&, ListCell&)> decorateCell = {})
    {
        using Value = std::remove_cvref_t<std::invoke_result_t<const Getter&, const Row&>>;
        constexpr bool isNumber = std::is_arithmetic_v<Value> || std::is_enum_v<Value>;

        static_cast<ListColumnOptions&>(*this) = options;
        title = caption;
        width = pixels;
        align = options.align.value_or(isNumber ? ListAlign::Right : ListAlign::Left);
        growsToText = options.growsToText || isNumber;
        value = [getter](const void* row) -> ListValue {
            const Row& typed = *static_cast<const Row*>(row);
            if constexpr (std::is_floating_point_v<Value>)
                return static_cast<double>(Read(typed, getter));
            else if constexpr (isNumber)
                return static_cast<std::int64_t>(Read(typed, getter));
            else
                return std::string(std::string_view(std::invoke(getter, typed)));
        };
        if (decorateCell)
            decorate = [decorateCell](const void* row, ListCell& cell) {
                decorateCell(*static_cast<const Row*>(row), cell);
            };
    }

private:
    /// Rows are often packed records, whose number fields may lie unaligned.
    template <class Getter>
    static auto Read(const Row& row, const Getter& getter)
    {
        if constexpr (std::is_member_object_pointer_v<Getter>) {
            return ReadMember(row, getter);
        } else {
            return std::invoke(getter, row);
        }
    }
};

/// `column`, standing blank on the rows whose figure is not known yet (`unknown` holds), so that none reads as a
/// figure.
template <class Row, class Unknown>
requires std::is_invocable_r_v<bool, const Unknown&, const Row&> ListColumn<Row>
BlankWhileUnknown(ListColumn<Row> column, Unknown unknown)
{
    column.decorate = [decorate = std::move(column.decorate), unknown](const void* row, ListCell& cell) {
        if (decorate)
            decorate(row, cell);
        if (unknown(*static_cast<const Row*>(row)))
            cell.text = " ";
    };
    return column;
}

/// `column`, reading "-.--" on the rows whose figure is not known (`unknown` holds), never as a figure of 0.
template <class Row, class Unknown>
requires std::is_invocable_r_v<bool, const Unknown&, const Row&> ListColumn<Row> NotKnownWhen(ListColumn<Row> column,
                                                                                              Unknown unknown)
{
    column.decorate = [decorate = std::move(column.decorate), unknown](const void* row, ListCell& cell) {
        if (decorate)
            decorate(row, cell);
        if (unknown(*static_cast<const Row*>(row)))
            cell.text = "-.--";
    };
    return column;
}

}  // namespace tt
