/*
 * Keeps a fixed table of formulas, each a short name paired with its whole source text, and hands
 * the table out as a read-only view without copying.
 */
#include "platform/formulastore/ShippedFormulas.h"

namespace tt::platform {
namespace {

// Raw strings keep the line breaks and the quotes of a formula as typed. Each text begins right
// after the opening parenthesis, so its first line is the 名称 line and not a blank one. A closing
// parenthesis followed directly by a double quote would end the literal early; the formulas quote
// their own text with single quotes.
constexpr ShippedFormula kFormulas[] = {
    {"QSXH", R"(//名称: 趋势信号
//类型: 主图
//分组: 趋势
//说明: 快慢两条指数均线,交叉时给出买卖信号
INPUT:N1(10,2,120,1),N2(30,3,250,1);
快线:EMA(C,N1),COLORYELLOW,PARAM(N1);
慢线:EMA(C,N2),COLORCYAN,PARAM(N2);
DRAWMARK(CROSS(快线,慢线),L,0,'买','快线上穿慢线'),COLORRED,OFFSET8;
DRAWMARK(CROSS(慢线,快线),H,0,'卖','快线下穿慢线'),COLORGREEN,OFFSET-20;
)"},
    {"JGTD", R"(//名称: 价格通道突破
//类型: 主图
//分组: 趋势
//说明: 此前N周期的最高价和最低价,收盘突破时标出
INPUT:N(20,2,250,1);
上轨:REF(HHV(H,N),1),COLORMAGENTA;
下轨:REF(LLV(L,N),1),COLORGREEN;
中轨:(上轨+下轨)/2,COLORGRAY,LINEDOT;
DRAWTEXT(FILTER(C>上轨,N),H,'突破'),COLORRED,OFFSET-16;
DRAWTEXT(FILTER(C<下轨,N),L,'跌破'),COLORGREEN,OFFSET4;
)"},
    {"DNZ", R"(//名称: 动能柱
//类型: 副图
//分组: 动量
//说明: 收盘价偏离均线的百分比;动能增强时柱为实心
INPUT:N(20,2,250,1),M(5,1,60,1);
均线:=MA(C,N);
动能:(C-均线)/均线*100,NODRAW,COLORWHITE;
平滑:MA(动能,M),COLORYELLOW;
增强:=ABS(动能)>=REF(ABS(动能),1);
STICKLINE(动能>0 AND 增强,0,动能,6,0),COLORRED;
STICKLINE(动能>0 AND NOT(增强),0,动能,6,1),COLORRED;
STICKLINE(动能<0 AND 增强,0,动能,6,0),COLORCYAN;
STICKLINE(动能<0 AND NOT(增强),0,动能,6,1),COLORCYAN;
)"},
    {"FLSZ", R"(//名称: 放量上涨
//类型: 条件
//分组: 量价
//说明: 收阳,且成交量超过此前N周期均量的M倍
INPUT:N(5,1,120,1),M(1.5,1,10,0.1);
放量上涨:ISUP AND BARPOS>N AND V>M*REF(MA(V,N),1);
)"},
    {"JDZF", R"(//名称: 阶段涨幅
//类型: 栏目
//分组: 涨幅
//说明: 最近5、20和60个周期的涨幅(%)
五日涨幅:MARKUP(CLOSE,5);
廿日涨幅:MARKUP(CLOSE,20);
六十日涨幅:MARKUP(CLOSE,60);
)"},
    {"YYTJ", R"(//名称: 阴阳统计
//类型: 区域统计
//分组: 统计
//说明: 所选区域内阳线和阴线的根数,以及阳线成交量的占比(%)
阳线:COUNT(ISUP,0),PRECISION0;
阴线:COUNT(ISDOWN,0),PRECISION0;
阳量占比:SUM(IF(ISUP,V,0),0)*100/SUM(V,0);
)"},
};

}  // namespace

std::span<const ShippedFormula> ShippedFormulas()
{
    // The array has static storage, so the span and the views in it stay valid after the call.
    return kFormulas;
}

}  // namespace tt::platform
