#!/usr/bin/env python3
"""Compares the orders that the tickets showed at the end of tools/soak-memory with the paper broker's ledger.

    tools/soak-reconcile.py LEDGER DAY ACCOUNT-orders-TIME[-WINDOW].txt ACCOUNT-deals-TIME[-WINDOW].txt
        ACCOUNT-positions-TIME.txt ...

Each list is what a ticket's "复制到剪贴板" gave: captions, then one row a line, cells between tabs. The lists of one
WINDOW (none for the tickets of one account each) are compared together, each window's apart from the others', since
several windows may show the same account's orders; the ACCOUNT "every" stands for a list of several accounts, whose
rows name theirs (资金账号). For every order
shown, its quantity, its filled quantity, the quantity of its deals and their amount (price times quantity times the
contract's multiplier, to the fen) must be the ledger's; an order of those accounts that the ledger has and no ticket
showed does not agree either. LEDGER is a copy of the broker's file taken after the lists were read, while the market
stood still and no order was on its way, so that it holds what the broker had saved when the tickets showed their
lists; only the deals of DAY (yyyymmdd) count. The TIME of a list's name (hhmmss) is the market's when it was read.
Orders that the ledger puts in one group are the legs of an arbitrage's basket.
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
    dealt = dict(ledger.execute("SELECT code, SUM(quantity - cancelled) FROM today WHERE account = ? GROUP BY code",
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


def booked_order(ledger, key, code):
    """What the ledger's deals of an order come to: its quantity, its own security's filled quantity, the quantity and
    amount of all its deals (a creation's or a redemption's include the basket's stocks), and its multiplier; None
    without a deal. A cancellation is a deal row that fills nothing. Money is kept in 1/10,000 yuan."""
    account, order = key
    row = ledger.execute(
        "SELECT order_quantity, SUM(CASE WHEN code = ? THEN quantity ELSE 0 END), SUM(quantity), SUM(amount),"
        " multiplier FROM today WHERE account = ? AND order_number = ?",
        (code, int(account), int(order or 0))).fetchone()
    if row[0] is None:
        return None
    quantity, filled, dealt, amount, multiplier = row
    return quantity, filled, dealt, round(amount / 10000, 2), multiplier


def list_name(path):
    """The account, the kind and the window of a list, from its file's name."""
    account, kind, _, *window = Path(path).stem.split("-")
    return account, kind, window[0] if window else ""


def compare_orders(ledger, grouped, window, lists):
    """The orders and deals that one window's lists show against the ledger; returns how many do not agree."""
    orders = {}
    deals = defaultdict(lambda: [0, 0.0])
    booked = {}
    accounts = set()
    for path in lists:
        listed, kind, _ = list_name(path)
        for row in shown_rows(path):
            account = row.get("资金账号", listed) if listed == "every" else listed
            accounts.add(account)
            key = (account, row.get("合同号") or row.get("委托编号", ""))
            if kind == "orders":
                code = row.get("代码") or row.get("合约代码", "")
                orders[key] = (int(number(row["委托数量"])), int(number(row["成交数量"])))
                booked[key] = booked_order(ledger, key, code)
            else:
                deals[key][0] += int(number(row["成交数量"]))
                deals[key][1] += number(row["成交数量"]) * number(row["成交价格"])
    # The ledger's orders that no list showed.
    for account, order in ledger.execute("SELECT DISTINCT account, order_number FROM today"):
        booked.setdefault((str(account), str(order)), None)

    disagreeing = 0
    for key, (quantity, filled) in sorted(orders.items()):
        if not booked[key]:
            if filled or deals[key][0]:
                print(f"  {key[0]} order {key[1]}: shown filled, no deal in the ledger")
                disagreeing += 1
            continue
        booked_quantity, booked_filled, booked_dealt, booked_amount, multiplier = booked[key]
        dealt, amount = deals[key][0], round(deals[key][1] * multiplier, 2)
        if (quantity, filled, dealt, amount) != (booked_quantity, booked_filled, booked_dealt, booked_amount):
            print(f"  {key[0]} order {key[1]}: shown {quantity} ordered, {filled} filled, deals of {dealt} for "
                  f"{amount:.2f}; the ledger {booked_quantity}, {booked_filled}, {booked_dealt} for "
                  f"{booked_amount:.2f}")
            disagreeing += 1
    for key in sorted(booked):
        if key[0] in accounts and key not in orders:
            print(f"  {key[0]} order {key[1]}: in the ledger, not shown")
            disagreeing += 1
    filled = sum(1 for quantity, dealt in orders.values() if dealt)
    batched = len(grouped & orders.keys())
    if accounts:
        shown_in = f" in {window}" if window else ""
        print(f"orders shown{shown_in} {len(orders)} ({filled} filled, {batched} of a basket) in accounts "
              f"{' '.join(sorted(accounts))}; not agreeing with the ledger {disagreeing}")
    return disagreeing


def main(ledger_file, day, *lists):
    ledger = sqlite3.connect(ledger_file)
    # A view takes no parameters: the day goes in as a number.
    ledger.execute(f"CREATE TEMP VIEW today AS SELECT * FROM main.deals WHERE date = {int(day)}")
    grouped = {(str(account), str(order)) for account, order in ledger.execute(
        "SELECT account, order_number FROM today WHERE order_group IN (SELECT order_group FROM today"
        " WHERE order_group != '' GROUP BY account, order_group HAVING COUNT(DISTINCT order_number) > 1)")}
    windows = defaultdict(list)
    disagreeing = 0
    for path in lists:
        account, kind, window = list_name(path)
        if kind == "positions":
            disagreeing += compare_holdings(ledger, account, shown_rows(path))
        else:
            windows[window].append(path)
    for window, shown in sorted(windows.items()):
        disagreeing += compare_orders(ledger, grouped, window, shown)
    return 1 if disagreeing else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:]))
