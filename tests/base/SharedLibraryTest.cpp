#include "base/SharedLibrary.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

// A library of the program's folder that is missing, or lacks an entry, is refused with a reason that names it. (The
// libraries that load whole are those of printing, the keychain and spreadsheets, in their own tests.)
TEST(ProgramLibrary, RefusesAMissingLibraryOrOneThatLacksAnEntry)
{
    constexpr LibraryEntry<void()> kMissing{"NoSuchEntry"};
    const auto missingFile = LoadProgramLibrary("libNoSuchModule.so", "测试模块", [](EntryFinder& find) {
        ADD_FAILURE() << "no library to find entries in";
        return find(kMissing);
    });
    ASSERT_FALSE(missingFile);
    EXPECT_TRUE(missingFile.Reason().starts_with("无法载入测试模块: ")) << missingFile.Reason();
    EXPECT_NE(missingFile.Reason().find("libNoSuchModule.so"), std::string::npos) << "the loader's own reason";

    const auto lacking = LoadProgramLibrary("libBase.so", "基础模块", [](EntryFinder& find) { return find(kMissing); });
    ASSERT_FALSE(lacking);
    EXPECT_EQ(lacking.Reason(), "基础模块缺少入口");
}

}  // namespace
}  // namespace tt
