#pragma once

#include <cstddef>

/// Pins a record's size and the offsets of its fields: TT_LAYOUT(Row, 12, (price, 4), (quantity, 8)).
/// Rows that extend a common beginning are not of standard layout, but packed they have only one.
#define TT_LAYOUT(Record, size, ...)                                                                                   \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Winvalid-offsetof\"")                            \
        TT_LAYOUT_RESCAN(TT_LAYOUT_FIELDS(Record, __VA_ARGS__))                                                        \
            _Pragma("GCC diagnostic pop") static_assert(sizeof(Record) == (size))

#define TT_LAYOUT_FIELDS(Record, first, ...)                                                                           \
    TT_LAYOUT_FIELD(Record, TT_LAYOUT_UNWRAP first) __VA_OPT__(TT_LAYOUT_NEXT TT_LAYOUT_CALL(Record, __VA_ARGS__))
#define TT_LAYOUT_FIELD(...) TT_LAYOUT_ASSERT(__VA_ARGS__)
#define TT_LAYOUT_ASSERT(Record, field, offset) static_assert(offsetof(Record, field) == (offset));
#define TT_LAYOUT_UNWRAP(...) __VA_ARGS__

// The preprocessor does not recurse: each rescan expands one more field, 40 in all.
#define TT_LAYOUT_CALL ()
#define TT_LAYOUT_NEXT() TT_LAYOUT_FIELDS
#define TT_LAYOUT_RESCAN(...) TT_LAYOUT_RESCAN13(TT_LAYOUT_RESCAN13(TT_LAYOUT_RESCAN13(__VA_ARGS__)))
#define TT_LAYOUT_RESCAN13(...) TT_LAYOUT_RESCAN4(TT_LAYOUT_RESCAN4(TT_LAYOUT_RESCAN4(__VA_ARGS__)))
#define TT_LAYOUT_RESCAN4(...) TT_LAYOUT_RESCAN1(TT_LAYOUT_RESCAN1(TT_LAYOUT_RESCAN1(__VA_ARGS__)))
#define TT_LAYOUT_RESCAN1(...) __VA_ARGS__
