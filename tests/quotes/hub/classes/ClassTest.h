/*
 * Puts up a frame with a small known market for tests of stock classes. Restart builds the frame,
 * registers and starts the two resources, lists six securities and opens the user's document, in
 * that order; the constructor runs it once and a test may run it again. One letter stands for one
 * security throughout: Stock turns it into a code, List gives that code the letter as its name,
 * and Shown reads a list back as a string of such letters. Outline writes a tree as text in the
 * same spirit.
 */
#pragma once

#include "base/Files.h"
#include "base/Format.h"
#include "base/Text.h"
#include "frameworkapi/controls/TreeCtrl.h"
#include "frameworkapi/framework/Environment.h"
#include "frameworkapi/framework/MainFrame.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/classes/ClassResource.h"
#include "quotes/hub/classes/model/ClassStorage.h"
#include "quotes/hub/classes/model/CodeTables.h"
#include "quotes/hub/service/DataService.h"
#include "support/ui/UiTest.h"

#include <gmock/gmock.h>

namespace tt::quotes {

/// The data service and the class resource for a user who works offline. The securities "a" to "f" are listed.
class ClassTest : public test::UiTest {
protected:
    static constexpr int kToday = 20240315;

    ClassTest()
    {
        // The clock stops before the frame is built, on the same day that List gives to the code
        // table.
        Clock::Freeze({kToday, 100000});
        Restart();
    }

    void Restart()
    {
        // The old frame goes first: assigning the new one directly would build it while the old
        // one still stood. Pump then handles the messages left waiting before the next frame
        // exists.
        m_frame.reset();
        Pump();
        m_frame = std::make_unique<CVQMainFrame>();
        ASSERT_TRUE(m_frame->InitilizeVQMainFrame("TradeTerm"));
        // What the first screen does not show waits until the main window has been drawn.
        m_frame->ShowWindow();
        RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
        RegistVQExtResource({1002, std::string(kClassResource), "", RuntimeClassOf<CVQPLXIndex>()});
        // A failed assertion returns from Restart only, so a test body that calls it goes on to
        // its next line.
        ASSERT_TRUE(StartResources().empty());
        List("abcdef");
        ASSERT_TRUE(m_frame->OpenUserDocument({"user"}));
        Pump();
    }

    /// Makes these letters Shenzhen's code table.
    static void List(std::string_view letters)
    {
        std::vector<VQStockCode_Receive> codes;
        for (const char letter : letters)
            codes.push_back(
                {.code = Stock(letter).code, .name = std::string(1, letter), .previousClose = ScaledPrice(10)});
        Engine()._CreateVQDynDataFromVQCode(Market::SZ, kToday, codes);
    }

    // The letter's place in the alphabet gives the code: a is 000001 and f is 000006.
    static VQSTOCKCODETABLE_SAVE Stock(char letter) { return {Format("%06d", letter - 'a' + 1), "SZ"}; }
    static StockPosition Position(char letter) { return LocateStock(Stock(letter).code, "SZ", ListKind::Today); }

    static std::vector<VQLPARAM_STOCKCODE> Codes(std::string_view letters)
    {
        std::vector<VQLPARAM_STOCKCODE> codes;
        for (const char letter : letters)
            codes.push_back({.market = "SZ", .code = Stock(letter).code});
        return codes;
    }

    /// The names that a quote list shows, in its order.
    static std::string Shown(winInformation list)
    {
        std::string names;
        for (const sort_Table& row : GetPriceTable(list))
            names += GetQuoteByIndex(row.position).value().name.view();
        return names;
    }
    static std::string Shown(const ClassType& type) { return Shown(winInformation{.classType = type}); }
    static std::string Shown(const CPimStockClass& document) { return Shown(document.info.own.type); }

    static CPimStockClass& NewList(std::string_view name, std::string_view letters)
    {
        CPimStockClass* list = CPimStockClass::OpenOrCreateUserList(name, ClassKind::SelfSelected);
        list->AddSelfStocks(StocksOf(Codes(letters)), true);
        return *list;
    }

    /// Industries on two levels: 金融 (a) with 银行 (c) and 保险 (b), and 地产 (d).
    static CPimStockClass& NewIndustries()
    {
        return *CPimStockClass::Create(ClassKind::Industry, "行业", nullptr, [](VQINDEX_ClassInfo& info) {
            info.own.code = "hy";
            info.fields[0] = {true, "大类"};
            info.fields[1] = {true, "小类"};
            info.fields[2] = {true, "细类"};
            // 银行 holds c and comes before 保险 with b, so the order of the classes differs from that
            // of the codes and a test can tell the two apart.
            for (const auto& [name, treeCode, letter] : {std::tuple{"金融", 0x01000000, 'a'},
                                                         {"银行", 0x01010000, 'c'},
                                                         {"保险", 0x01020000, 'b'},
                                                         {"地产", 0x02000000, 'd'}}) {
                VQINDEX_ClassTable& table = *info.AddClassTable(name);
                // The tree code holds one byte for each level from the top: 0x01020000 is the
                // second child of the first class. The depth is asked for afterwards, so the code
                // must be set before the level.
                table.treeCode = treeCode;
                table.level = table.Depth();
                table.stocks = {{Stock(letter)}};
            }
        });
    }

    static Path UserPath(std::string_view name) { return DataPath(Format("%s\\%s", GetUserDocumentPath(), name)); }

    std::unique_ptr<CVQMainFrame> m_frame;
};

/// A tree's items below `parent` as "a[b c] d": each with its children in brackets.
inline std::string Outline(const CTreeCtrl& tree, HTREEITEM parent = 0)
{
    std::vector<std::string> parts;
    for (const HTREEITEM item : tree.GetChildren(parent)) {
        // An item without children gives an empty string here and so gets no brackets.
        const std::string below = Outline(tree, item);
        parts.push_back(tree.GetItemText(item) + (below.empty() ? "" : "[" + below + "]"));
    }
    return Join(parts, " ");
}

}  // namespace tt::quotes
