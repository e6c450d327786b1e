/*
 * Checks the small services of the framework one by one: language tables, the settings file, the
 * node tree, sorting and work days. The language tests share one store in the process, so each
 * takes group numbers of its own, and most set the language code after writing the language file,
 * which makes the store load it. The settings tests share one file in the same way and write what
 * they need before they read it.
 */
#include "base/Files.h"
#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SortIndex.h"
#include "frameworkapi/framework/VQTime.h"

#include <gtest/gtest.h>
#include <thread>

namespace tt {
namespace {

TEST(Language, PinyinInitialsReadNamesAsTradersDo)
{
    // Some characters have several readings, and the expected code shows which one counts: 行 gives
    // h, 长 and 重 give c. 宁 and 南 give l. Blanks and the star are dropped, a full-width letter
    // becomes a plain small one, digits stay, and an empty name gives an empty code.
    const std::pair<const char*, const char*> cases[] = {
        {"平安银行", "payh"}, {"宁波银行", "lbyh"}, {"长江电力", "cjdl"}, {"重庆啤酒", "cqpj"}, {"三一重工", "syzg"},
        {"万 科Ａ", "wka"},   {"*ST南风", "stlf"},  {"沪深300", "hs300"}, {"金地集团", "jdjt"}, {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(CreatePyCode(name), code);
}

TEST(Language, ATextComesFromItsGroupsTableElseFromTheCaller)
{
    // The two names joined by a slash are the section of the file, here "图表/词汇".
    RegisterVFCLanguageKeyID(1000, "图表", "词汇");
    ASSERT_TRUE(IniFile::Update(DataPath("language\\950.ini"), "图表/词汇", "默认", "預設"));
    SetVFCLanguageCode(kTraditionalChinese);
    EXPECT_EQ(GetVFCLanguageString(1000, "默认"), "預設");
    // Group 1001 has no table here, so the caller's own text comes back.
    EXPECT_EQ(GetVFCLanguageString(1001, "默认"), "默認");
    SetVFCLanguageCode(kSimplifiedChinese);
    EXPECT_EQ(GetVFCLanguageString(1000, "默认"), "默认");
}

TEST(Language, AGroupOffersEachTextAskedForOnceAndAgainAfterItGoes)
{
    constexpr int kGroup = 1002;
    RegisterVFCLanguageKeyID(kGroup, "图表", "菜单");
    CVQLanguageString& store = GetLanguageManager();
    // Lists the keys of the group in the order in which the store holds them.
    const auto offered = [&] {
        std::vector<std::string> keys;
        for (const VQFCLanguageGroup& group : store.GetGroups()) {
            if (group.key == kGroup)
                std::ranges::transform(group.items, std::back_inserter(keys), &VQFCLanguageStringItem::key);
        }
        return keys;
    };
    for (int asked = 0; asked < 3; ++asked) {
        (void)GetVFCLanguageString(kGroup, "删除");
        (void)GetVFCLanguageString(kGroup, "复制");
    }
    EXPECT_EQ(offered(), (std::vector<std::string>{"删除", "复制"}));
    // Once deleted, the text counts as new when it is asked for again, and so moves from the first
    // place to the last.
    ASSERT_TRUE(store.DeleteLanguageItem(kGroup, "删除", 1));
    (void)GetVFCLanguageString(kGroup, "删除");
    (void)GetVFCLanguageString(kGroup, "复制");
    EXPECT_EQ(offered(), (std::vector<std::string>{"复制", "删除"}));
    // A language that is loaded anew starts from its file, and learns the texts again.
    SetVFCLanguageCode(kSimplifiedChinese);
    (void)GetVFCLanguageString(kGroup, "复制");
    // "删除" is missing because it has not been asked for since the load.
    EXPECT_EQ(offered(), std::vector<std::string>{"复制"});
}

TEST(Language, TheTextsOfTheFileAreOfferedOnceWhateverIsAskedFirst)
{
    constexpr int kGroup = 1003;
    RegisterVFCLanguageKeyID(kGroup, "图表", "提示");
    // An empty value means that there is no translation yet: the text is offered, but asking for
    // it returns the text itself.
    for (const char* text : {"开盘", "收盘", "最高"})
        ASSERT_TRUE(IniFile::Update(DataPath("language\\936.ini"), "图表/提示", text, ""));
    SetVFCLanguageCode(kSimplifiedChinese);
    for (const char* text : {"最高", "成交量", "开盘", "成交量", "收盘", "换手"})
        EXPECT_EQ(GetVFCLanguageString(kGroup, text), text);
    const auto groups = GetLanguageManager().GetGroups();
    const auto group = std::ranges::find(groups, kGroup, &VQFCLanguageGroup::key);
    ASSERT_NE(group, groups.end());
    std::vector<std::pair<int, std::string>> items;
    for (const VQFCLanguageStringItem& item : group->items)
        items.emplace_back(item.order, item.key);
    // The texts of the file keep places 1 to 3 in file order, although "最高" is asked for first.
    // The others follow in the order of their first request, so "成交量", asked for twice, takes
    // place 4 once.
    EXPECT_EQ(items, (std::vector<std::pair<int, std::string>>{
                         {1, "开盘"}, {2, "收盘"}, {3, "最高"}, {4, "成交量"}, {5, "换手"}}));
}

TEST(Language, AGroupOfTheFileLoadedBeforeItsModuleRegistersKeepsItsTranslations)
{
    // At start the language file is read before the plug-ins register their groups.
    constexpr int kGroup = 1004;
    // The section is in the file before any group is registered for it. Registering must then join
    // the group to the loaded texts and not begin an empty table.
    ASSERT_TRUE(IniFile::Update(DataPath("language\\936.ini"), "行情/按钮", "刷新", "重新读取"));
    SetVFCLanguageCode(kSimplifiedChinese);
    RegisterVFCLanguageKeyID(kGroup, "行情", "按钮");
    EXPECT_EQ(GetVFCLanguageString(kGroup, "刷新"), "重新读取");
    for (const VQFCLanguageGroup& group : GetLanguageManager().GetGroups())
        EXPECT_FALSE(group.groupName.empty()) << group.key;
    GetLanguageManager().SaveLanguageFile();
    // Saved under its name again, not under a number that no module registers.
    const auto sections = IniFile::LoadOrEmpty(DataPath("language\\936.ini")).Sections();
    EXPECT_EQ(std::ranges::count(sections, "行情/按钮"), 1);
    for (const std::string& section : sections)
        EXPECT_NE(section.find('/'), std::string::npos) << section;
}

TEST(Environment, UserSettingsComeFromTheSettingsFile)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) + "\\TradeTerm.ini");
    // The same default of 7 is passed before and after the update, so the 1 can only come from the
    // file.
    EXPECT_EQ(GetPrivateProfileInt_UserDef("DEBUG", 7), 7);
    ASSERT_TRUE(IniFile::Update(file, "UserDef", "DEBUG", "1"));
    EXPECT_EQ(GetPrivateProfileInt_UserDef("DEBUG", 7), 1);
}

TEST(Environment, TheSettingsFileIsReadOnceAndAChangeIsSeenByEveryReaderAtOnce)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_SYSTEM_INI));
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll(std::string("[UserDef]\nMarkets=SZ1;\n"))));
    EXPECT_EQ(GetPrivateProfileString_UserDef("Markets"), "SZ1;");
    // This replaces the file without telling the settings, so readers go on seeing the first
    // content.
    ASSERT_TRUE(ReplaceFile(file, BytesOfAll(std::string("[UserDef]\nMarkets=SH1;\n"))));
    EXPECT_EQ(GetPrivateProfileString_UserDef("Markets"), "SZ1;") << "read once";

    // Unlike a replaced file, a value set through this call is seen by readers at once.
    SetSettingsValueBehind("UserDef", "Markets", "HK1;");
    // On other threads too, as the feed's workers read it.
    std::string seen;
    // The join ends the thread before its result is read, so the string needs no lock.
    std::thread([&] { seen = GetSettingsFile().GetText("UserDef", "Markets"); }).join();
    EXPECT_EQ(seen, "HK1;");
    // Loads the file afresh, past the shared settings, to show that the new value is there as
    // well.
    EXPECT_EQ(IniFile::LoadOrEmpty(file).GetText("UserDef", "Markets"), "HK1;") << "written through";
}

