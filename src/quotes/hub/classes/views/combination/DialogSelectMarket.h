#pragma once

#include "frameworkapi/controls/Dialog.h"

#include <array>

namespace tt::quotes {

/// The dialog "选择市场": a check box for each of the first 16 markets that are in use.
class CDialog_SelectMarket : public CVQDialog {
public:
    static constexpr int kMarkets = 16;

    /// Offers the markets of `allowed`, with those of `selected` checked.
    CDialog_SelectMarket(std::uint32_t allowed, std::uint32_t selected);

    /// The checked markets, after "确定".
    std::uint32_t Selected() const;

protected:
    void OnInitDialog(Form& form) override;
    bool OnOK() override;

private:
    std::uint32_t m_allowed;
    std::array<int, kMarkets> m_checked{};
};

/// The short names of the markets of a mask, in market order and without separator.
std::string MarketNames(std::uint32_t mask);

}  // namespace tt::quotes
