// A trading program outside the terminal, as a user writes one: no Qt of its own, the futures interface loaded by its
// path and found by its exports. It logs an account in, asks for its funds and prints what it was answered:
//
//   OutsideHost LIBRARY ACCOUNT BROKER PASSWORD
//
// prints "login RESULT MESSAGE" and "funds RESULT ROWS", one line each. The settings are the library's own, under the
// data root that TRADETERM_HOME names.

#include "bridges/ctpbridge/api/Exports.h"

#include <chrono>
#include <cstdio>
#include <dlfcn.h>
#include <thread>
#include <vector>

using namespace tt::ctpbridge;

namespace {

std::intptr_t Ignore(MidWindow*, std::uint32_t, std::uintptr_t, const MidConnNotice*)
{
    return 0;
}

template <class Body>
struct Request {
    MidRequest head{.bodyOffset = sizeof(MidRequest)};
    Body body{};
};

struct Answer {
    MidAnswerHead head{};
    std::vector<std::uint8_t> rows[3] = {std::vector<std::uint8_t>(400'000), std::vector<std::uint8_t>(400'000),
                                         std::vector<std::uint8_t>(4'000)};
};

template <class Body>
Answer Ask(decltype(Zor2014_GetAnswer)* answer, std::uint32_t function, const Body& body)
{
    Request<Body> request{.body = body};
    request.head.function = function;
    Answer given;
    answer(0, 0, 0, &request.head, 0, &given.head, given.rows[0].data(), static_cast<int>(given.rows[0].size()),
           given.rows[1].data(), static_cast<int>(given.rows[1].size()), given.rows[2].data(),
           static_cast<int>(given.rows[2].size()), 0, 0, 0, 0, 0);
    return given;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: OutsideHost LIBRARY ACCOUNT BROKER PASSWORD\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW);
    if (!library) {
        std::fprintf(stderr, "%s\n", dlerror());
        return 1;
    }
    const auto readSet = reinterpret_cast<decltype(Zor2014_ReadSet)*>(dlsym(library, "Zor2014_ReadSet"));
    const auto init = reinterpret_cast<decltype(Zor2014_Init)*>(dlsym(library, "Zor2014_Init"));
    const auto quit = reinterpret_cast<decltype(Zor2014_Quit)*>(dlsym(library, "Zor2014_Quit"));
    const auto workers =
        reinterpret_cast<decltype(Zor2014_GetWorkThreadItems)*>(dlsym(library, "Zor2014_GetWorkThreadItems"));
    const auto answer = reinterpret_cast<decltype(Zor2014_GetAnswer)*>(dlsym(library, "Zor2014_GetAnswer"));
    if (!readSet || !init || !quit || !workers || !answer) {
        std::fprintf(stderr, "an export is missing\n");
        return 1;
    }
    readSet();
    int slots = 0;
    workers(&slots);
    static MidWindow window{.send = Ignore};
    for (int slot = 0; slot < slots; ++slot)
        init(slot, &window, 0x5300, 0, 0);

    MidLoginBody login{};
    login.userId = argv[2];
    login.password = argv[4];
    const Answer loggedIn = Ask(answer, 1002, login);
    std::printf("login %s %s\n", loggedIn.head.result.str().c_str(), loggedIn.head.message.str().c_str());

    MidAccountBody account{};
    account.investorId = argv[2];
    account.accountId = argv[2];
    account.brokerId = argv[3];
    account.password = argv[4];
    const Answer funds = Ask(answer, 1110, account);
    std::printf("funds %s %u\n", funds.head.result.str().c_str(), funds.head.rowCounts[0]);
    std::fflush(stdout);

    for (int slot = 0; slot < slots; ++slot)
        quit(slot);
    return 0;
}
