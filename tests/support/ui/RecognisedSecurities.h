#pragma once

// The information module's dialog that recognises the securities of a pasted text, as a test answers it.

#include "frameworkapi/framework/Resource.h"
#include "info/infocenter/api/InfoCommands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace tt::test {

/// Registers an information module whose dialog answers with these securities, as the user ticked them, and with
/// nothing, as "取消" does, when none are given; it fails the test when it is asked for anything but securities. Called
/// again, the module answers with the securities of the last call.
inline void AnswerRecognisedSecurities(std::span<const VQStockCode_Packet> securities)
{
    static std::vector<VQStockCode_Packet> ticked;
    ticked.assign(securities.begin(), securities.end());
    struct Information : CVQResource {
        CommandValue ResourceData(const ResourceCommand& command) override
        {
            const auto [id, serve] = info::ClipDialog.Serve([](const cliprecords::ClipRequest& request) {
                EXPECT_EQ(request.mode, cliprecords::ClipMode::Securities);
                if (ticked.empty())
                    return std::optional<cliprecords::ClipResult>();
                cliprecords::ClipResult result{.rowSize = sizeof(VQStockCode_Packet),
                                               .count = static_cast<int>(ticked.size())};
                // The records, and one of zeros after them.
                result.rows.resize((ticked.size() + 1) * sizeof(VQStockCode_Packet));
                std::memcpy(result.rows.data(), ticked.data(), ticked.size() * sizeof(VQStockCode_Packet));
                return std::optional(result);
            });
            return command.id == id ? serve(command) : 0;
        }
    };
    RegistVQExtResource({2001, std::string(info::kResourceName), "", RuntimeClassOf<Information>()});
}

}  // namespace tt::test
