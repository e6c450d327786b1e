#pragma once

// The pair desk's settings: the four pair templates in "VQPair.set" of the user's folder, their page "期现配对设置",
// and the index futures contracts and indexes whose quotes the desk keeps live.

#include "base/FixedText.h"
#include "base/Paths.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradechannel/RecordLayout.h"
#include "frameworkapi/tradesettings/SetMgr.h"
#include "frameworkapi/ui/Guid.h"
#include "trading/core/api/DeskQuotes.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tt::trading::pairs {

/// A price level of a template, "卖⑤" to "买⑤".
enum PriceLevel : std::uint8_t { LEVEL_ASK5, LEVEL_ASK1 = 4, LEVEL_LAST, LEVEL_BID1, LEVEL_BID5 = 10 };

/// One pair: what the stock or the credit ticket and the futures ticket are filled with. Stored as it is.
struct PAIRTEMPLATE {
    FixedText<32> szStockCode;
    std::uint8_t nStockDir = 0;  ///< 0 "买入", 1 "卖出"
    std::uint8_t reserved33[7] = {};
    double dStockQty = 0;
    std::uint8_t nStockPrice = 0;  ///< a PriceLevel
    std::uint8_t reserved49[7] = {};
    FixedText<32> szCreditCode;
    std::uint8_t nCreditDir = 0;  ///< "买入" … "卖券还款"
    std::uint8_t reserved89[7] = {};
    double dCreditQty = 0;
    std::uint8_t nCreditPrice = 0;
    std::uint8_t reserved105[7] = {};
    std::uint8_t nFutContract = 0;  ///< "IF当月" … "IC隔季"
    std::uint8_t nFutDir = 0;       ///< "买入开仓" … "卖出平仓"
    std::uint8_t reserved114[6] = {};
    double dFutQty = 0;
    std::uint8_t nFutPrice = 0;
    std::uint8_t reserved129[7] = {};
};
TT_LAYOUT(PAIRTEMPLATE, 136, (nStockDir, 32), (dStockQty, 40), (nStockPrice, 48), (szCreditCode, 56), (nCreditDir, 88),
          (dCreditQty, 96), (nCreditPrice, 104), (nFutContract, 112), (nFutDir, 113), (dFutQty, 120), (nFutPrice, 128));

inline constexpr int kTemplateCount = 4;

/// The quote field of a price level; the last price for an unknown one.
int PriceLevelField(int level);

/// The contract of a template's choice: the first to fourth IF, IH or IC contract of the code table by expiry. Empty
/// when the table has no such contract.
std::string ContractOfChoice(int choice);
/// The index that a contract follows: 000300 for IF, 999987 for IH, 990905 for IC. Empty for another prefix.
std::string_view IndexOfContract(std::string_view contract);

/// The module's settings manager: the process has one, in the desk's services, and a test makes its own. It also keeps
/// the quotes of the index futures and their indexes pushed.
class CPairSetMgr : public CSetMgr {
public:
    CPairSetMgr();

    /// Reads the templates; a first start writes the defaults.
    void ReadTemplates();
    const PAIRTEMPLATE* Template(int number) const
    {
        return number >= 0 && number < std::ssize(m_templates) ? &m_templates[number] : nullptr;
    }
    std::vector<PAIRTEMPLATE>& Templates() { return m_templates; }
    /// Subscribes the contracts of today's code table and the three indexes through `quotes`; -1 without contracts.
    long RefreshContracts(DeskQuotes& quotes);
    /// The securities subscribed: the contracts, then the indexes.
    const std::vector<SecurityKey>& Securities() const { return m_securities; }

private:
    void UseUserFolder();
    void OnUserPropertySet(PropertyPages& pages, int sheet) override;
    void OnSaveSetData() override;

    std::vector<PAIRTEMPLATE> m_templates;
    CVQDataChannelCtrl m_file;
    Path m_readFrom;  ///< the file that the templates were last read from
    GUID m_subscriber = UuidCreate();
    std::uint32_t m_served = 0;
    std::vector<SecurityKey> m_securities;
};

/// The four templates of a first start.
std::vector<PAIRTEMPLATE> DefaultTemplates();

}  // namespace tt::trading::pairs
