#pragma once

#include "quotes/watchboard/QuoteBoard.h"

#include <array>

namespace tt::quotes::watchboard {

/// "多列个股盘口": sixteen boards side by side, each with the security and the book mode that it was left with.
class CVQWnd_MutiPand : public CVQWnd {
public:
    static constexpr int kBoardCount = 16;
    static constexpr int kBoardWidth = 220;
    static constexpr int kFirstBoardId = 1010;

    CVQWnd_MutiPand();
    ~CVQWnd_MutiPand() override;

    CVQWnd_MiniMap& Board(int index) { return *m_boards[index]; }

    void OnBeforeSaveRegistSaveData() override;
    bool OnVQProcessor(std::uint32_t command, CommandValue argument) override;
    void OnDraw(CDC& dc) override;

protected:
    int OnCreate() override;
    void OnSize(CSize size) override;
    void OnShowWindow(bool shown) override;

private:
    /// What is kept of a board.
    struct Saved {
        FixedText<4> market;
        FixedText<16> code;
        std::int32_t mode = kDefaultBookMode;
    };

    std::array<OwnedWnd<CVQWnd_MiniMap>, kBoardCount> m_boards;
    std::array<Saved, kBoardCount> m_saved;
    bool m_firstShow = true;
};

}  // namespace tt::quotes::watchboard
