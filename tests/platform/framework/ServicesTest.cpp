#include "base/IniFile.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/KrvNode.h"
#include "frameworkapi/framework/Language.h"
#include "frameworkapi/framework/SortIndex.h"
#include "frameworkapi/framework/VQTime.h"

#include <gtest/gtest.h>

namespace tt {
namespace {

TEST(Language, PinyinInitialsReadNamesAsTradersDo)
{
    const std::pair<const char*, const char*> cases[] = {
        {"平安银行", "payh"}, {"宁波银行", "lbyh"}, {"长江电力", "cjdl"}, {"重庆啤酒", "cqpj"}, {"三一重工", "syzg"},
        {"万 科Ａ", "wka"},   {"*ST南风", "stlf"},  {"沪深300", "hs300"}, {"金地集团", "jdjt"}, {"", ""},
    };
    for (const auto& [name, code] : cases)
        EXPECT_EQ(CreatePyCode(name), code);
}

TEST(Language, ATextComesFromItsGroupsTableElseFromTheCaller)
{
    RegisterVFCLanguageKeyID(1000, "图表", "词汇");
    ASSERT_TRUE(IniFile::Update(DataPath("language\\950.ini"), "图表/词汇", "默认", "預設"));
    SetVFCLanguageCode(kTraditionalChinese);
    EXPECT_EQ(GetVFCLanguageString(1000, "默认"), "預設");
    EXPECT_EQ(GetVFCLanguageString(1001, "默认"), "默認");
    SetVFCLanguageCode(kSimplifiedChinese);
    EXPECT_EQ(GetVFCLanguageString(1000, "默认"), "默认");
}

TEST(Environment, UserSettingsComeFromTheSettingsFile)
{
    const Path file = DataPath(GetVQKrvSystemInformation(SYSINFO_ROOT_DIR) + "\\TradeTerm.ini");
    EXPECT_EQ(GetPrivateProfileInt_UserDef("DEBUG", 7), 7);
    ASSERT_TRUE(IniFile::Update(file, "UserDef", "DEBUG", "1"));
    EXPECT_EQ(GetPrivateProfileInt_UserDef("DEBUG", 7), 1);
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
    EXPECT_EQ(found[1]->GetInt("Port", -1), -1);
    EXPECT_EQ(answer.GetValue("MarketServers/MarketServer/IP"), "a");
    EXPECT_EQ(answer.GetValue("User/Name"), "");
}

TEST(SortIndex, EqualKeysKeepTheirOrder)
{
    using Row = std::pair<int, char>;
    std::vector<Row> rows{{1, 'a'}, {2, 'b'}, {1, 'c'}};
    CVQSortIndex::Sort(rows, &Row::first, SortDirection::Descending);
    EXPECT_EQ(rows, (std::vector<Row>{{2, 'b'}, {1, 'a'}, {1, 'c'}}));
    CVQSortIndex::Sort(rows, &Row::first);
    EXPECT_EQ(CVQSortIndex::Find(rows, &Row::first, 1), &rows[0]);
    EXPECT_EQ(CVQSortIndex::Find(rows, &Row::first, 3), nullptr);
}

TEST(VQTime, WorkDaysSkipTheWeekend)
{
    EXPECT_EQ(CVQTime::GetNextWorkDate(20240531, 1), 20240603);
    EXPECT_EQ(CVQTime::GetNextWorkDate(20240603, -2), 20240530);
}

}  // namespace
}  // namespace tt
