#pragma once

// "OrderMode.Set": for each kind of order (buy, sell to close, financed buy ...) the quote price that a re-order
// takes and the price units it moves by. The chase of a batch reads them.

#include "base/Export.h"
#include "base/FixedText.h"
#include "base/Paths.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tt::trading::groupaccounts {

/// The repurchase kinds of the kind table, with the leg as their qualifier. Their letters are the table's own: an
/// order's side 'o' is a financed buy and 'p' a short sale (SIDE_FINANCING_BUY, SIDE_LENDING_SELL).
inline constexpr char KIND_REPO = 'o', KIND_REVERSE_REPO = 'p';
inline constexpr char REPO_LEG_REPURCHASE = 'A', REPO_LEG_BUYBACK = 'B';

/// One kind of order: its side and its qualifier (the open/close flag of futures, the credit kind of stocks).
struct OrderKind {
    char side = 0;
    char flag = 0;  ///< 0 for none
    std::string_view text;

    bool operator==(const OrderKind& other) const { return side == other.side && flag == other.flag; }
};

/// The kinds that the price-mode panel can offer, in the order it shows them.
TT_API std::span<const OrderKind> OrderKindTable();

/// A kind's price source and offset as the file keeps them.
struct PriceModeRecord {
    char key[2] = {};  ///< side and qualifier
    FixedText<16> text;
    char reserved[2] = {};
    std::int32_t source = 0;  ///< a row of the plain price-mode list
    std::int32_t offset = 0;  ///< price units, signed

    bool Is(char side, char flag) const { return key[0] == side && key[1] == flag; }
    /// The price mode of the source row.
    int Mode() const;
};
static_assert(sizeof(PriceModeRecord) == 28);

/// The stored kinds; none when the file is missing or damaged.
class TT_API OrderModeSettings {
public:
    /// "GroupAccounts/OrderMode.Set" in the user's data folder.
    static Path DefaultFile();
    /// The most records the file keeps.
    static constexpr std::size_t kMostRecords = 100;

    static OrderModeSettings Load(const Path& file);

    /// The stored record of a kind.
    std::optional<PriceModeRecord> Find(char side, char flag) const;
    /// Takes the chosen rows into the stored ones and writes the file; gives back the rows taken. Kinds stored
    /// earlier and not chosen now stay. Nothing is written when no row was chosen.
    std::vector<PriceModeRecord> Save(const Path& file, std::span<const PriceModeRecord> chosen);

    const std::vector<PriceModeRecord>& Records() const { return m_records; }

private:
    std::vector<PriceModeRecord> m_records;
};

/// A record for a kind with a source row and an offset.
TT_API PriceModeRecord MakePriceModeRecord(const OrderKind& kind, int source, int offset);

/// The price mode and units of the first setting of a side and qualifier; none when there is no such setting.
struct ChasePriceSetting {
    int mode = 0;
    int units = 0;
};
TT_API std::optional<ChasePriceSetting> FindChaseSetting(char flag, std::span<const PriceModeRecord> settings,
                                                         char side);

/// The offset that a text of the offset list stands for: "不浮动" 0, "加n单位" n, "减n单位" -n, anything else 0.
TT_API int ParseOffsetText(std::string_view text);
/// The text of an offset, also of one that the list lacks.
TT_API std::string OffsetText(int offset);

}  // namespace tt::trading::groupaccounts
