#pragma once

// For a target inside the quote plug-in: its data service, started once for the whole process.

#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "quotes/hub/api/DataCommands.h"
#include "quotes/hub/service/DataService.h"

#include <cstdlib>

namespace tt::fuzz {

/// Starts the quote data service on the empty data root, with an application for its windows; aborts where it fails.
inline void StartDataService()
{
    static const bool started = [] {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        static int argc = 1;
        static char name[] = "fuzz", *argv[] = {name, nullptr};
        // Never destroyed: when the fuzzer's exit handlers run, the toolkit's own statics are already gone. Held by
        // a static pointer, it stays reachable, so the leak checker does not count it.
        static CWinApp* application = new CWinApp(argc, argv);
        application->FinishReadying();
        RegistVQExtResource({100, std::string(quotes::kDataService), "", RuntimeClassOf<quotes::CROZUVUver>()});
        std::atexit(ReleaseResources);
        return StartResources().empty();
    }();
    if (!started)
        std::abort();
}

}  // namespace tt::fuzz
