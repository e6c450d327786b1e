#pragma once

#include "frameworkapi/controls/PropertyPages.h"

namespace tt::chartkernel {

class CVQChartLine;
struct LinePens;

/// Fills a group with the settings of an indicator line.
void AddLineProperties(PropertyGroup& group, CVQChartLine& line);
/// `cells`, then the colour, width and drawing style of one pen.
std::vector<PropertyCell> WithPen(std::vector<PropertyCell> cells, LinePens& pens, int pen);

}  // namespace tt::chartkernel
