#!/usr/bin/env python3
"""Compares the orders that the tickets showed at the end of tools/soak-memory with the paper broker's ledger.

    tools/soak-reconcile.py LEDGER ACCOUNT-orders.txt ACCOUNT-deals.txt ACCOUNT-positions.txt ...

Each list is what a ticket's "复制到剪贴板" gave: captions, then one row a line, cells between tabs. For every order
shown, its quantity, its filled quantity, the quantity of its deals and their amount (price times quantity times the
contract's multiplier, to the fen) must be the ledger's; an order of those accounts that the ledger has and no ticket
showed does not agree either. Orders that share a batch number (批号) are the legs of an arbitrage's basket.
A list of holdings stands for an account that held nothing before the day and only bought: each security's holding
and the part of it bought today (持股数量 less 可用数量) must be the ledger's, and both the sum of its deals.
Prints each one that does not agree and a count.
"""
import sqlite3
import sys
from collections import defaultdict
from pathlib import Path


def shown_rows(path):
    lines = [line.split("\t") for line in Path(path).read_text(encoding="utf-8").splitlines() if line.strip()]
    captions = [caption.strip() for caption in lines[0]] if lines else []
    return [dict(zip(captions, (cell.strip() for cell in line))) for line in lines[1:]]


def number(text):
    return float(text.replace(",", "") or 0)


def compare_holdings(ledger, account, rows):
    """The holdings that a list shows against the ledger's and its deals; returns how many do not agree."""
    held = {code: (quantity, bought) for code, quantity, bought in ledger.execute(
        "SELECT code, quantity, bought_today FROM positions WHERE account = ? AND quantity > 0", (int(account),))}
    dealt = dict(ledger.execute("SELECT code, SUM(quantity - cancelled) FROM deals WHERE account = ? GROUP BY code",
                                (int(account),)))
    shown = {row["证券代码"]: (int(number(row["持股数量"])), int(number(row["持股数量"]) - number(row["可用数量"])))
             for row in rows}
    disagreeing = 0
    for code in sorted(set(held) | set(shown)):
        booked = held.get(code, (0, 0))
        if shown.get(code) != booked or booked[0] != dealt.get(code, 0):
            print(f"  {account} holding {code}: shown {shown.get(code)}, the ledger {booked} "
                  f"(held, bought today), its deals {dealt.get(code, 0)}")
            disagreeing += 1
    print(f"holdings shown {len(shown)} in account {account}; not agreeing with the ledger {disagreeing}")
    return disagreeing


def main(ledger_file, *lists):
    ledger = sqlite3.connect(ledger_file)
    # From the deals, which the ledger keeps for every day: its table of orders holds today's alone, and the market
    # may have reached the next day when the lists are read. Money is kept in 1/10,000 yuan.
    booked = {(str(account), str(order)): (quantity, filled, round(amount / 10000, 2), multiplier)
              for account, order, quantity, filled, amount, multiplier in ledger.execute(
                  "SELECT account, order_number, order_quantity, SUM(quantity - cancelled), SUM(amount), multiplier"
                  " FROM deals GROUP BY account, order_number")}
    orders = {}
    deals = defaultdict(lambda: [0, 0.0])
    accounts = set()
    batches = defaultdict(int)
    disagreeing = 0
    for path in lists:
        account, kind = Path(path).stem.split("-")
        if kind == "positions":
            disagreeing += compare_holdings(ledger, account, shown_rows(path))
            continue
        accounts.add(account)
        for row in shown_rows(path):
            if kind == "orders":
                batches[(account, row.get("批号", ""))] += 1
            key = (account, row.get("合同号") or row.get("委托编号", ""))
            if kind == "orders":
                orders[key] = (int(number(row["委托数量"])), int(number(row["成交数量"])))
            else:
                deals[key][0] += int(number(row["成交数量"]))
                deals[key][1] += number(row["成交数量"]) * number(row["成交价格"])

    for key, (quantity, filled) in sorted(orders.items()):
        if key not in booked:
            if filled or deals[key][0]:
                print(f"  {key[0]} order {key[1]}: shown filled, no deal in the ledger")
                disagreeing += 1
            continue
        booked_quantity, booked_filled, booked_amount, multiplier = booked[key]
        dealt, amount = deals[key][0], round(deals[key][1] * multiplier, 2)
        if (quantity, filled, dealt, amount) != (booked_quantity, booked_filled, booked_filled, booked_amount):
            print(f"  {key[0]} order {key[1]}: shown {quantity} ordered, {filled} filled, deals of {dealt} for "
                  f"{amount:.2f}; the ledger {booked_quantity}, {booked_filled}, {booked_amount:.2f}")
            disagreeing += 1
    for key in sorted(booked):
        if key[0] in accounts and key not in orders:
            print(f"  {key[0]} order {key[1]}: in the ledger, not shown")
            disagreeing += 1
    filled = sum(1 for quantity, dealt in orders.values() if dealt)
    batched = sum(count for count in batches.values() if count > 1)
    if accounts:
        print(f"orders shown {len(orders)} ({filled} filled, {batched} in a basket's batch) in accounts "
              f"{' '.join(sorted(accounts))}; not agreeing with the ledger {disagreeing}")
    return 1 if disagreeing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
