#pragma once

#include "base/FixedText.h"
#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/quoteengine/Security.h"
#include "frameworkapi/tradesettings/SetMgr.h"

#include <array>
#include <cstdint>

namespace tt::trading::dual {

#pragma pack(push, 1)
/// A code that +/- brings into a ticket's code box, as the settings file keeps it.
struct QuickVariety {
    std::array<char, 2> market{};  ///< "SZ", "SH", without an end
    FixedText<18> code;
};
#pragma pack(pop)
static_assert(sizeof(QuickVariety) == 20);

/// Which price a limit ticket fills in by itself.
enum class DefaultPrice : std::uint8_t { Counter = 1, Own = 2, Last = 3 };

/// What to do with the rest of an automatic close larger than the position.
enum class CloseExcess : std::int32_t { OpenTheRest = 0, Drop = 1 };

/// The settings of the two-ticket panel. Readers take a field when they act, so a change holds at its next use.
struct ZAZOROVERAVI_SET {
    std::int32_t codeSync = 0;
    std::int32_t enterConfirms = 1;
    std::int32_t switchAfterSending = 0;
    std::array<std::int32_t, 3> reserved = {0, 0, 1};
    std::int32_t defaultBuyWay = 0;
    std::int32_t defaultSellWay = 1;
    CloseExcess closeExcess = CloseExcess::OpenTheRest;
    std::int32_t depthPrompt = 0;
    std::int32_t depthLevels = 0;
    std::int32_t perOrderPrompt = 0;
    std::int32_t perOrderLimit = 0;
    std::int32_t noSuccessMessage = 0;
    std::int32_t quantityAfterPrice = 0;
    std::int32_t priceFromTheRight = 0;
    std::int32_t fillDefaultPrice = 1;
    DefaultPrice defaultPrice = DefaultPrice::Counter;
    std::int32_t sharePrompt = 0;
    std::int32_t shareLimit = 0;
    std::int32_t ctrlFKeysSend = 0;
    std::array<QuickVariety, 5> quickVarieties{};

    /// Whether an order of so many shares needs the large-quantity question.
    bool AsksForShares(std::int64_t shares) const { return sharePrompt && shares > shareLimit; }
};

/// The panel's settings, in "vqkvs_ZazorovEravi.set" of the user's folder, and their pages "常规", "证券交易" and
/// "衍生品交易". The defaults hold until the file is read.
class CZazorovEraviSetMgr : public CSetMgr {
public:
    CZazorovEraviSetMgr();

    ZAZOROVERAVI_SET m_set;
    /// Told after a page changed whether the quantity stands after the price.
    std::function<void()> onLayoutChanged = [] {};

    /// Reads the file of the user's folder, as each view is made: another terminal may have saved it since. Where there
    /// is none, or it cannot be read, the defaults hold and are written.
    void ReadSettings();

private:
    void OnUserPropertySet(PropertyPages& pages, int sheet) override;
    void OnSaveSetData() override;

    CVQDataChannelCtrl m_file;
};

/// The text of a quick variety's cell: its code and name, or one blank.
std::string QuickVarietyText(const QuickVariety& variety);
/// Takes what the user chose or typed: a chosen security whole, a typed text up to six characters before a blank,
/// which keeps the market.
void TakeQuickVariety(QuickVariety& variety, const std::optional<SecurityKey>& chosen, std::string_view typed);

}  // namespace tt::trading::dual