TEST(KrvNode, APathSelectsEveryMatch)
{
    CKrvNode answer;
    CKrvNode& servers = answer.AddNode("MarketServers");
    servers.AddNode("MarketServer").SetValue("IP", "a").SetValue("Port", "7001");
    servers.AddNode("MarketServer").SetValue("IP", "b").SetValue("Port", "none");
    const auto found = answer.SelectNodes("MarketServers/MarketServer");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0]->GetInt("Port"), 7001);
    // "none" is not a number, so the caller's default is returned.
    EXPECT_EQ(found[1]->GetInt("Port", -1), -1);
    // The last part of the path names the value and the parts before it the nodes. Where two nodes
    // match, the first one answers; where none does, the text is empty.
    EXPECT_EQ(answer.GetValue("MarketServers/MarketServer/IP"), "a");
    EXPECT_EQ(answer.GetValue("User/Name"), "");
}

TEST(SortIndex, EqualKeysKeepTheirOrder)
{
    using Row = std::pair<int, char>;
    std::vector<Row> rows{{1, 'a'}, {2, 'b'}, {1, 'c'}};
    // Descending order must not be an ascending sort turned round, which would put 'c' before 'a'
    // among the rows with key 1.
    CVQSortIndex::Sort(rows, &Row::first, SortDirection::Descending);
    EXPECT_EQ(rows, (std::vector<Row>{{2, 'b'}, {1, 'a'}, {1, 'c'}}));
    CVQSortIndex::Sort(rows, &Row::first);
    // The rows are now 1a, 1c, 2b. Of equal keys Find gives the first, as a pointer into the
    // vector itself; a key that is not there gives null.
    EXPECT_EQ(CVQSortIndex::Find(rows, &Row::first, 1), &rows[0]);
    EXPECT_EQ(CVQSortIndex::Find(rows, &Row::first, 3), nullptr);
}

TEST(VQTime, WorkDaysSkipTheWeekend)
{
    // 31 May 2024 is a Friday, so the next work day is Monday 3 June. Two work days back from that
    // Monday pass Friday and end on Thursday 30 May.
    EXPECT_EQ(CVQTime::GetNextWorkDate(20240531, 1), 20240603);
    EXPECT_EQ(CVQTime::GetNextWorkDate(20240603, -2), 20240530);
}

}  // namespace
}  // namespace tt
