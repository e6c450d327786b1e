#pragma once

#include "frameworkapi/framework/VQWnd.h"

#include <memory>

namespace tt {

namespace miniquote {
struct DayLine;
}

/// A futures contract against its index through the day: both as changes from their previous close, and the basis
/// (contract less index) below them.
class TT_API CVQWnd_MiniCompareMap : public CVQWnd {
public:
    CVQWnd_MiniCompareMap();
    ~CVQWnd_MiniCompareMap() override;

    void SetStockCode(std::string_view code, std::string_view market, std::string_view indexCode,
                      std::string_view indexMarket);

    void TimerReflash() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    void OnDraw(CDC& dc) override;

    std::unique_ptr<miniquote::DayLine> m_contract;
    std::unique_ptr<miniquote::DayLine> m_index;
};

}  // namespace tt
