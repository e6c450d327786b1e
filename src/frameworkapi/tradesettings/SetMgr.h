#pragma once

// The trading settings that every trading module shares: the user's fee rates, with their settings page, and the base
// of each module's own settings manager. docs/trade-settings.md tells how a module builds on it.
//
//     class CMySetMgr : public CSetMgr {
//         void OnUserPropertySet(PropertyPages& pages, int sheet) override;  // the module's own pages
//         void OnSaveSetData() override;                                     // the module's own file
//     };
//
//     bool CMyView::OnSetPropertyInfo(PropertyPages& pages)
//     {
//         m_settings.RefreshPropertyInfo();
//         m_settings.SetPropertyInfo(pages);
//         return true;
//     }
//     void CMyView::OnChangePropertyItemInfo(const PropertyChange& change)
//     {
//         m_settings.IsRestFEE(change);
//         m_settings.SaveSetData();
//     }

#include "base/Export.h"

#include <cstddef>
#include <memory>
#include <string_view>

namespace tt {

class CWnd;
class PropertyPages;
struct PropertyChange;
namespace platform {
class FeeRateStore;
}

/// The fee rates of ordinary stock accounts on one exchange. Rates are per 10,000 of the amount, the fee in yuan.
struct StockFeeRates {
    float buyRate = 0;         ///< commission on buying stocks
    float sellRate = 0;        ///< commission on selling stocks
    float buyExtraRate = 0;    ///< charged beside the commission on a purchase: the transfer fee
    float sellExtraRate = 0;   ///< beside the commission on a sale: stamp duty and the transfer fee
    float fundBuyRate = 0;     ///< commission on buying funds, ETFs among them, in any account
    float fundSellRate = 0;    ///< commission on selling funds
    float creationRate = 0;    ///< ETF creation, on the value of the units created
    float redemptionRate = 0;  ///< ETF redemption, on the value of the units redeemed
    float minimumFee = 0;      ///< the least commission of one order
    float reserved[4] = {};

    bool operator==(const StockFeeRates&) const = default;
};
static_assert(sizeof(StockFeeRates) == 52 && offsetof(StockFeeRates, minimumFee) == 32);

/// The fee rates of credit accounts on one exchange; interest is in percent a year.
struct CreditFeeRates {
    float buyRate = 0;
    float sellRate = 0;
    float reserved1 = 0;
    float lendingSaleRate = 0;  ///< commission on selling borrowed securities
    float buyExtraRate = 0;
    float sellExtraRate = 0;
    float financingInterest = 0;  ///< on money borrowed to buy
    float lendingInterest = 0;    ///< on securities borrowed to sell
    float minimumFee = 0;
    float reserved2[4] = {};

    bool operator==(const CreditFeeRates&) const = default;
};
static_assert(sizeof(CreditFeeRates) == 52 && offsetof(CreditFeeRates, lendingInterest) == 28);

/// The fees of one kind of option, in yuan per contract or per 10,000 of the amount.
struct OptionFeeRates {
    float contractFee = 0;       ///< fixed, per contract traded
    float exerciseFixedFee = 0;  ///< fixed, per contract exercised
    float premiumRate = 0;       ///< on the premium paid or received
    float exerciseRate = 0;      ///< on the strike amount of an exercise

    bool operator==(const OptionFeeRates&) const = default;
};
static_assert(sizeof(OptionFeeRates) == 16);

/// All fee rates, as the fee-rate file stores them: 66 single-precision words.
struct FEERATEALLDATA {
    StockFeeRates shanghai;         ///< words 0 to 12
    StockFeeRates shenzhen;         ///< words 13 to 25
    CreditFeeRates shenzhenCredit;  ///< words 26 to 38
    CreditFeeRates shanghaiCredit;  ///< words 39 to 51
    OptionFeeRates stockOptions;    ///< words 52 to 55: options on stocks
    OptionFeeRates fundOptions;     ///< words 56 to 59: options on funds (ETFs)
    float minimumOptionFee = 0;     ///< the least fee of one option order
    float marginMultiple = 1;       ///< the broker's margin over the exchange's
    float reserved[4] = {};

    bool operator==(const FEERATEALLDATA&) const = default;
};
static_assert(sizeof(FEERATEALLDATA) == 264 && offsetof(FEERATEALLDATA, shenzhen) == 52 &&
              offsetof(FEERATEALLDATA, shenzhenCredit) == 104 && offsetof(FEERATEALLDATA, shanghaiCredit) == 156 &&
              offsetof(FEERATEALLDATA, stockOptions) == 208 && offsetof(FEERATEALLDATA, fundOptions) == 224 &&
              offsetof(FEERATEALLDATA, minimumOptionFee) == 240 && offsetof(FEERATEALLDATA, marginMultiple) == 244);

/// The rates that a user who has set none trades at.
TT_API FEERATEALLDATA DefaultFeeRates();

/// The fee-rate file, in the user's data folder.
inline constexpr std::string_view kFeeRateFileName = "vqkvs_FeeRate.set";

/// The base of a trading module's settings manager. The fee rates are the user's, one set for the whole terminal:
/// every manager shows and edits the same, and an edit in one module holds at once in all.
class TT_API CSetMgr {
public:
    CSetMgr();
    CSetMgr(const CSetMgr&) = delete;
    CSetMgr& operator=(const CSetMgr&) = delete;
    virtual ~CSetMgr();

    /// Makes the pages the module view's own, so that they can be shown again when the rates change. Once, when the
    /// view is created.
    void Init(CWnd* owner);
    /// Reads the fee rates again, as another terminal may have saved them, and shows them anew if the owner's pages
    /// are open. When the view is shown or activated.
    void RefreshPropertyInfo();
    /// Adds the module's pages (`OnUserPropertySet`) and then the fee-rate page.
    void SetPropertyInfo(PropertyPages& pages);
    /// Told of every edit on the pages. True when it changed the fee rates: their own cells, or "恢复默认费率", which
    /// puts the default rates back. Those rates hold from now on and are written by the next `SaveSetData`.
    bool IsRestFEE(const PropertyChange& change);
    /// Writes the fee rates if they changed, then lets the module write its own settings (`OnSaveSetData`).
    void SaveSetData();
    /// The fee rates now. Any thread may call.
    FEERATEALLDATA GetFeeRateSetData() const;

protected:
    /// Adds the module's own pages; `sheet` is the index that the first of them takes.
    virtual void OnUserPropertySet(PropertyPages& /*pages*/, int /*sheet*/) {}
    /// Writes the module's own settings file.
    virtual void OnSaveSetData() {}

private:
    std::shared_ptr<platform::FeeRateStore> m_rates;
    CWnd* m_owner = nullptr;
};

}  // namespace tt
