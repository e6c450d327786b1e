#pragma once

// The one place that names the module's windows, views and document types to the framework.

#include "frameworkapi/framework/View.h"

namespace tt::charts {

/// Registers the window templates, the dock views and the document types.
void RegisterWindowClasses();
/// The view in the frame of an analysis document.
CRuntimeClass<CVQView> AnalysisViewClass();
/// The strip of a quote monitor.
CRuntimeClass<CVQWnd> MonitorStripClass();

}  // namespace tt::charts
