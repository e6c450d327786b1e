#pragma once

#include "frameworkapi/quoteengine/Classes.h"

#include <unordered_map>

namespace tt {
class CMenu;
}

namespace tt::charts {

/// One attention mark, as "MyEyes.set" stores it.
struct StockEye {
    FixedText<17> code;
    std::int8_t level = 0;
    FixedText<4> market;
    std::uint8_t reserved[2] = {};
    std::int32_t date = 0;  ///< yyyymmdd
};
static_assert(sizeof(StockEye) == 28 && offsetof(StockEye, date) == 24);

/// The securities that the user has marked with an attention level.
class AttentionMarks {
public:
    static constexpr int kHighestLevel = 3;
    /// As a level: removes every mark. As a date: today.
    static constexpr int kRemoveAll = -1, kToday = -1;

    /// Sets a mark; level 0 removes it.
    void SetStockEye(std::string_view code, std::string_view market, int level, int date = 0);
    /// The level at a position in the code table of a `ListKind`; 0 without a mark.
    int GetStockEyeInfo(StockPosition position, int listKind) const;
    /// The level of a security.
    int GetStockEyeInfo(std::string_view code, std::string_view market) const;
    /// Appends the levels; the items act by themselves. False for an unknown security.
    bool CreateStockEyeMenu(std::string_view code, std::string_view market, CMenu& menu);
    /// Looks the positions up again, after the code tables have changed.
    void LocaleStockEyeRecord();
    /// Has the marked securities' quotes sent, unless they are already.
    void Subscribe();

    /// Read and write the current user's file.
    void Read();
    void Save();

private:
    std::vector<StockEye> m_marks;
    std::array<std::unordered_map<StockPosition, int>, 2> m_levels;  ///< by ListKind
    bool m_subscribed = false;
};

}  // namespace tt::charts
