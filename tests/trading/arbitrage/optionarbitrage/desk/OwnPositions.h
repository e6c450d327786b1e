#pragma once

// The fixture of a window test that opens positions: the engine over the paper accounts, and a folder of positions of
// the test's own that starts empty, since other tests leave theirs on file.

#include "support/saves/RemoveFolder.h"
#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/api/Engine.h"
#include "trading/arbitrage/optionarbitrage/api/Positions.h"

#include <string_view>

namespace tt::trading::optionarbitrage {

class OwnPositionsTest : public test::TradingTest {
protected:
    /// The positions under `folder`, beside the program's own.
    explicit OwnPositionsTest(std::string_view folder) : m_root(TLMgr::DefaultRoot().parent_path() / folder)
    {
        OptionArbitrageEngine::Start(&owner);
        test::RemoveFolder(m_root);
        TLMgr::GetInstance().UseRoot(m_root);
    }
    ~OwnPositionsTest() override
    {
        OptionArbitrageEngine::Stop();
        TLMgr::GetInstance().UseRoot(TLMgr::DefaultRoot());
    }

    const Path& Root() const { return m_root; }

    test::NoticeWindow owner;

private:
    Path m_root;
};

}  // namespace tt::trading::optionarbitrage
