#pragma once

#include "frameworkapi/miniquote/MiniBSHQ.h"

#include <memory>

namespace tt {

namespace miniquote {
struct DayLine;
}

/// The looks of the small intraday chart that `SetModeWidth` chooses.
namespace MiniMapMode {
enum : int {
    Price = 0,  ///< the day's price and average lines over the previous close, with a price scale at the right
};
}

/// A small intraday chart of one security: today's price and average lines. A click in it picks the last price.
class TT_API CVQWnd_MiniMap : public CVQWnd {
public:
    CVQWnd_MiniMap();
    ~CVQWnd_MiniMap() override;

    /// Binds the chart to a security; with an empty code it draws only its frame. A null window gets no clicks.
    void SetStockCode(std::string_view code, std::string_view market, HWND notify, UINT message);
    /// One of `MiniMapMode`, and the widest that the lines may be; the price scale takes the room beyond it.
    void SetModeWidth(int mode, int width);

    void TimerReflash() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;

private:
    void OnDraw(CDC& dc) override;
    void OnLButtonDown(UINT flags, CPoint point) override;

    std::unique_ptr<miniquote::DayLine> m_line;
    HWND m_notify = 0;
    UINT m_message = 0;
    int m_mode = MiniMapMode::Price;
    int m_width = 0;
};

}  // namespace tt
