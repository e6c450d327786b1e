/*
 * Fills the catalogue with the rows for oscillators, volume indicators and volatility indicators.
 * Group sets the pattern that later Add calls copy, and each Add returns a builder whose chained
 * calls finish that one row. Range and OnLine change the newest parameters, while Shown and Style
 * change the newest lines, so their place in a chain matters. A line refers to its parameter by
 * name, so a renamed parameter has to be renamed in its line too. Rows stand in the table in the
 * order in which they are added.
 */
#include "formula/catalogue/TableBuilder.h"

namespace tt::formula::catalogue {

// The rows are data: one line for each parameter or line.
// clang-format off

void AddOscillators(TableBuilder& table)
{
    // Up to the next Group call, rows get their own pane, two decimals and the VisibleValues
    // scale, which FixedAxis overrides for a single row.
    table.Group(Category::Strength, Placement::OwnPane);
    // Range and OnLine touch N alone, because the next Parameter call starts a new group. N thus
    // takes 3 to 999, while K keeps the usual 2 to 999. Signal fills a separate list, so S1 and S2
    // do not raise the parameter count.
    table.Add(K::FastKD, "快速ＫＤ", "FastKDJ", ".610", "kskdj", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("N", "随机指标周期", 9).Range(3, 999).OnLine(kNoLine)
        .Parameter("K", "快Ｋ线", 3).OnLine(0)
        .Line("快Ｋ线", "K=%4.2f", "K")
        .Line("快Ｄ线", "D=%4.2f")
        .Line("快Ｊ线", "J=%4.2f")
        .Signal("S1", "发出买入信号时K值和D值小于:", 80, 1, 100)
        .Signal("S2", "发出卖出信号时K值和D值大于:", 20, 1, 100);
    // NoThickness acts on J alone, as the line added last; K and D keep the thickness of 1 from
    // ValueLine. D is a setting here, unlike in FastKD, and keeps the default line index of 1.
    table.Add(K::KD, "ＫＤ线", "KDJ", ".611", "kdj", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("N", "随机指标周期", 9).Range(3, 999).OnLine(kNoLine)
        .Parameter("K", "Ｋ线", 3).OnLine(0)
        .Parameter("D", "Ｄ线", 3)
        .Line("K", "K=%4.2f", "K")
        .Line("D", "D=%4.2f", "D")
        .Line("J", "J=%4.2f").Hidden().NoThickness()
        .Signal("S1", "发出买入信号时K值和D值小于:", 80, 1, 100)
        .Signal("S2", "发出卖出信号时K值和D值大于:", 20, 1, 100);
    table.Add(K::SlowKD, "慢速ＫＤ", "SlowKDJ", ".612", "mskdj", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("N", "慢随机指标周期", 9).Range(3, 999).OnLine(kNoLine)
        .Parameter("K", "慢Ｋ线", 3).OnLine(0)
        .Parameter("D", "慢Ｄ线", 3)
        .Line("慢Ｋ线", "K=%4.2f", "K")
        .Line("慢Ｄ线", "D=%4.2f", "D")
        .Line("Ｊ线", "J=%4.2f").Hidden()
        .Signal("S1", "发出买入信号时K值和D值小于:", 80, 1, 100)
        .Signal("S2", "发出卖出信号时K值和D值大于:", 20, 1, 100);
    // Shown(1) follows Averages, so it works on the average lines only: the first is shown and the
    // others are not. The RSI line keeps the shown flag that Line gave it.
    table.Add(K::RSI, "相对强弱指数(RSI)", "RSI", ".620", "xdqrzs", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("S", "RSI周期", 30)
        .Line("RSI线", "=%3.2f", "S")
        .Averages("RSI均线", "MA(%d)=%4.2f").Shown(1);
    // The tag ".620" is the same as for RSI and cannot tell the two rows apart; the key, name and
    // pinyin do.
    table.Add(K::RSIs, "相对强弱指数s(RSIs)", "RSIs", ".620", "xdqrzss", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("S", "RSIs周期", 30)
        .Line("RSIs线", "=%3.2f", "S")
        .Averages("RSIs均线", "MA(%d)=%4.2f").Shown(1);
    // Top 0 and bottom 100 turn the axis upside down, so a value of 20 sits nearer the top than a
    // value of 80.
    table.Add(K::WilliamsR, "威廉指标(%R)", "W&R", ".621", "wlzb", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(0, 100)
        .Parameter("W", "威廉指标周期", 30)
        .Line("威廉指标线", "=%4.2f", "W")
        .Averages("威廉指标均线", "MA(%d)=%4.2f").Shown(1);
    // CCI has no fixed bounds and can be negative, so the row keeps the group's scale mode; an
    // axis from 0 to 100 would cut values off.
    table.Add(K::CCI, "通道指数(CCI)", "CCI", ".629", "tdzs", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("W", "CCI周期", 30)
        .Line("CCI线", "=%4.2f", "W")
        .Averages("CCI均线", "MA(%d)=%4.2f");
    // Range and OnLine are repeated for each length. Given once after B, they would leave A with a
    // minimum of 2 and line index 1.
    table.Add(K::ARBR, "人气意愿指标(ARBR)", "ARBR", ".622", "rqyyzb", ChoosePrice | Spare1)
        .Parameter("A", "AR参数", 14).Range(3, 999).OnLine(0)
        .Parameter("B", "BR参数", 14).Range(3, 999).OnLine(0)
        .Line("AR线", "AR(%d)=%4.2f", "A")
        .Line("BR线", "BR(%d)=%4.2f", "B");
    table.Add(K::CR, "CR指标", "CR", ".630", "crzb", Spare1)
        .Parameter("N", "CR指标", 30)
        .Line("CR线", "=%4.2f", "N")
        .Averages("CR均线", "MA(%d)=%4.2f").Shown(1);
    // Averages does not fit here: it takes its lengths from kUsualLengths and would give 5, 10 and
    // 20 instead of three times 10. The count of 3 in NumberedLines has to agree with the three
    // values, or a line would name a parameter that the row does not have.
    table.Add(K::RVI, "相对离散指数", "RVI", ".rvi", "xdlszs", ChoosePrice | Spare1)
        .Parameter("N1", "标准差周期", 10).OnLine(0)
        .Parameter("N2", "RVI周期", 10).OnLine(0)
        .Numbered("M", "RVI均线", {10, 10, 10}).OnLine(0)
        .Line("RVI线", "=%4.2f")
        .NumberedLines("RVI均线", "MA(%d)=%4.2f", 3, "M").Shown(1);
    table.Add(K::PSY, "心理线(PSY)", "PSY", ".619", "xlx", ChoosePrice | NotLookedUp | Spare1)
        .FixedAxis(100, 0)
        .Parameter("N", "PSY指标", 30)
        .Line("PSY线", "=%4.2f", "N")
        .Averages("PSY均线", "MA(%d)=%4.2f");

    table.Group(Category::Momentum, Placement::OwnPane);
    // Each Line call becomes the newest group, so Style reaches the MACD line only and DIFF and
    // DEA are not drawn as bars.
    table.Add(K::MACD, "ＭＡＣＤ", "MACD", ".618", "", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N1", "MACD平滑参数①", 30)
        .Parameter("M2", "MACD平滑参数②", 5)
        .Parameter("M", "DIFF平均线参数", 10).OnLine(2)
        .Line("DIFF", "DIFF=%4.2f")
        .Line("DEA", "DEA=%4.2f")
        .Line("MACD柱线", "MACD=%4.2f").Style(DrawStyle::Bar);
    table.Add(K::MTM, "动量指标(MTM)", "MTM", ".623", "dlzb", ChoosePrice | Spare1)
        .Parameter("N", "动量指标", 30)
        .Line("动量指标线", "=%4.2f", "N")
        .Averages("动量指标均线", "MA(%d)=%4.2f");
    table.Add(K::BIAS, "乖离率(BIAS)", "BIAS", ".613", "gll", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "乖离率", 30)
        .Line("乖离率线", "=%4.2f", "N")
        .Averages("乖离率均线", "MA(%d)=%4.2f");
    // Numbered gives N1 = 3 and N2 = 6, and Averages adds M1 = 5, M2 = 10 and M3 = 20, five
    // parameters in all.
    table.Add(K::TBIAS, "双乖离率(TBIAS)", "TBIAS", ".614", "sgll", ChoosePrice | NotLookedUp | Spare1)
        .Numbered("N", "乖离率周期", {3, 6})
        .Line("双乖离率线", "=%4.2f")
        .Averages("双乖离率均线", "MA(%d)=%4.2f", 3);

    // Changes the category for one row, which still keeps its place between the Momentum rows.
    table.Group(Category::Strength, Placement::OwnPane);
    table.Add(K::Volatility, "波动率", "", "", "bdl", Spare1)
        .AuxCode(2)
        .Parameter("N1", "波动率①", 250)
        .Line("波动率线", "W1=%4.2f", "N1");

    // Momentum has to be set again, or ROC and the rows after it would be filed under Strength.
    table.Group(Category::Momentum, Placement::OwnPane);
    table.Add(K::ROC, "变化速度(ROC)", "ROC", ".628", "bhsl", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "变化速度", 30)
        .Line("变化速度线", "=%4.2f", "N")
        .Averages("ROC均线", "MA(%d)=%4.2f");
    // The line refers to the plain N = 10, which is a different parameter from N1 = 11 and N2 =
    // 14. The averages are written out because their fifth length is 50, where Averages would give
    // 60.
    table.Add(K::Coppock, "估波指标", "Coppock", ".coppock", "gbzb", ChoosePrice | FromZero | NotLookedUp | Spare1)
        .Numbered("N", "估波指标周期", {11, 14})
        .Parameter("N", "加权平均参数", 10).OnLine(3)
        .Numbered("M", "估波指标均线", {5, 10, 20, 30, 50}).OnLines({4, 5, 4, 5, 5})
        .Line("估波指标线", "=%4.2f", "N")
        .NumberedLines("估波指标均线", "MA(%d)=%4.2f", 5, "M");
    table.Add(K::DPO, "趋势振荡指标", "DPO", ".dpo", "", ChoosePrice | FromZero | NotLookedUp | Spare1)
        .Parameter("N", "DPO", 30)
        .Line("DPO线", "=%4.2f", "N")
        .Averages("DPO均线", "MA(%d)=%4.2f");
    table.Add(K::AMTM, "平均动量指标(AMTM)", "AMTM", ".624", "pjdlzb", ChoosePrice | Spare1)
        .Parameter("N", "VHF周期", 30)
        .Line("VHF线", "=%4.2f", "N")
        .Averages("VHF均线", "MA(%d)=%4.2f");
    // Linked changes the first of the newest lines, so after Averages it would hit an average
    // instead of the WAD line. ParameterCount overwrites the total counted so far and therefore
    // stands last.
    table.Add(K::WAD, "威廉集散指标", "WAD", ".631", "wljszb", NotLookedUp | Spare1)
        .Line("WAD线", "=%4.2f").Linked(true)
        .Averages("WAD均线", "MA(%d)=%4.2f")
        .ParameterCount(6);
    table.Add(K::OSC, "振荡指标(OSC)", "OSC", ".631", "zdzb", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "振荡指标", 30)
        .Line("振荡指标线", "=%4.2f", "N")
        .Averages("OSC均线", "MA(%d)=%4.2f");
    // A line can name one parameter only; the PPO line has two periods, 12 and 26, and names
    // neither.
    table.Add(K::PPO, "价格振比指标(PPO)", "PPO", ".ppo", "zdzb", ChoosePrice | NotLookedUp | Spare1)
        .Numbered("N", "PPO周期", {12, 26})
        .Line("PPO线", "=%4.2f")
        .Averages("PPO均线", "MA(%d)=%4.2f", 3);
}

void AddVolumeIndicators(TableBuilder& table)
{
    table.Group(Category::Energy, Placement::OwnPane);
    // Precision and label format are stored separately, so both are set to whole numbers here and
    // have to be changed together.
    table.Add(K::OBV, "能量潮(OBV)", "OBV", ".615", "llc", NotLookedUp | Spare1)
        .Decimals(0)
        .Line("OBV线", "=%1.0f")
        .Averages("OBV均线", "MA(%d)=%1.0f");
    table.Add(K::VR, "成交比率(VR)", "VR", ".627", "cjbl", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "成交比率", 30)
        .Line("成交比率线", "=%4.2f", "N")
        .Averages("VR均线", "MA(%d)=%4.2f");
    table.Add(K::MFI, "资金流量指数(MFI)", "MFI", ".mfi", "zjllzs", ChoosePrice | NotLookedUp | Spare1)
        .Parameter("N", "MFI统计周期", 30)
        .Line("MFI线", "=%4.2f", "N")
        .Averages("MFI均线", "MA(%d)=%4.2f");
    table.Add(K::VRSI, "量相对强弱指数(VRSI)", "VRSI", ".634", "lxdqrzs", ChoosePrice | Spare1)
        .FixedAxis(100, 0)
        .Parameter("N", "VSRI周期", 30)
        .Line("VSRI线", "=%4.2f", "N")
        .Averages("VSRI均线", "MA(%d)=%4.2f");
    table.Add(K::VA, "成交积累(VA)", "VA", ".626", "cjjl", Spare1)
        .Line("VA线", "=%1.0f")
        .Averages("VA均线", "MA(%d)=%1.0f");
    table.Add(K::ADV, "集散量(ADV)", "ADV", ".adv", "jsl", Spare1)
        .Line("ADV线", "=%4.2f")
        .Averages("ADV均线", "MA(%d)=%4.2f");
    // The averages have the usual lengths, yet they are written out because the parameter captions
    // and the line names use different stems, and Averages takes one stem for both.
    table.Add(K::VMTM, "成交动量指标(VMTM)", "VMTM", ".625", "cjdlzb", Spare1)
        .Parameter("N1", "成交动量周期", 30)
        .Parameter("N2", "成交平均参数", 30)
        .Numbered("M", "VMTM均线", {5, 10, 20}).OnLinesFrom(1)
        .Line("成交动量线", "=%4.2f", "N")
        .NumberedLines("成交动量均线", "MA(%d)=%4.2f", 3, "M");
    table.Add(K::EMV, "EMV", "EMV", ".emv", "", Spare1)
        .Decimals(0)
        .Line("EMV线", "=%1.0f")
        .Averages("EMV均线", "MA(%d)=%1.0f");
    table.Add(K::COSC, "佳庆振荡指标(COSC)", "COSC", ".cosc", "jqzdzb", Spare1)
        .Numbered("N", "平均线周期", {3, 10})
        .Line("COSC线", "=%4.2f").Linked(true)
        .Averages("COSC均线", "MA(%d)=%4.2f", 3);
    table.Add(K::CMF, "佳庆资金流量指标(CMF)", "CMF", ".cmf", "jqzjllzb", Spare1)
        .Parameter("N", "CMF周期", 30)
        .Line("CMF线", "=%4.3f", "N")
        .Averages("CMF均线", "MA(%d)=%4.3f");
    table.Add(K::PVO, "成交量振比指标(PVO)", "PVO", ".pvo", "cjlzbzb", Spare1)
        .Numbered("N", "PVO周期", {12, 26})
        .Line("PVO线", "=%4.2f")
        .Averages("PVO均线", "MA(%d)=%4.2f", 3);
    // Three decimals in both precision and label keep a step such as 0.004 visible, which two
    // decimals would round away. NVI below uses four.
    table.Add(K::PVI, "正量指标(PVI)", "PVI", ".pvi", "zlzb", ChoosePrice | Spare1)
        .Decimals(3)
        .Line("PVI线", "=%5.3f")
        .Averages("PVI均线", "MA(%d)=%5.3f");
    table.Add(K::NVI, "负量指标(NVI)", "NVI", ".nvi", "flzb", ChoosePrice | Spare1)
        .Decimals(4)
        .Line("NVI线", "=%5.4f")
        .Averages("NVI均线", "MA(%d)=%5.4f");
}

void AddVolatilityIndicators(TableBuilder& table)
{
    // Group replaces the whole pattern, so nothing set for the volume rows carries over.
    table.Group(Category::Dispersion, Placement::OwnPane);
    // ADX and ADXR refer to A1 and A2 by name, whatever line index those settings carry. OnLine(2)
    // changes A2 only.
    table.Add(K::DMI, "动向指数(DMI)", "DMI", ".616", "dxzs", ChoosePrice | Spare1)
        .Parameter("N", "+ＤＩ/-ＤＩ周期", 30)
        .Parameter("A1", "ＡＤＸ线", 5)
        .Parameter("A2", "ＡＤＸＲ均线", 10).OnLine(2)
        .Line("ＡＤＸ线", "ADX=%4.2f", "A1")
        .Line("ＡＤＸＲ线", "ADXR=%4.2f", "A2")
        .Line("＋ＤＩ", "+DI=%4.2f")
        .Line("－ＤＩ", "-DI=%4.2f");
    table.Add(K::DMIs, "动向指数s(DMIs)", "DMIs", ".616", "dxzss", ChoosePrice | Spare1)
        .Parameter("N", "+ＤＩ/-ＤＩ周期", 30)
        .Parameter("A1", "ＡＤＸ线", 5)
        .Parameter("A2", "ＡＤＸＲ均线", 10).OnLine(2)
        .Line("ＡＤＸ线", "ADX=%4.2f", "A1")
        .Line("ＡＤＸＲ线", "ADXR=%4.2f", "A2")
        .Line("＋ＤＩ", "+DI=%4.2f")
        .Line("－ＤＩ", "-DI=%4.2f");
    table.Add(K::SD, "标准差(SD)", "SD", ".sd", "bzc", ChoosePrice | Spare1)
        .Line("SD线", "=%4.2f")
        .Averages("SD均线", "MA(%d)=%4.2f");
    // Alias fills a field of its own, so the row carries both "Volatility" and "VLT".
    table.Add(K::VLT, "离散度(VLT)", "Volatility", ".vlt", "lsd", Spare1)
        .Alias("VLT")
        .Parameter("N", "离散度周期参数", 30)
        .Line("VLT线", "=%4.2f", "N")
        .Averages("VLT均线", "MA(%d)=%4.2f");
    // The count of 3 gives averages of 5, 10 and 20, so the row ends with five parameters and four
    // lines.
    table.Add(K::MASS, "幅度指数(MASS)", "MASS", ".mass", "fdzb", Spare1)
        .Parameter("N1", "幅度均线周期", 30)
        .Parameter("N2", "模式指数周期", 30)
        .Line("幅度指数线", "=%4.2f")
        .Averages("MASS均线", "MA(%d)=%4.2f", 3);
    table.Add(K::VLTR, "离散比率(VLTR)", "VLTR", ".vltr", "lsbl", Spare1)
        .Parameter("N", "VLTR周期", 30)
        .Line("VLTR线", "=%4.2f", "N")
        .Averages("VLTR均线", "MA(%d)=%4.2f");
    table.Add(K::ATR, "平均真实幅度(ATR)", "ATR", ".atr", "pjzsfd", Spare1)
        .Parameter("N", "ATR周期", 30)
        .Line("ATR线", "=%4.2f", "N")
        .Averages("ATR均线", "MA(%d)=%4.2f");
    table.Add(K::CVLT, "佳庆离散指标(CVLT)", "CVLT", ".cvlt", "jqlszb", Spare1)
        .Parameter("N1", "统计周期参数①", 30)
        .Parameter("N2", "统计周期参数①", 30)
        .Line("CVLT线", "=%4.3f")
        .Averages("CVLT均线", "MA(%d)=%4.3f", 3);
    table.Add(K::VHF, "VHF", "VHF", ".vhf", "", ChoosePrice | Spare1)
        .Parameter("N", "VHF周期", 30)
        .Line("VHF线", "=%4.2f", "N")
        .Averages("VHF均线", "MA(%d)=%4.2f");
}

// clang-format on

}  // namespace tt::formula::catalogue
