// A push button that is only a picture: its faces follow its state, and it still reads and clicks as its word.

#include "frameworkapi/controls/Controls.h"
#include "frameworkapi/ui/DC.h"
#include "support/ui/UiTest.h"

namespace tt {
namespace {

constexpr CSize kFace{40, 20};
// In the order of the strip's faces: the normal one first, the disabled one second.
constexpr COLORREF kFaceColors[] = {RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 255)};

class Owner : public CWnd {
public:
    bool OnCommand(UINT id, LPARAM) override
    {
        commands.push_back(id);
        return true;
    }

    std::vector<UINT> commands;
};

class PictureButton : public test::UiTest {
protected:
    PictureButton()
    {
        owner.Create(&Host(), {0, 0, 200, 100});
        button.Create(&owner, "开仓", 7);
        button.MoveWindow(CRect::At({10, 10}, kFace));
        // The faces lie one below the other, so the strip is 40 by 60 and face n starts at row 20
        // * n.
        const CBitmap strip({kFace.cx, kFace.cy * 3});
        CDC dc(strip);
        for (int face = 0; face < 3; ++face)
            dc.FillSolidRect(CRect::At({0, face * kFace.cy}, kFace), kFaceColors[face]);
        button.SetFaces(strip, 3);
        Pump();
    }

    Owner owner;
    CButton button;
};

TEST_F(PictureButton, ShowsTheFaceOfItsStateAndReadsAsItsWord)
{
    // In the owner's coordinates: the button starts at (10, 10), and half of 40 by 20 is added.
    const CPoint middle{30, 20};
    EXPECT_EQ(Pixel(owner, middle), kFaceColors[0]);
    button.EnableWindow(false);
    Pump();
    EXPECT_EQ(Pixel(owner, middle), kFaceColors[1]) << "the second face is the disabled one";
    button.EnableWindow(true);
    Pump();

    // The word is not drawn, yet the button must still be found by it and send its id 7.
    ClickText(owner, "开仓");
    EXPECT_EQ(owner.commands, std::vector<UINT>{7});
}

TEST_F(PictureButton, ALowerButtonShowsItsFacesWholeAndSmaller)
{
    // Faces with a blue base line: a button that cut its face would lose it.
    const CBitmap strip({kFace.cx, kFace.cy * 3});
    CDC dc(strip);
    for (int face = 0; face < 3; ++face) {
        dc.FillSolidRect(CRect::At({0, face * kFace.cy}, kFace), kFaceColors[0]);
        // Two rows at the foot of each face, from row 18 in the first.
        dc.FillSolidRect(CRect::At({0, (face + 1) * kFace.cy - 2}, {kFace.cx, 2}), kFaceColors[2]);
    }
    button.SetFaces(strip, 3);
    // Half the height: the face shrinks from 20 rows to 10, so its two blue rows become the single
    // last one.
    button.MoveWindow(CRect::At({10, 10}, {kFace.cx, kFace.cy / 2}));
    Pump();
    const int middle = 10 + kFace.cx / 2;
    // The button covers rows 10 to 19, so this reads row 19.
    EXPECT_EQ(Pixel(owner, {middle, 10 + kFace.cy / 2 - 1}), kFaceColors[2]) << "the base line is on the last row";
    EXPECT_EQ(Pixel(owner, {middle, 12}), kFaceColors[0]);
}

}  // namespace
}  // namespace tt
