/*
 * Checks the user's lists and the other kinds of classes from an edit to what the lookups show,
 * and on to the saved file and its reopening. Members are written as letters, a being code 000001,
 * so "cab" tells both who is in a class and in which order. Changes made directly in a document's
 * info are published with Commit. Work that is delayed has to be brought to its end before a
 * check: Pump for the window thread, WriteBehind for the writer, Restart for reading everything
 * back.
 */
#include "ClassTest.h"
#include "base/Codec.h"
#include "base/Log.h"
#include "base/Text.h"
#include "base/WriteBehind.h"
#include "common/SaveDataFile.h"
#include "quotes/hub/classes/commands/SystemFileRecords.h"
#include "quotes/hub/classes/model/SampleChanges.h"

namespace tt::quotes {
namespace {

using namespace testing;
using Lists = ClassTest;

TEST_F(Lists, MembersOrderNamesAndRemarksSurviveARestart)
{
    const ClassType type = GetMyFirstStocks("", 0, false).value();
    EXPECT_EQ(FindClassName(type), "Mystocks");
    // z is not a listed security yet, so it is stored between a and b without being shown. The end
    // of the test depends on it.
    EXPECT_TRUE(AddToSelfSel(Codes("cazb"), type, false));
    EXPECT_FALSE(AddToSelfSel(Codes("a"), type, false));
    EXPECT_TRUE(DeleteFromSelfSel(Codes("a"), type, false));
    CPimStockClass& list = *Classes().FindClassDocument(type);
    list.info.own.datedStocks[0].remarkKey = list.info.AddRemark("看好");
    ASSERT_TRUE(list.RenameVQDocument("长线"));
    // The second argument is the document to go in front of, so 短线 comes to place 0 and 长线 to
    // place 1, where the restart has to find it again.
    MoveVQDocument(NewList("短线", "d"), &list);
    Classes().SortClassDocument();
    EXPECT_EQ(GetSelfTable_ABC(0)->name, "短线");

    Restart();
    EXPECT_EQ(GetSelfTable_ABC(1)->name, "长线");
    EXPECT_EQ(Shown(type), "cb");
    EXPECT_EQ(GetRemarkFieldData(Position('c'), type.id, ListKind::Today), "看好");

    // What was not listed has kept its place, and positions follow the new table.
    List("bcz");
    ResetStockRecords();
    Pump();
    EXPECT_EQ(Shown(type), "czb");
}

TEST_F(Lists, WhatIsAskedForBeforeTheMembersAreLookedUpComesWithTheChangesMadeMeanwhile)
{
    const ClassType kept = NewList("长线", "cb").info.own.type, edited = NewList("短线", "a").info.own.type;
    CPimStockClass& industries = NewIndustries();
    const ClassType finance = industries.info.classes[0].type;
    const std::string financeShown = Shown(finance);
    // The callback fills in the sources while the document is being created, so the members can be
    // asked for without a further Commit. A union takes its sources in turn: cb, then a.
    CPimStockClass& combination =
        *CPimStockClass::Create(ClassKind::Combination, "组合", nullptr, [&](VQINDEX_ClassInfo& info) {
            info.own.combination = {
                .sourceCount = 2, .operation = VQINDEX_CombinationSet::Union, .sources = {kept, edited}};
        });
    const ClassType combined = combination.info.own.type;
    ASSERT_EQ(Shown(combined), "cba");

    // Opened again, the documents look their members up once the first screen has been drawn. A worker that asks
    // before then, when only the window thread can look them up, finds them not yet known.
    ASSERT_TRUE(m_frame->OpenUserDocument({"user"}));
    // Names come with the opened document. It is the members that wait for Pump.
    EXPECT_EQ(FindClassName(finance), "金融");
    // The table starts with f, which is in neither list: a lookup that knows nothing yet must
    // leave it there, and one that emptied the table would be noticed.
    VQTradeData_RecordTable early{.documentKind = kOwnTableKind, .classType = kept};
    early.members[ListKind::Today] = {Position('f')};
    // Joined at once, so the window thread cannot look the members up while the worker is asking.
    std::jthread([&] { EXPECT_EQ(GetClassCodes(kept, early), 0) << "not yet known"; }).join();
    EXPECT_EQ(early.members[ListKind::Today], std::vector{Position('f')}) << "what the list had";
    EXPECT_EQ(early.classType.markets, kept.markets) << "and its markets";
    // An edit made before the lookup: d has to end up behind the a that was read from the file,
    // and reach the combination too, which goes from cba to cbad.
    EXPECT_TRUE(AddToSelfSel(Codes("d"), edited, false));

    Pump();
    VQTradeData_RecordTable late;
    EXPECT_EQ(GetClassCodes(kept, late), 1);
    EXPECT_EQ(late.classType.markets, kept.markets);
    // The count is how a list holding the early answer learns that it is out of date. Were it the
    // same, the list would go on showing f.
    EXPECT_NE(late.changeCount, early.changeCount) << "a list that shows it takes it up";
    EXPECT_EQ(Shown(kept), "cb");
    EXPECT_EQ(Shown(edited), "ad");
    EXPECT_EQ(Shown(finance), financeShown);
    EXPECT_EQ(Shown(combined), "cbad");
}

TEST_F(Lists, TheFirstScreenShowsTheUsersOwnClassesWithTheirMarksAndColumns)
{
    // The same industries are needed twice: exported and loaded as a delivered file, which has an
    // id derived from the document's, and as a document of the user's own. The new name keeps the
    // two apart.
    CPimStockClass& exported = NewIndustries();
    const GUID delivered = DeliveredClassId(exported.info.Id());
    ASSERT_TRUE(exported.RenameVQDocument("交付"));
    ASSERT_TRUE(SaveAsSystemClass("交付", "basedata\\Hy.syc"));
    ASSERT_TRUE(LoadClassFile("basedata\\Hy.syc"));
    const ClassType finance{delivered, 1}, property{delivered, 4};
    const ClassType mine = NewList("长线", "cb").info.own.type;
    const GUID ownIndustries = NewIndustries().info.Id();
    // Creates a union of the given classes. The sources go into an array of fixed size, so
    // sourceCount has to say how many of its places are in use.
    const auto combine = [](std::string_view name, std::vector<ClassType> sources) -> CPimStockClass& {
        return *CPimStockClass::Create(ClassKind::Combination, name, nullptr, [&](VQINDEX_ClassInfo& info) {
            info.own.combination = {.sourceCount = static_cast<std::int32_t>(sources.size()),
                                    .operation = VQINDEX_CombinationSet::Union};
            std::ranges::copy(sources, info.own.combination->sources.begin());
        });
    };
    CPimStockClass& combination = combine("组合", {mine, property});
    const ClassType combined = combination.info.own.type;
    // One that takes it, and that it takes in turn.
    const ClassType looped = combine("回环", {combined}).info.own.type;
    // The old count is the index of the first free place: with two sources in use, the loop goes
    // to place 2 and the count becomes 3. Following it leads back to this combination, which must
    // end there and add nothing to cbd.
    combination.info.own.combination->sources[combination.info.own.combination->sourceCount++] = looped;
    combination.Commit();
    ASSERT_EQ(Shown(combined), "cbd");
    ClassSettings settings = Classes().Settings();
    settings.marks = {{.classType = mine, .kind = MarkSubChar, .subChar = 'm'},
                      {.classType = finance, .kind = MarkSuperChar, .superChar = 'f'}};
    Classes().SetSettings(settings);
    // Joins the characters of a security's marks into one text. Each mark carries its character in
    // the field that belongs to its kind.
    const auto marksOf = [](char letter) {
        std::string shown;
        for (const VQIndex_BlockMarkSet& mark : GetBlockMark(Position(letter), false).marks)
            shown += mark.kind == MarkSubChar ? mark.subChar : mark.superChar;
        return shown;
    };
    // c is a member of both marked classes. The marks come with f first, although the settings
    // name the class of m first.
    ASSERT_EQ(marksOf('c'), "fm");

    // Opened again, the window thread draws the first screen before the members of all classes are looked up.
    ASSERT_TRUE(m_frame->OpenUserDocument({"user"}));
    EXPECT_EQ(Shown(mine), "cb");
    // Checked before finance is shown below, since showing a delivered class looks its members up
    // without waiting, and the marks are to be seen while they still wait.
    EXPECT_EQ(marksOf('c'), "m") << "a delivered class's marks wait";
    const auto column = GetClassFieldData(Position('c'), ownIndustries, kClassFieldBase + 1, ListKind::Today);
    // Without a column the default value has an empty name, so the check fails instead of reading
    // an empty optional.
    EXPECT_EQ(column.value_or(ClassFieldValue{}).name, "银行");
    EXPECT_EQ(Shown(finance), "acb") << "a delivered class that is shown does not wait";
    EXPECT_EQ(Shown(combined), "cbd") << "with what it takes from a delivered class";

    // Now the remaining lookups run. What was already shown must stay as it was, and the mark of
    // the delivered class joins in.
    Pump();
    EXPECT_EQ(Shown(finance), "acb");
    EXPECT_EQ(Shown(mine), "cb");
    EXPECT_EQ(marksOf('c'), "fm");
    EXPECT_EQ(Shown(combined), "cbd");
    EXPECT_EQ(Shown(looped), "cbd");
}

TEST_F(Lists, MovingCountsOnlyTheLinesShown)
{
    const std::tuple<const char*, int, const char*> moves[] = {{"d", 0, "dabc"},  {"a", 2, "bacd"}, {"ca", 9, "bdca"},
                                                               {"bd", 1, "abdc"}, {"b", 1, "abcd"}, {"f", 0, "abcd"}};
    CPimStockClass& list = NewList("L", "");
    for (const auto& [moved, line, expected] : moves) {
        // Every case starts from the same list, with z stored in front but not shown.
        list.SetSelfStocks(StocksOf(Codes("zabcd")), false);
        MoveInSelfSel(Codes(moved), list.info.own.type, line);
        EXPECT_EQ(Shown(list), expected) << moved << " to " << line;
        // Five entries mean that z has survived the move and that f was not added by it.
        EXPECT_EQ(list.info.own.datedStocks.size(), 5u);
    }
}

TEST_F(Lists, LongCodesAndMarketsAreKeptWhole)
{
    CPimStockClass& list = NewList("L", "");
    list.AddSelfStocks({{"10000001", "SH"}, {"10000002", "SH"}, {"10000001", "SHF"}}, false);
    // The market is compared without regard to case but in full: "sh" finds SH and leaves the same
    // code in SHF. The code counts to its last digit, so 10000002 stays as well.
    EXPECT_TRUE(list.RemoveSelfStocks({{"10000001", "sh"}}, false));
    EXPECT_THAT(list.info.own.datedStocks, SizeIs(2));
    // The markets follow the members that are left: 10000002 still needs SH, and 10000001 needs
    // SHF.
    EXPECT_EQ(list.info.own.type.markets, MarketBit(Market::SH) | MarketBit(Market::SHF));
}

TEST_F(Lists, ARemovedRemarkLeavesNoKeyForTheNextOne)
{
    CPimStockClass& list = NewList("L", "ab");
    auto& entries = list.info.own.datedStocks;
    // The key is stored in the member first and its text removed afterwards. If the member kept a
    // key that is then given out again for "new", a would show the remark meant for b.
    list.info.RemoveRemark(entries[0].remarkKey = list.info.AddRemark("old"));
    entries[1].remarkKey = list.info.AddRemark("new");
    list.Commit();
    EXPECT_EQ(GetRemarkFieldData(Position('a'), list.info.Id(), ListKind::Today), "");
}

TEST_F(Lists, SetMembersKeepTheRemarksOfThoseThatStayAndMergedOnesAreAddedAtTheEnd)
{
    CPimStockClass& list = NewList("L", "ab");
    // Refers to the vector itself and not to its entries, so it can still be used after the
    // members have been replaced.
    auto& entries = list.info.own.datedStocks;
    const std::int32_t stays = entries[0].remarkKey = list.info.AddRemark("留");
    const std::int32_t goes = entries[1].remarkKey = list.info.AddRemark("去");
    // Replaces the members: the second a is dropped, c is new, and a moves from entry 0 to entry 1
    // with its key. b leaves, and the text of its remark goes with it.
    ASSERT_TRUE(list.SetClassStocks(list.info.own.type, StocksOf(Codes("caa")), false));
    EXPECT_EQ(Shown(list), "ca");
    EXPECT_EQ(entries[1].remarkKey, stays);
    EXPECT_EQ(list.info.GetRemarkText(stays), "留");
    EXPECT_EQ(list.info.GetRemarkText(goes), "");

    // With true the new ones are merged: c is there already and keeps its place, and b is added
    // once behind a, so ca becomes cab.
    ASSERT_TRUE(list.SetClassStocks(list.info.own.type, StocksOf(Codes("bcb")), true));
    EXPECT_EQ(Shown(list), "cab");
    EXPECT_EQ(entries[1].remarkKey, stays);
}

TEST_F(Lists, AnEditIsWrittenBehindWithoutWaitingForTheEnd)
{
    CPimStockClass& list = NewList("L", "a");
    const Path file = UserPath("L.scs");
    const Bytes before = *ReadFile(file);
    AddToSelfSel(Codes("b"), list.info.own.type, false);
    // Long enough for the timed save to come due after the edit.
    StepTimers(2500);
    // The list counts as saved once its content has been handed to the writer, which may still be
    // busy. So the file is compared only after WaitFor.
    EXPECT_FALSE(list.IsModified());
    WriteBehind::Shared().WaitFor(file);
    EXPECT_NE(*ReadFile(file), before);
    EXPECT_THAT(Notices(), IsEmpty());

    // A file that cannot be replaced: the failure is told on the window thread, and the list is still to be saved.
    std::filesystem::remove(file);
    // A folder that is not empty now stands at the file's path, so the writer cannot put a file
    // there.
    std::filesystem::create_directories(file / "in the way");
    AddToSelfSel(Codes("c"), list.info.own.type, false);
    StepTimers(2500);
    // The order matters: the writer has to have tried before there is a failure for Pump to
    // deliver.
    WriteBehind::Shared().WaitFor(file);
    Pump();
    EXPECT_THAT(Notices(), ElementsAre(HasSubstr("保存失败")));
    EXPECT_TRUE(list.IsModified());
}

TEST_F(Lists, FilesThatCannotBeOpenedAreKept)
{
    // Two ways to fail: 40 equal bytes are no save file at all, while this one is well formed but
    // holds no list.
    const Bytes whole = SaveDataFile{"设置文件"}.Encode();
    for (const auto& [name, content] : {std::pair{"cut", Bytes(40, 7)}, {"empty", whole}}) {
        ASSERT_TRUE(ReplaceFile(UserPath(Format("%s.scs", name)), content));
        // The caller still gets a list under that name, and the content that could not be opened
        // is found beside it as .damaged, byte for byte.
        EXPECT_TRUE(GetMyFirstStocks(name, 0, false));
        EXPECT_EQ(*ReadFile(UserPath(Format("%s.scs.damaged", name))), content);
    }
    // One message for each of the two files, whether as a box or as a notice.
    EXPECT_EQ(Boxes().size() + Notices().size(), 2u);
}

TEST_F(Lists, NamesCannotLeaveTheUsersFolder)
{
    const SecurityKey stock{"SZ", "000001"};
    for (const char* name : {"..\\out", "a/b", ".."}) {
        AddToSelfSet({&stock, 1}, name);
        EXPECT_FALSE(SetFilterStocks(name, Codes("a")));
        EXPECT_FALSE(CreateSelfSel_TS(name, {}));
        EXPECT_FALSE(GetMyFirstInvest(name, -1));
    }
    // AddToSelfSet returns nothing that is checked above, so this is what shows that it created no
    // document either.
    EXPECT_THAT(GetVQDocuments(kClassFileGroup), IsEmpty());
    // The document has to exist, so that the export is refused for its path and not for want of
    // something to save.
    NewIndustries();
    EXPECT_FALSE(SaveAsSystemClass("行业", "..\\out.syc"));
}

TEST_F(Lists, AnOutsideTableReplacesAppendsOrIsCancelled)
{
    const ClassType type = NewList("L", "a").info.own.type;
    const VQINDEX_StockCode_Self table[] = {{Stock('b')}};
    // The cases build on each other: button 2 cancels and leaves a, button 1 appends b to it, and
    // button 0 replaces both with b.
    for (const auto& [button, expected] : {std::pair{2, "a"}, {1, "ab"}, {0, "b"}}) {
        AnswerBox(IDCUSTOM + button);
        CreateSelfSel_TS("L", table);
        EXPECT_EQ(Shown(type), expected);
    }
}

TEST_F(Lists, InvestmentsHoldASecurityMoreThanOnce)
{
    const VQMYINVEST_SAVE holdings[] = {{Stock('b'), 9, 100, 3}, {Stock('a'), 8, 200}, {Stock('b'), 7, 300}};
    ASSERT_TRUE(CreateInvest_TS("I", holdings));
    // Names are found without regard to case: the list was created as "I".
    const ClassType type = GetMyFirstInvest("i", -1).value();
    EXPECT_EQ(Shown(type), "bab");
    // Investments are removed by row, as the security alone would not tell the two b apart. Row 1
    // of bab is a. Two rows are left after that, so row 2 is refused.
    EXPECT_TRUE(RemoveInvestment(type, 1));
    EXPECT_FALSE(RemoveInvestment(type, 2));
    EXPECT_EQ(Shown(type), "bb");
    EXPECT_EQ(FindClassName(GetMyFirstInvest("", 1).value()), "MyInvest1");
}

TEST_F(Lists, CombinationsFollowTheirSources)
{
    using enum VQINDEX_CombinationSet::Operation;
    CPimStockClass& first = NewList("A", "ab");
    const ClassType a = first.info.own.type, b = NewList("B", "bc").info.own.type,
                    none = NewList("C", "").info.own.type;
    CPimStockClass& combination =
        *CPimStockClass::Create(ClassKind::Combination, "组合", nullptr, [](VQINDEX_ClassInfo&) {});
    // With A = ab and B = bc. The first source decides for InAll: an empty one there gives
    // nothing, while an empty one further on is passed over. BaseWithout starts from the whole
    // table and takes out what any source has, leaving def. 32 sources fill the array, and a
    // combination among its own sources adds nothing.
    const std::tuple<int, std::vector<ClassType>, const char*> cases[] = {
        {Union, {a, b}, "abc"},
        {InAll, {a, b}, "b"},
        {InAll, {a, none}, "ab"},
        {InAll, {none, a}, ""},
        {InOnlyOne, {a, b}, "ac"},
        {InOnlyOne, {a}, "ab"},
        {BaseWithout, {a, b}, "def"},
        {InAll, std::vector(32, b), "bc"},
        {Union, {a, combination.info.own.type}, "ab"}};
    for (const auto& [operation, sources, expected] : cases) {
        VQINDEX_CombinationSet set{static_cast<int>(sources.size()), operation};
        std::ranges::copy(sources, set.sources.begin());
        combination.info.own.combination = set;
        combination.Commit();
        EXPECT_EQ(Shown(combination), expected) << operation;
    }
    // The last case is still set, a union of A and the combination itself. Its members have to
    // follow A without a Commit of its own, down to nothing when A is deleted.
    first.RemoveSelfStocks({Stock('a')}, false);
    EXPECT_EQ(Shown(combination), "b");
    ASSERT_TRUE(DelSelfSel(a));
    EXPECT_EQ(Shown(combination), "");
}

TEST_F(Lists, SamplesAreThoseInForceToday)
{
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "样本");
    // The name has to give both document and class, parted by a semicolon.
    EXPECT_FALSE(AddVQIndexStock("样本", Codes("a")));
    EXPECT_TRUE(AddVQIndexStock("样本;甲", Codes("abc")));
    // The same samples in another order are no change, so after d there are two changes and not
    // three.
    EXPECT_TRUE(AddVQIndexStock("样本;甲", Codes("cba")));
    EXPECT_TRUE(AddVQIndexStock("样本;甲", Codes("d")));
    VQINDEX_ClassTable& table = index.info.classes.at(0);
    ASSERT_THAT(table.sampleChanges, SizeIs(2));
    EXPECT_EQ(Shown(table.type), "d");

