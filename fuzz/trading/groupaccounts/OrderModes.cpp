// The multi-account desk's "OrderMode.Set", read as a re-order reads it: for each kind of order, its price source,
// the mode of that source and the offset shown. The input is the file's blocks without the checksum around them,
// which would turn nearly every mutation away.

#include "trading/accounts/groupaccounts/OrderModes.h"
#include "base/Files.h"
#include "common/SaveDataFile.h"
#include "driver/Fuzz.h"
#include "driver/KeptAside.h"

namespace tt::fuzz {

using namespace trading::groupaccounts;

std::vector<Bytes> Seeds()
{
    std::vector<PriceModeRecord> chosen;
    int row = 0;
    for (const OrderKind& kind : OrderKindTable()) {
        chosen.push_back(MakePriceModeRecord(kind, row % 5, row % 3 - 1));
        ++row;
    }
    OrderModeSettings settings;
    static_cast<void>(settings.Save(OrderModeSettings::DefaultFile(), chosen));
    const auto file = SaveDataFile::Load(OrderModeSettings::DefaultFile());
    return {file ? file->blocks.Encode() : Bytes()};
}

void Run(ByteView input)
{
    RemoveKeptAside();
    const auto blocks = SaveDataBlocks::Decode(input);
    const Bytes image = blocks ? SaveDataFile{"", *blocks}.Encode() : ToBytes(input);
    static_cast<void>(ReplaceFile(OrderModeSettings::DefaultFile(), image, Durability::Unsynced));
    const OrderModeSettings settings = OrderModeSettings::Load(OrderModeSettings::DefaultFile());
    if (settings.Records().size() > OrderModeSettings::kMostRecords)
        std::abort();
    for (const OrderKind& kind : OrderKindTable()) {
        if (const auto record = settings.Find(kind.side, kind.flag)) {
            static_cast<void>(record->Mode());
            static_cast<void>(ParseOffsetText(OffsetText(record->offset)));
        }
        static_cast<void>(FindChaseSetting(kind.flag, settings.Records(), kind.side));
    }
}

}  // namespace tt::fuzz
