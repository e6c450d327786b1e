#pragma once

// The desk's managers of a test's own and the engine over them, so that no test shares a manager with another. They
// keep their files in a folder of the test's own beside the program's, which starts empty: other tests leave theirs on
// file.

#include "support/saves/RemoveFolder.h"
#include "trading/arbitrage/optionarbitrage/desk/DeskManagers.h"

#include <string_view>

namespace tt::trading::optionarbitrage {

/// The test's folder, emptied before the managers that keep their files in it are made.
struct OwnFolder {
    explicit OwnFolder(Path folder) : root(std::move(folder)) { test::RemoveFolder(root); }

    const Path root;
};

struct OwnDesk : OwnFolder, DeskManagers {
    /// Under `folder`, beside the program's own folders.
    explicit OwnDesk(std::string_view folder)
        : OwnFolder(OptionPositionBook::DefaultRoot().parent_path() / folder), DeskManagers(DeskFiles::Under(root))
    {
    }
};

}  // namespace tt::trading::optionarbitrage
