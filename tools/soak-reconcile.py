#!/usr/bin/env python3
"""Compares the orders that the tickets showed at the end of tools/soak-memory with the paper broker's ledger.

    tools/soak-reconcile.py LEDGER ACCOUNT-orders.txt ACCOUNT-deals.txt ...

Each list is what a ticket's "复制到剪贴板" gave: captions, then one row a line, cells between tabs. For every order
shown, its quantity, its filled quantity, the quantity of its deals and their amount (price times quantity times the
contract's multiplier, to the fen) must be the ledger's; an order of those accounts that the ledger has and no ticket
showed does not agree either. Prints each one that does not agree and a count.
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
    for path in lists:
        account, kind = Path(path).stem.split("-")
        accounts.add(account)
        for row in shown_rows(path):
            key = (account, row.get("合同号") or row.get("委托编号", ""))
            if kind == "orders":
                orders[key] = (int(number(row["委托数量"])), int(number(row["成交数量"])))
            else:
                deals[key][0] += int(number(row["成交数量"]))
                deals[key][1] += number(row["成交数量"]) * number(row["成交价格"])

    disagreeing = 0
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
    print(f"orders shown {len(orders)} ({filled} filled) in accounts {' '.join(sorted(accounts))}; "
          f"not agreeing with the ledger {disagreeing}")
    return 1 if disagreeing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
