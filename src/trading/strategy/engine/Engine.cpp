#include "trading/strategy/engine/api/Engine.h"

namespace tt::strategy {

// Each manager is handed the others before they are made; none uses them before the engine is whole.
Engine::Engine()
    : accounts(hub, strategies), hub(accounts), positions(hub, accounts, strategies), strategies(accounts, positions)
{
}

Engine::~Engine() = default;

Engine& LiveEngine()
{
    static Engine engine;
    return engine;
}

CUserInfoMgr& CUserInfoMgr::GetInstance()
{
    return LiveEngine().accounts;
}

CData2TradeMgr& CData2TradeMgr::GetInstance()
{
    return LiveEngine().hub;
}

TLMgr& TLMgr::GetInstance()
{
    return LiveEngine().positions;
}

StrategyMgr& StrategyMgr::GetInstance()
{
    return LiveEngine().strategies;
}

CTradeSetMgr& CTradeSetMgr::GetInstance()
{
    return LiveEngine().settings;
}

}  // namespace tt::strategy
