#include "formula/api/FormulaEngine.h"
#include "formula/api/Indicators.h"

namespace tt::formula {
namespace {

constexpr std::string_view kVolumeFormula = R"(
    input:N1(5),N2(10),N3(20),N4(30),N5(60);
    if 指数=0 then begin
        VOL,VOLSTICK;
        MA1:MA(VOL,N1); MA2:MA(VOL,N2); MA3:MA(VOL,N3); MA4:MA(VOL,N4); MA5:MA(VOL,N5);
    end
    else begin
        AMOUNT,VOLSTICK;
        MA1:MA(AMOUNT,N1); MA2:MA(AMOUNT,N2); MA3:MA(AMOUNT,N3); MA4:MA(AMOUNT,N4); MA5:MA(AMOUNT,N5);
    end;)";

}  // namespace

void calc_analysis_Line_Volume_Exp(originalData& data)
{
    CVQExpressionsEngine engine;
    analysis_LineProperty definition;
    if (engine.Compiler(kVolumeFormula, definition))
        engine.Run(data);
}

}  // namespace tt::formula
