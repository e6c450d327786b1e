#pragma once

// The eleven exports that a host program loads by name. On this platform they are plain C functions; every word
// that the host passes and the library does not read is kept, so that the argument lists stay those of the host.

#include "bridges/ctpbridge/api/HostRecords.h"

#include <cstdint>

extern "C" {

/// Starts a worker slot (0 to 99); slot 0 also opens the connections and the push delivery.
__attribute__((visibility("default"))) int Zor2014_Init(int slot, tt::ctpbridge::MidWindow* window,
                                                        std::uint32_t message, std::uintptr_t wParam,
                                                        std::intptr_t unused);
/// Ends a slot; the last one (worker count − 1) also releases the connections.
__attribute__((visibility("default"))) int Zor2014_Quit(int slot);
/// Loads the settings from the settings file.
__attribute__((visibility("default"))) int Zor2014_ReadSet();
/// Shows the settings dialog; 1 when it was closed with OK.
__attribute__((visibility("default"))) int Zor2014_ModiSet();
/// 100 fronts, 102 proxy, 103 and 105 push observers, 104 the interface's kind.
__attribute__((visibility("default"))) int Zor2014_GetNormalSet(int code, void* record, int length);
/// Runs one request on a slot.
__attribute__((visibility("default"))) int
Zor2014_GetAnswer(std::intptr_t unused1, int slot, std::intptr_t context, const tt::ctpbridge::MidRequest* request,
                  std::intptr_t unused5, tt::ctpbridge::MidAnswerHead* head, void* rows1, int length1, void* rows2,
                  int length2, void* rows3, int length3, std::intptr_t unused13, std::intptr_t unused14,
                  std::intptr_t unused15, std::intptr_t unused16, std::intptr_t unused17);
__attribute__((visibility("default"))) int
Zor2014_GetRemoteZjzh(std::intptr_t unused1, int slot, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                      std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t,
                      std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t);
/// The markets and branches.
__attribute__((visibility("default"))) int
Zor2014_YYBCX(std::intptr_t unused1, const tt::ctpbridge::MidRequest* request, std::intptr_t unused3,
              tt::ctpbridge::MidAnswerHead* head, void* rows1, std::intptr_t unused6, void* rows2, std::intptr_t,
              std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t);
__attribute__((visibility("default"))) int Zor2014_GetLocalYybCode(char* code);
__attribute__((visibility("default"))) int Zor2014_GetWorkThreadItems(int* count);
__attribute__((visibility("default"))) int Zor2014_SetHardID(std::intptr_t, std::intptr_t);
}
