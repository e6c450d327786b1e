/*
 * Ties the fields of the module's settings to the numbered blocks under which a data channel saves
 * them. One entry point registers the plain fields itself and hands the page colours, the text
 * panes' look and the monitor's look to helpers that number their own fields. The numbers form one
 * space shared by the entry point and the helpers, so a number used in one place is taken in the
 * others.
 */
#include "info/infocenter/Settings.h"

#include "frameworkapi/framework/DataChannelCtrl.h"

namespace tt::info {

namespace {

// Takes four numbers in a row from `first`: 10 covers 10 to 13 and 15 covers 15 to 18, which is
// why the fonts that go with the pages stand at 14 and 19.
void RegisterPage(CVQDataChannelCtrl& channel, int first, PageColors& colors)
{
    channel.RegisterSaveData(first, colors.text);
    channel.RegisterSaveData(first + 1, colors.back);
    channel.RegisterSaveData(first + 2, colors.link);
    channel.RegisterSaveData(first + 3, colors.visited);
}

// The numbers don't follow the order of the fields in the struct: titleBack1 is 33, but titleBack2
// is 37. The marks take 42 to 45; 41 between them and the rest belongs to listContentMode, which
// InfoSettings::Register adds.
void RegisterTextPane(CVQDataChannelCtrl& channel, TextPaneLook& look)
{
    channel.RegisterSaveData(30, look.spacing);
    channel.RegisterSaveData(31, look.back);
    channel.RegisterSaveData(32, look.text);
    channel.RegisterSaveData(33, look.titleBack1);
    channel.RegisterSaveData(34, look.titleText);
    channel.RegisterSaveData(35, look.body);
    channel.RegisterSaveData(36, look.title);
    channel.RegisterSaveData(37, look.titleBack2);
    channel.RegisterSaveData(38, look.activeTitleText);
    channel.RegisterSaveData(39, look.activeBack1);
    channel.RegisterSaveData(40, look.activeBack2);
    for (int mark = 0; mark < 4; ++mark)
        channel.RegisterSaveData(42 + mark, look.marks[mark]);
}

// Covers 59 to 79 without a gap, the four colours at 67 to 70. Here too the number counts and not
// the field's place: oldStay is 59, while newStay, declared beside it, is 76.
void RegisterMonitor(CVQDataChannelCtrl& channel, MonitorLook& look)
{
    channel.RegisterSaveData(59, look.oldStay);
    channel.RegisterSaveData(60, look.rollStep);
    channel.RegisterSaveData(61, look.rollInterval);
    channel.RegisterSaveData(62, look.back1);
    channel.RegisterSaveData(63, look.latestOnly);
    channel.RegisterSaveData(64, look.latestCount);
    channel.RegisterSaveData(65, look.second);
    channel.RegisterSaveData(66, look.item);
    for (int color = 0; color < 4; ++color)
        channel.RegisterSaveData(67 + color, look.colors[color]);
    channel.RegisterSaveData(71, look.border);
    channel.RegisterSaveData(72, look.loaded);
    channel.RegisterSaveData(73, look.back2);
    channel.RegisterSaveData(74, look.oldItem);
    channel.RegisterSaveData(75, look.hovered);
    channel.RegisterSaveData(76, look.newStay);
    channel.RegisterSaveData(77, look.refreshInPlace);
    channel.RegisterSaveData(78, look.width);
    channel.RegisterSaveData(79, look.shown);
}

}  // namespace

// The numbers 1 to 82 are all taken, counting those of the helpers, and so are 200 and 201. A new
// field needs a number outside these, and a field that changes its number no longer matches the
// block it was saved under.
void InfoSettings::Register(CVQDataChannelCtrl& channel)
{
    channel.RegisterSaveData(1, treeFont);
    channel.RegisterSaveData(2, treeBack);
    channel.RegisterSaveData(3, treeText);
    // Lists are registered with the most entries they may have, here 300 links.
    channel.RegisterSaveDataAddress(4, myLinks, kMostMyLinks);
    channel.RegisterSaveData(5, treeSelection);
    channel.RegisterSaveData(6, overview);
    channel.RegisterSaveData(7, newsCategory);
    channel.RegisterSaveData(8, overlayKind);
    channel.RegisterSaveData(9, currentKind);
    RegisterPage(channel, 10, newsPage);
    channel.RegisterSaveData(14, newsFont);
    RegisterPage(channel, 15, listPage);
    channel.RegisterSaveData(19, listFont);
    channel.RegisterSaveData(20, scrollColors);
    channel.RegisterSaveData(21, listFonts);
    channel.RegisterSaveData(22, listColors);
    channel.RegisterSaveData(23, listOptions);
    channel.RegisterSaveDataAddress(24, searches, kMostSearches);
    channel.RegisterSaveData(25, newsContentShown);
    channel.RegisterSaveData(26, listContentShown);
    channel.RegisterSaveData(27, keyMode);
    channel.RegisterSaveData(28, showExRights);
    channel.RegisterSaveData(29, newsContentMode);
    RegisterTextPane(channel, textPane);
    channel.RegisterSaveData(41, listContentMode);
    channel.RegisterSaveData(46, securityLink);
    // The chart-mark switches are numbered out of their order.
    constexpr int kMarkBlocks[kChartMarks] = {47, 48, 49, 52, 53, 50};
    // Switch 3, IntradayNotices, goes to block 52 and switch 5, IntradayDiary, to 50; 51 holds the
    // channels. If kChartMarks grew without another number in the table, the new switch would get
    // block 0.
    for (int mark = 0; mark < kChartMarks; ++mark)
        channel.RegisterSaveData(kMarkBlocks[mark], chartMarks[mark]);
    channel.RegisterSaveDataAddress(51, channels, 300);
    channel.RegisterSaveData(54, option);
    channel.RegisterSaveDataAddress(55, broadcastCategories, 300);
    channel.RegisterSaveDataAddress(56, broadcastCodes, 5000);
    channel.RegisterSaveData(57, ownCodes);
    channel.RegisterSaveData(58, compactMarks);
    RegisterMonitor(channel, monitor);
    channel.RegisterSaveData(80, hongKongConversion);
    channel.RegisterSaveData(81, hongKongLanguage);
    channel.RegisterSaveData(82, hongKongNewsCategory);
    channel.RegisterSaveData(200, kLineHover);
    channel.RegisterSaveData(201, intradayHover);
}

}  // namespace tt::info
