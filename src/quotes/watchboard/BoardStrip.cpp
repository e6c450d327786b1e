#include "quotes/watchboard/BoardStrip.h"

#include "frameworkapi/ui/VQDraw.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/api/Requests.h"

namespace tt::quotes::watchboard {
namespace {

/// The saved blocks of board j: its market, its code and its book mode.
constexpr int SavedId(int board, int item)
{
    return 1 + 20 * board + item;
}

}  // namespace

CVQWnd_MutiPand::CVQWnd_MutiPand() = default;
CVQWnd_MutiPand::~CVQWnd_MutiPand() = default;

int CVQWnd_MutiPand::OnCreate()
{
    for (int i = 0; i < kBoardCount; ++i) {
        m_boards[i] = MakeWnd<CVQWnd_MiniMap>();
        m_boards[i]->Create("走势图", this, kFirstBoardId + i);
        RegisterSaveData(SavedId(i, 0), m_saved[i].market);
        RegisterSaveData(SavedId(i, 1), m_saved[i].code);
        RegisterSaveData(SavedId(i, 2), m_saved[i].mode);
    }
    ReadRegistSaveDataFromFrame();
    return 0;
}

void CVQWnd_MutiPand::OnSize(CSize)
{
    const CRect client = GetClientRect();
    for (int i = 0; i < kBoardCount; ++i) {
        m_boards[i]->MoveWindow(
            {client.left + i * kBoardWidth, client.top, client.left + (i + 1) * kBoardWidth, client.bottom});
        m_boards[i]->ShowWindow(true);
        // The board at the strip's new edge shows its hint in what is left of it.
        if (m_boards[i]->Security().code.empty())
            m_boards[i]->Invalidate();
    }
}

void CVQWnd_MutiPand::OnShowWindow(bool shown)
{
    if (!shown || !m_firstShow)
        return;
    m_firstShow = false;
    for (int i = 0; i < kBoardCount; ++i) {
        m_boards[i]->SetBookMode(static_cast<UINT>(m_saved[i].mode));
        m_boards[i]->SetSecurity(m_saved[i].code.view(), m_saved[i].market.view());
    }
}

void CVQWnd_MutiPand::OnBeforeSaveRegistSaveData()
{
    for (int i = 0; i < kBoardCount; ++i) {
        const CVQWnd_MiniMap& board = *m_boards[i];
        m_saved[i] = {.market = board.Security().market.view(),
                      .code = board.Security().code.view(),
                      .mode = static_cast<std::int32_t>(board.BookModeCommand())};
    }
    SaveRegistSaveDataToFrame();
}

// The data service tells the views' windows of its answers, of a reload and of a lost connection: each board acts on
// them for its own security.
bool CVQWnd_MutiPand::OnVQProcessor(std::uint32_t command, CommandValue argument)
{
    switch (command) {
    case FEED_NOTICE_PARTIAL:
    case FEED_NOTICE_DONE:
    case FEED_NOTICE_CLOSED:
    case DATA_NOTIFY_RELOAD:
        for (const OwnedWnd<CVQWnd_MiniMap>& board : m_boards)
            board->OnVQProcessor(command, argument);
        return true;
    default: return CVQWnd::OnVQProcessor(command, argument);
    }
}

void CVQWnd_MutiPand::OnDraw(CDC& dc)
{
    CVQDraw::draw_GradientFillNS(dc, GetClientRect(), 0x000000, 0x201810);
}

}  // namespace tt::quotes::watchboard
