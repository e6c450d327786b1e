#pragma once

#include "frameworkapi/framework/DataChannelCtrl.h"
#include "frameworkapi/framework/SaveBehind.h"
#include "quotes/hub/classes/model/ClassInfo.h"

namespace tt::quotes {

/// Registers `info` as the blocks of a class document's file. Whatever is read into it is checked and mended.
void RegisterDocumentData(CVQDataChannelCtrl& channel, VQINDEX_ClassInfo& info);

/// A class file as servers deliver it (".syc", ".syh"): a document without its remarks and its last two columns.
struct CVQIndexClassSave {
    /// The content of such a file's bytes; nothing when they are damaged or hold no classes.
    static std::optional<VQINDEX_ClassInfo> ReadClassFile(std::span<const std::uint8_t> image);
    /// Writes one, behind the window: a failure is shown to the user, and `told` hears how it went.
    static bool SaveClassFile(const std::filesystem::path& file, VQINDEX_ClassInfo info, SaveTold told = {});
};

}  // namespace tt::quotes
