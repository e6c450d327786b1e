#include "base/Files.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/framework/VQWnd.h"

#include <gmock/gmock.h>

#include <link.h>

#include <fstream>
#include <span>
#include <utility>

namespace tt {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::Field;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

auto Failed(const char* plugin)
{
    return Field(&PluginFailure::plugin, plugin);
}

/// What the sample libraries journal as they are prepared: only the first opening in the process prepares them, as they
/// stay mapped, whichever test opens them first.
std::string PreparingSamples()
{
    static bool prepared = false;
    return std::exchange(prepared, true) ? "" : "prepare ";
}

TEST(Resources, PluginsOfBothKindsStartInOrderAndFailuresSpareTheRest)
{
    const Path folder = DataPath("plugins");
    ASSERT_TRUE(CreateFolder(folder));
    for (const char* library : {"libSampleConvention.so", "libSampleExtension.so", "libBase.so"})
        std::filesystem::create_symlink(Path(SAMPLE_PLUGINS) / library, folder / library);
    std::ofstream(folder / "plugins.list") << "libSampleConvention.so\nlibGone.so\n../libEvil.so\nlibBase.so\n"
                                              "libSampleExtension.so\n";

    // Opened twice, first ahead of the loading: a library is prepared once, before any resource is made.
    const std::string preparing = PreparingSamples();
    PreloadResourceLibrarys(folder / "plugins.list");
    EXPECT_THAT(LoadResourceLibrarys(folder / "plugins.list"),
                ElementsAre(Failed("libGone.so"), Failed("../libEvil.so"), Failed("libBase.so")));
    EXPECT_THAT(StartResources(), ElementsAre(Failed("Refusing")));
    EXPECT_EQ(GetRegisterString("Journal", 0), preparing + "newA newX newB createA createX createB initA initB ");
    EXPECT_EQ(GetResourceData("Ticket", 40, 2).Int(), 42);
    EXPECT_FALSE(GetResourceData("Refusing", 40, 2));

    ReleaseResources();
    EXPECT_EQ(GetResourceClass("Data"), nullptr);
}

TEST(Resources, TheLoadingTakesWhatThePreloadingOpenedAndOpensWhatTheListGainedSince)
{
    const Path folder = DataPath("later");
    ASSERT_TRUE(CreateFolder(folder));
    for (const char* library : {"libToolbox.so", "libFramework.so"})
        std::filesystem::create_symlink(Path(SAMPLE_PLUGINS) / library, folder / library);
    std::ofstream(folder / "plugins.list") << "libToolbox.so\nlibGone.so\n";
    PreloadResourceLibrarys(folder / "plugins.list");
    std::ofstream(folder / "plugins.list") << "libFramework.so\nlibToolbox.so\nlibGone.so\nlibToolbox.so\n";

    // Neither library has a plug-in's entries, which only an opened one can tell.
    const auto lacksEntries = [](const char* plugin) {
        return AllOf(Failed(plugin), Field(&PluginFailure::reason, "缺少插件入口"));
    };
    EXPECT_THAT(LoadResourceLibrarys(folder / "plugins.list"),
                ElementsAre(AllOf(Failed("libGone.so"), Field(&PluginFailure::reason, HasSubstr("libGone.so"))),
                            lacksEntries("libFramework.so"), lacksEntries("libToolbox.so"),
                            lacksEntries("libToolbox.so")));
    EXPECT_THAT(LoadResourceLibrarys(folder / "missing.list"), ElementsAre(Failed("missing.list")));
    ReleaseResources();
}

TEST(Resources, ALibraryThatAnEarlierOneLinksIsPreparedOnceThatOneHasOpenedIt)
{
    const Path folder = DataPath("linked");
    ASSERT_TRUE(CreateFolder(folder));
    for (const char* library : {"libSampleBringer.so", "libSampleWitness.so", "libSampleBrought.so"})
        std::filesystem::create_symlink(Path(SAMPLE_PLUGINS) / library, folder / library);
    std::ofstream(folder / "plugins.list") << "libSampleBringer.so\nlibSampleWitness.so\nlibSampleBrought.so\n";
    SetRegisterString("Journal", 0, "");

    // The first library's opening opened the last one as well: that one's preparing comes before the second's opening.
    PreloadResourceLibrarys(folder / "plugins.list");
    LoadResourceLibrarys(folder / "plugins.list");
    EXPECT_EQ(GetRegisterString("Journal", 0), "prepareBrought prepareWitness ");
    ReleaseResources();
}

TEST(Resources, OurLibrariesKeepTheirDynamicEntriesInReadOnlyPages)
{
    // The loader reads that table before it relocates: in writable pages, it had the system map them read-only, and
    // each relocation's first write to one then copied it and flushed the address caches of the other processors.
    struct Seen {
        std::vector<std::string> ours, writable;
    } seen;
    dl_iterate_phdr(
        [](dl_phdr_info* library, std::size_t, void* data) {
            auto& seen = *static_cast<Seen*>(data);
            std::error_code error;
            const Path file(library->dlpi_name);
            if (file.empty() || !std::filesystem::equivalent(file.parent_path(), SAMPLE_PLUGINS, error))
                return 0;
            seen.ours.push_back(file.filename().string());
            for (const ElfW(Phdr) & header : std::span(library->dlpi_phdr, library->dlpi_phnum)) {
                if (header.p_type == PT_DYNAMIC && (header.p_flags & PF_W))
                    seen.writable.push_back(seen.ours.back());
            }
            return 0;
        },
        &seen);
    EXPECT_THAT(seen.ours, testing::IsSupersetOf({"libBase.so", "libFramework.so", "libToolbox.so"}));
    EXPECT_THAT(seen.writable, IsEmpty());
}

/// What the sample resources noted since the last look.
std::string TakeJournal()
{
    std::string journal = GetRegisterString("Journal", 0).value_or("");
    SetRegisterString("Journal", 0, "");
    return journal;
}

/// Loads and starts the plug-ins of a list, as the frame does, and tells what their resources noted.
std::string Start(const Path& list)
{
    EXPECT_THAT(LoadResourceLibrarys(list), IsEmpty());
    EXPECT_THAT(StartResources(), ElementsAre(Failed("Refusing")));
    WriteBehind::Shared().Flush();
    return TakeJournal();
}

TEST(Resources, AMarkedPluginThatTheLastStartDescribedWaitsUntilItsResourceIsAskedForUnlessItsLibraryChanged)
{
    PreparingSamples();
    const Path folder = DataPath("waiting");
    ASSERT_TRUE(CreateFolder(folder));
    for (const char* library : {"libSampleConvention.so", "libSampleExtension.so"})
        std::filesystem::create_symlink(Path(SAMPLE_PLUGINS) / library, folder / library);
    const Path list = folder / "plugins.list";
    std::ofstream(list) << "libSampleConvention.so after-first-screen\nlibSampleExtension.so\n";
    const Path described = DataPath("tmp\\plugins.described");

    // Never seen: it is made after the others have started, and what it registered is kept.
    EXPECT_THAT(Start(list), EndsWith("initA newB createB initB "));
    const auto kept = ReadFile(described);
    ASSERT_TRUE(kept);
    EXPECT_THAT(std::string(TextOf(*kept)), HasSubstr("libSampleConvention.so\t"));
    EXPECT_THAT(std::string(TextOf(*kept)), HasSubstr("\tR\tTicket"));
    ReleaseResources();

    // Described: it waits, and the first lookup of its resource opens it, which catches up at once.
    EXPECT_THAT(Start(list), Not(HasSubstr("B")));
    EXPECT_EQ(GetResourceData("Ticket", 40, 2).Int(), 42);
    EXPECT_EQ(TakeJournal(), "newB createB initB ");
    EXPECT_EQ(GetResourceClass("Elsewhere"), nullptr);
    ReleaseResources();

    // The library is not the one described (another size): it is made at the start again, and described anew.
    std::string stale(TextOf(*kept));
    const auto fields = Split(stale, "\t", EmptyPieces::Keep);
    ASSERT_GE(fields.size(), 3U);
    const std::string size(fields[2]);
    stale.replace(stale.find("\t" + size + "\t"), size.size() + 2, "\t1\t");
    ASSERT_TRUE(ReplaceFile(described, BytesOfAll(stale)));
    EXPECT_THAT(Start(list), EndsWith("initA newB createB initB "));
    const auto again = ReadFile(described);
    ASSERT_TRUE(again);
    EXPECT_EQ(*again, *kept);
    ReleaseResources();
}

TEST(Resources, AMarkedExtensionPluginWaitsAsAConventionOneDoes)
{
    PreparingSamples();
    const Path folder = DataPath("waitingExtension");
    ASSERT_TRUE(CreateFolder(folder));
    for (const char* library : {"libSampleConvention.so", "libSampleExtension.so"})
        std::filesystem::create_symlink(Path(SAMPLE_PLUGINS) / library, folder / library);
    const Path list = folder / "plugins.list";
    std::ofstream(list) << "libSampleConvention.so\nlibSampleExtension.so after-first-screen\n";

    // Never seen: its resources are made by id after the others have started, and are described.
    EXPECT_THAT(LoadResourceLibrarys(list), IsEmpty());
    EXPECT_THAT(StartResources(), IsEmpty());
    EXPECT_THAT(TakeJournal(), EndsWith("newB createB initB newA createA initA newX createX "));
    EXPECT_EQ(GetResourceClass("Refusing"), nullptr);
    WriteBehind::Shared().Flush();
    ReleaseResources();
    TakeJournal();

    // Described: it waits, and the lookup of either of its resources opens it.
    EXPECT_THAT(LoadResourceLibrarys(list), IsEmpty());
    EXPECT_THAT(WaitingResourceLibrarys(), ElementsAre("libSampleExtension.so"));
    EXPECT_THAT(StartResources(), IsEmpty());
    EXPECT_THAT(TakeJournal(), AllOf(EndsWith("newB createB initB "), Not(HasSubstr("A"))));
    EXPECT_EQ(GetResourceData("Data", 40, 2).Int(), 42);
    EXPECT_EQ(TakeJournal(), "newA createA initA newX createX ");
    EXPECT_THAT(WaitingResourceLibrarys(), IsEmpty());
    ReleaseResources();
    TakeJournal();
}

struct Inner : CVQResource {
    bool initialised = false;
    void OnInitResource() override { initialised = true; }
};

struct Outer : CVQResource {
    CVQResource* inner = RegistVQExtResource({2, "Inner", "", RuntimeClassOf<Inner>()});
};

TEST(Resources, ALateOneCatchesUpAndMayRegisterAnother)
{
    StartResources();
    const auto* outer = dynamic_cast<Outer*>(RegistVQExtResource({1, "Outer", "", RuntimeClassOf<Outer>()}));
    ASSERT_NE(outer, nullptr);
    EXPECT_TRUE(dynamic_cast<Inner&>(*outer->inner).initialised);
    EXPECT_EQ(RegistVQExtResource({3, "Inner", "", RuntimeClassOf<Outer>()}), outer->inner);
    ReleaseResources();
}

struct Refusing : CVQResource {
    bool OnCreate() override { return false; }
};

TEST(Resources, WhatIsFoundByNameFollowsEachChangeOfTheResources)
{
    // A thread keeps what it found by name: it finds it gone after a release, and finds a new one of the name, or none
    // where that refuses.
    StartResources();
    RegistVQExtResource({5, "Named", "", RuntimeClassOf<Inner>()});
    EXPECT_NE(dynamic_cast<Inner*>(GetResourceClass("Named")), nullptr);
    EXPECT_NE(dynamic_cast<Inner*>(GetResourceClass("Named")), nullptr);
    ReleaseResources();
    EXPECT_EQ(GetResourceClass("Named"), nullptr);

    StartResources();
    RegistVQExtResource({6, "Named", "", RuntimeClassOf<Outer>()});
    EXPECT_NE(dynamic_cast<Outer*>(GetResourceClass("Named")), nullptr);
    EXPECT_NE(dynamic_cast<Inner*>(GetResourceClass("Inner")), nullptr);
    ReleaseResources();

    StartResources();
    EXPECT_EQ(RegistVQExtResource({7, "Named", "", RuntimeClassOf<Refusing>()}), nullptr);
    EXPECT_EQ(GetResourceClass("Named"), nullptr);
    ReleaseResources();
}

struct Templating : CVQResource {
    bool OnCreate() override
    {
        RegistVQWndTemplate("CVQWndSample", RuntimeClassOf<CVQWnd>());
        return true;
    }
};

TEST(Resources, TheWindowTemplatesThatTheyRegisteredGoWithThem)
{
    // A window made later from a template of a plug-in that went would run code whose resource is gone.
    RegistVQExtResource({4, "Templating", "", RuntimeClassOf<Templating>()});
    StartResources();
    EXPECT_TRUE(GetVQWndRuntimeClassFromTemplate("CVQWndSample"));
    ReleaseResources();
    EXPECT_FALSE(GetVQWndRuntimeClassFromTemplate("CVQWndSample"));
}

}  // namespace
}  // namespace tt
