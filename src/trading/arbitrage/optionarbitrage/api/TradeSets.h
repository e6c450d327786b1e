#pragma once

// How legs are ordered: the fixed table of trade types per leg kind and side, and the user's order settings of
// opening and closing, kept in "TradeSet\OptionArbitrage\TradeV2.Set" under the system folder.

#include "base/Export.h"
#include "base/Paths.h"
#include "trading/arbitrage/optionarbitrage/api/Records.h"

#include <mutex>
#include <span>
#include <string>

namespace tt::trading::optionarbitrage {

/// Which half of the settings: the opening or the closing.
enum TradeSetHalf : int { HALF_OPEN = 0, HALF_CLOSE = 1 };

/// The trade types that a leg may have: a fixed table; any thread.
class TT_API OptionTradeTypes {
public:
    /// The texts of the list of a leg kind (1 stock, 4 credit, 8 option) and side, each followed by ';'; with
    /// `kindFilter`, only the entries of that kind and side. `out` stays for any other leg kind.
    static void GetTradeTypeList(std::string& out, int legKind, char side, char kindFilter = 0);
    /// The entry of that text in the list of the leg kind and side; null when none.
    static const OPTRADETYPE* GetTradeType(std::string_view text, int legKind, char side);
    /// The entries of a list; empty for an unknown leg kind.
    static std::span<const OPTRADETYPE> List(int legKind, char side);
    /// The text of a side, kind and covered flag, whatever the leg kind; empty for an unknown side.
    static std::string GetTradeTypeText(char side, char kind, char covered);
};

/// The user's order settings. On the window thread.
class TT_API OptionTradeSets {
public:
    explicit OptionTradeSets(Path file);
    /// Reads the settings of another file from now on: a document opened after another's.
    void UseFile(Path file);

    const TLTRADESET& GetTradeSet() const { return m_set; }
    /// Takes one half of `set` (HALF_OPEN or HALF_CLOSE; another value takes nothing) and hands the file to the writer
    /// behind the window thread; one that cannot be written is logged, and the settings hold until the program ends.
    void SaveTradeSet(const TLTRADESET& set, int half);
    /// The stock and credit block (leg kind 1 or 4) or the option block (8) of a half; null otherwise.
    const LEGKINDSET* GetLegTradeSet(int legKind, int half) const;
    /// When the account's type differs from the one of the half's stock block, puts the block's trade types back to
    /// "直接买入" and "直接卖出" and writes the file. The caller copies the account in.
    void SetLegKindText(const ACCTINFO& account, int half);

    /// The settings of a first start.
    static TLTRADESET Defaults();
    /// "TradeSet\OptionArbitrage\TradeV2.Set" of the terminal's own folder.
    static Path DefaultFile();

private:
    void Load();

    Path m_file;
    TLTRADESET m_set;
};

}  // namespace tt::trading::optionarbitrage
