/*
 * Checks the message boxes that guard closing and deleting a position: which ones appear, in which
 * order, and what the answers lead to. A test queues the answer before the call, since the box
 * opens and is answered inside it, and reads the shown texts afterwards.
 */
#include "support/ui/UiTest.h"
#include "trading/core/api/HoldingText.h"

#include <gmock/gmock.h>
#include <optional>

namespace tt::trading {
namespace {

using testing::ElementsAre;

class ClosePane : public test::UiTest {
protected:
    std::vector<std::string> BoxTexts() const
    {
        std::vector<std::string> texts;
        for (const test::ShownBox& box : Boxes())
            texts.push_back(box.text);
        return texts;
    }
};

constexpr std::string_view kNothingToClose = "平仓失败，不存在可平仓记录或者记录已经开始平仓！";
constexpr std::string_view kStillOpening = "开仓还没有完成，是否开始平仓？";

TEST_F(ClosePane, AClosePassesTheQuestionsOnlyOfAPositionThatMayClose)
{
    const struct {
        bool closable, stillOpening;
        std::optional<int> answer;  ///< to the question, where one is asked
        bool mayStart;
        std::vector<std::string_view> asked;
    } cases[] = {
        {false, false, {}, false, {kNothingToClose}},
        {false, true, {}, false, {kNothingToClose}},
        {true, false, {}, true, {}},
        {true, true, IDYES, true, {kStillOpening}},
        {true, true, IDNO, false, {kStillOpening}},
    };
    for (const auto& c : cases) {
        // Boxes() goes on growing from case to case, so those from this index on belong to the
        // present one. A position that cannot close gets the failure text alone, even while it is
        // still opening.
        const std::size_t before = Boxes().size();
        if (c.answer)
            AnswerBox(*c.answer);
        EXPECT_EQ(MayStartClosing(&Host(), c.closable, c.stillOpening), c.mayStart) << c.closable << c.stillOpening;
        std::vector<std::string_view> asked;
        for (std::size_t n = before; n < Boxes().size(); ++n)
            asked.push_back(Boxes()[n].text);
        EXPECT_EQ(asked, c.asked) << c.closable << c.stillOpening;
    }
}

TEST_F(ClosePane, ADeletionRunsOnlyWhenConfirmedAndTellsHowItEnded)
{
    int runs = 0;
    AnswerBox(IDNO);
    EXPECT_FALSE(DeleteWhenConfirmed(&Host(), "平价套利", [&] { return ++runs > 0; }));
    EXPECT_EQ(runs, 0);
    EXPECT_THAT(BoxTexts(), ElementsAre("确定要删除该头寸[平价套利]?  "));

    AnswerBox(IDYES);
    EXPECT_TRUE(DeleteWhenConfirmed(&Host(), "平价套利", [&] { return ++runs > 0; }));
    AnswerBox(IDYES);
    // The callback counts its run but reports failure, so a confirmed deletion can still return
    // false.
    EXPECT_FALSE(DeleteWhenConfirmed(&Host(), "平价套利", [&] { return ++runs < 0; }));
    EXPECT_EQ(runs, 2);
    // A refused question is followed by no result box, and a confirmed one by its outcome: 1 + 2 +
    // 2 = 5 boxes.
    EXPECT_THAT(BoxTexts(), ElementsAre("确定要删除该头寸[平价套利]?  ", "确定要删除该头寸[平价套利]?  ", "删除成功！",
                                        "确定要删除该头寸[平价套利]?  ", "删除失败！"));
}

}  // namespace
}  // namespace tt::trading
