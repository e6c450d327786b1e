#include "base/Paths.h"
#include "platform/login/Passwords.h"
#include "support/ui/UiTest.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <utility>

namespace tt {
namespace {

bool KeychainLoaded()
{
    void* handle = dlopen((ProgramFolder() / TT_KEYCHAIN_LIBRARY).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle)
        dlclose(handle);
    return handle != nullptr;
}

// The keychain's library stays out of the program until a password is first asked of it; then it is loaded and found
// whole, and a password that it does not hold reads as empty, with or without a keychain service on the machine.
TEST(Keychain, IsLoadedWhenFirstAskedAndKeptThen)
{
    const test::UiDriver ui;
    // Once loaded, the library stays as long as the process: this test repeated in it finds it there.
    static bool askedBefore = false;
    EXPECT_EQ(KeychainLoaded(), std::exchange(askedBefore, true));
    EXPECT_EQ(platform::RecallPassword("nobody"), "");
    EXPECT_TRUE(KeychainLoaded());
    platform::ForgetPassword("nobody");
    EXPECT_TRUE(KeychainLoaded());
}

}  // namespace
}  // namespace tt
