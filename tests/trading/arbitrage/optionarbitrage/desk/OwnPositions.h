#pragma once

// The fixture of a window test that opens positions: the engine over the paper accounts and managers of the test's own,
// whose folder starts empty, since other tests leave theirs on file.

#include "support/trading/TradingTest.h"
#include "trading/arbitrage/optionarbitrage/OwnDesk.h"

#include <string_view>

namespace tt::trading::optionarbitrage {

class OwnPositionsTest : public test::TradingTest {
protected:
    /// The managers under `folder`, beside the program's own.
    explicit OwnPositionsTest(std::string_view folder) : desk(folder) { desk.engine.Start(&owner); }
    ~OwnPositionsTest() override { desk.engine.Stop(); }

    test::NoticeWindow owner;
    OwnDesk desk;
};

}  // namespace tt::trading::optionarbitrage