    // With the second change moved to tomorrow, the first is in force again. Its count of 999 runs
    // past the samples held, so it ends with the last of them, and the d that the second change
    // brought is shown too.
    table.sampleChanges[1].date = kToday + 1;
    table.sampleChanges[0].count = 999;
    index.Commit();
    EXPECT_EQ(Shown(table.type), "abcd");
}

TEST_F(Lists, ALaterChangeWithFewerSamplesLeavesThoseInForceWhole)
{
    CPimStockClass& index = *CPimStockClass::Create(ClassKind::SampleIndex, "样本");
    VQINDEX_ClassTable& table = *index.info.AddClassTable("甲");
    AddSampleChange(table, kToday - 1, StocksOf(Codes("abcd")));
    // The changes of a class share one row of samples, of which each has its own range. The single
    // e of tomorrow must neither shorten nor overwrite the four of yesterday.
    AddSampleChange(table, kToday + 1, StocksOf(Codes("e")));
    index.Commit();
    EXPECT_EQ(Shown(table.type), "abcd");
}

TEST_F(Lists, CountsAndTextsFromAFileStayWithinWhatItHolds)
{
    // One class as it is written, with numbers or a name out of range, and what must be left of it
    // after reading. The change gives date, first sample and count.
    struct Damage {
        SampleChange change;
        std::int32_t sourceCount;
        std::string name;
        const char* keptSamples;
        std::int32_t keptSources;
        std::string keptName;
    };
    // On the samples abc: from 1, 999 of them leaves bc. A start of -5 becomes 0 and gives ab. A
    // start of 7 lies past the end, and a count of -1 is none. Source counts are held between 0
    // and 32, and names end at a zero byte or after 127 bytes.
    const Damage damages[] = {
        {{kToday, 1, 999}, 1000, "甲", "bc", 32, "甲"},
        {{kToday, -5, 2}, -3, std::string("乙\0丙", 5), "ab", 0, "乙"},
        {{kToday, 7, 2}, 5, std::string(300, 'x'), "", 5, std::string(127, 'x')},
        {{kToday, 0, -1}, 2, "丁", "", 2, "丁"},
    };
    VQINDEX_ClassInfo written{.kind = ClassKind::SampleIndex};
    for (const Damage& damage : damages) {
        VQINDEX_ClassTable& table = *written.AddClassTable(damage.name);
        table.samples = {{Stock('a')}, {Stock('b')}, {Stock('c')}};
        table.sampleChanges = {damage.change};
        table.combination = VQINDEX_CombinationSet{.sourceCount = damage.sourceCount};
    }
    const Path file = DataRoot() / "damaged.syc";
    ASSERT_TRUE(CVQIndexClassSave::SaveClassFile(file, written));

    const VQINDEX_ClassInfo read = CVQIndexClassSave::ReadClassFile(*ReadFile(file)).value();
    ASSERT_THAT(read.classes, SizeIs(std::size(damages)));
    for (std::size_t n = 0; n < std::size(damages); ++n) {
        const VQINDEX_ClassTable& table = read.classes[n];
        std::string samples;
        for (const SampleEntry& sample : table.SamplesOf(table.sampleChanges.at(0)))
            samples += static_cast<char>('a' + ToInt(sample.stock.code.view()) - 1);
        EXPECT_EQ(samples, damages[n].keptSamples) << n;
        // The count itself has to be corrected, as other code may go by it without asking
        // SamplesOf.
        EXPECT_EQ(table.sampleChanges[0].count, std::ssize(samples)) << n;
        EXPECT_EQ(table.combination->sourceCount, damages[n].keptSources) << n;
        EXPECT_EQ(table.name, damages[n].keptName) << n;
    }
}

TEST_F(Lists, AClassFileThatCannotBeReadIsReportedInWords)
{
    const Path log = DataPath("log\\classes.log");
    OpenLog(log);
    ASSERT_TRUE(ReplaceFile(DataPath("basedata\\bad.syc"), Bytes(300, 'x')));
    EXPECT_FALSE(LoadClassFile("basedata\\bad.syc"));
    const auto logged = ReadFile(log);
    ASSERT_TRUE(logged);
    // The log is in UTF-8, so it is converted before it is compared with the literal.
    EXPECT_THAT(FromUtf8({reinterpret_cast<const char*>(logged->data()), logged->size()}),
                testing::HasSubstr("无法读取板块文件“bad.syc”"));
}

TEST_F(Lists, VisitedAlarmAndFilterListsFillFromAnyThread)
{
    const ClassType visited{kVisitedListId, ClassType::kWholeDocument}, alarm{UuidCreate(), ClassType::kWholeDocument};
    AddToVisited(Codes("ba"), {}, true);
    VQTradeData_RecordTable table;
    GetClassCodes(visited, table);
    // The command to remove comes with the table that the lookup has filled, the way a list
    // showing the class gets it.
    EXPECT_TRUE(ListEditCommand(table.listCommands[ListEdit::Remove])(Codes("b"), visited, false));
    AddAlarmClass(alarm, "突破");
    // The worker is done before Pump runs, so whatever it left for the window thread is carried
    // out before the members are checked.
    std::jthread([&] { SetAlarmClassMembers(alarm, Codes("ed")); }).join();
    Pump();
    EXPECT_EQ(Shown(alarm), "ed");
    DeleteAlarmClass(alarm);
    EXPECT_FALSE(FindClassName(alarm));
    EXPECT_TRUE(SetFilterStocks("筛选", Codes("f")));

    Restart();
    EXPECT_EQ(Shown(visited), "a");
    EXPECT_EQ(Shown(*Classes().FindClassDocument("筛选")), "f");
    EXPECT_FALSE(OpenClassFile(GetUserDocumentPath() + "\\回访品种.scz"));
}

TEST_F(Lists, ImportingACopyAsksForANewId)
{
    const GUID id = NewList("L", "ab").info.Id();
    const Path copy = DataRoot() / "copy.scs";
    // The copy carries the id of L, which is still open, so importing it raises the question.
    ASSERT_TRUE(ReplaceFile(copy, *ReadFile(UserPath("L.scs"))));
    AnswerBox(IDNO);
    GetZel(kClassFileGroup)->OnOpenVQKrvLQDRegistFile(copy);
    EXPECT_THAT(Boxes().back().text, HasSubstr("无法导入"));
    AnswerBox(IDYES);
    GetZel(kClassFileGroup)->OnOpenVQKrvLQDRegistFile(copy);

    // Reopened from the files, so the new id has to have been saved and not just given in memory.
    Restart();
    const CPimStockClass& imported = *Classes().FindClassDocument("copy");
    EXPECT_NE(imported.info.Id(), id);
    EXPECT_EQ(Shown(imported), "ab");
}

TEST_F(Lists, AFailedImportOrExportIsReported)
{
    const Path damaged = DataRoot() / "damaged.scs";
    ASSERT_TRUE(ReplaceFile(damaged, Bytes(40, 7)));
    GetZel(kClassFileGroup)->OnOpenVQKrvLQDRegistFile(damaged);
    ASSERT_THAT(Boxes(), SizeIs(1));
    EXPECT_THAT(Boxes().back().text, HasSubstr("导入失败"));
    EXPECT_THAT(GetVQDocuments(kClassFileGroup), IsEmpty());

    NewIndustries();
    // A folder with something in it takes the place of the file to be written, so the export fails
    // in the writer.
    ASSERT_TRUE(CreateFolder(DataPath("basedata\\hy.syc\\in the way")));
    // Written behind the window, which hears of the failure once the writer has tried.
    SaveAsSystemClass("行业", "basedata\\hy.syc");
    // Flush lets the writer try, and Pump then brings its failure to the window. The total of two
    // is the box of the import above and one message for this.
    WriteBehind::Shared().Flush();
    Pump();
    EXPECT_EQ(Boxes().size() + Notices().size(), 2u);
    EXPECT_TRUE(Classes().FindClassDocument("行业")) << "a document whose export failed stays open";
}

TEST_F(Lists, AnExportedDocumentLoadsAsReadOnlyClasses)
{
    CPimStockClass& industries = NewIndustries();
    // Adds e to the fourth class, with the market behind the code. It has to arrive in the
    // exported file as well, where that class shows de.
    industries.info.classes[3].stocks.push_back({{"000005SZ", ""}});
    const GUID id = DeliveredClassId(industries.info.Id());
    ASSERT_TRUE(SaveAsSystemClass("行业", "basedata\\Hy.syc"));
    ReloadSystemClasses();
    Pump();
    ASSERT_TRUE(LoadClassFile("basedata\\Hy.syc"));
    // Asked for again after the reload, the file is listed once, and in lower case although it was
    // saved as Hy.syc.
    EXPECT_THAT(GetClassFiles(), ElementsAre(testing::Field(&SystemClassFileRecord::fileName, "hy.syc")));
    EXPECT_EQ(Shown(ClassType{id, 1}), "acb");
    EXPECT_EQ(Shown(ClassType{id, 4}), "de");
    EXPECT_FALSE(GetClassFieldDefine(2));
    EXPECT_FALSE(DelSelfSel({id}));

    ASSERT_TRUE(BuildSystemFiles());
    const Bytes blocks = *ReadFile(DataPath("basedata\\vqclass.dos"));
    // Five records for four classes: the first is not one of them and is skipped below to reach
    // 金融, the first class. A wrong size ends the test here, before the records are read.
    ASSERT_EQ(blocks.size(), sizeof(BlockFileHead) + 5 * sizeof(BlockRecord));
    ByteReader table(blocks);
    EXPECT_EQ(table.Read<BlockFileHead>().count, 5);
    table.Skip(sizeof(BlockRecord));
    EXPECT_EQ(table.Read<BlockRecord>().name.view(), "金融");
    EXPECT_EQ(FileSize(DataPath("basedata\\fpfa_SZ.dos")), sizeof(BlockFileHead) + 6 * sizeof(VQINDEX_fpfaIndex_DOS));
    const Bytes packed = *ReadFile(DataPath("basedata\\vqclass.linuxsyc"));
    EXPECT_THAT(Inflate(ByteView(packed).subspan(sizeof(LinuxFileHead)), 9999),
                Optional(SizeIs(sizeof(LinuxDocument) + 4 * sizeof(LinuxClass) + 5 * sizeof(LinuxCode))));

    ASSERT_TRUE(RemoveFile(DataPath("basedata\\hzclass.dos")));
    // A single output that cannot be written is enough for the whole build to report failure.
    ASSERT_TRUE(CreateFolder(DataPath("basedata\\hzclass.dos\\in the way")));
    EXPECT_FALSE(BuildSystemFiles());
}

TEST_F(Lists, BlockAnalysisEntriesBecomeIndexesOfTheirSources)
{
    const ClassType banks = NewIndustries().info.classes[0].type;
    const CPimStockClass& indexes =
        *CPimStockClass::Create(ClassKind::BlockIndex, "分析", nullptr, [&](VQINDEX_ClassInfo& info) {
            // The first entry is an index with the code JR whose source is the class of the banks.
            // The second has no source and names the security 000006 of SZ, shown as f.
            info.own.indexes = {{"F", "JR", banks}, {"", "SZ000006"}};
        });
    const ClassType type = indexes.info.own.type;
    ClassSettings settings = Classes().Settings();
    settings.dynIndexFlags = ClassSettings::CalculateLive;
    Classes().SetSettings(settings);
    EXPECT_EQ(Shown(type), "Ff");

    Restart();
    EXPECT_EQ(Shown(type), "Ff");
    // The way back from an index to its source: JR leads to the class, whose members are acb.
    EXPECT_EQ(Shown(FindTypeOfIndex("JR", banks).value().classType), "acb");
    EXPECT_THAT(GetCustomIndexStocks(), ElementsAre(Position('a'), Position('c'), Position('b')));
    stock_hq quote;
    ASSERT_TRUE(GetIndexQuote(OwnIndexCode(banks), "MI", quote));
    EXPECT_EQ(quote.name, "金融");
    EXPECT_THAT(GetKeyTipTable(), Contains(testing::Field(&ClassKeyTip::key, ".jrzs")));
}

TEST_F(Lists, AWorkerReadsWholeListsWhileTheyChange)
{
    CPimStockClass& list = NewList("L", "abc");
    const ClassType type = list.info.own.type;
    // Declared after the list and the type, so it is destroyed before them: its destructor asks
    // the reader to stop and waits for it, after the last change.
    std::jthread reader([&](const std::stop_token& stop) {
        while (!stop.stop_requested())
            ASSERT_THAT(GetClassKeys(type), SizeIs(3));
    });
    // Both versions have three members, so any other number seen by the reader would be a list
    // caught halfway through a change.
    for (int round = 0; round < 50; ++round)
        list.SetSelfStocks(StocksOf(Codes(round % 2 ? "abc" : "def")), false);
}

}  // namespace
}  // namespace tt::quotes
