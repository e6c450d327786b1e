// Qt's keywords would rename members of the engine's records.
#undef signals
#undef slots

#include "base/Calendar.h"
#include "base/Format.h"
#include "frameworkapi/framework/Plugin.h"
#include "frameworkapi/ui/Application.h"
#include "harness/Bench.h"
#include "harness/Painting.h"
#include "platform/ui/QtBridge.h"
#include "quotes/hub/api/Quotes.h"
#include "quotes/hub/service/DataService.h"
#include "quotes/watchboard/BoardStrip.h"

#include <QLinearGradient>
#include <QPainter>

namespace tt::quotes::watchboard {
namespace {

// Feeds an invented day of trades to the quote engine and paints it twice: through the real strip
// of boards, and through PlainBoards, which draws from its own arrays. Both get their trades from
// NthTrade, so they show the same day. The resources must be started before the market is filled
// and released only after the windows are gone. In the timed rounds both sides feed the engine, so
// that cost is in both figures. Checks before and after the timing print a message if a board's
// trades differ from what is expected.
constexpr int kBoards = CVQWnd_MutiPand::kBoardCount, kBoardWidth = CVQWnd_MutiPand::kBoardWidth;
constexpr int kDayTrades = 50'000, kToday = 20240306;
/// About three and a half trades a second over the four hours: half a second brings two to a liquid security.
constexpr int kTradesPerRound = 2;
constexpr int kBoardHeight = 800;
constexpr CSize kScreen{kBoards * kBoardWidth, kBoardHeight};

/// The `index`th trade of a security's day: the price wanders a few ticks about 10.00 and the volume grows.
struct Trade {
    int seconds;
    // In ten-thousandths: 100000 is 10.00, and one tick of 0.01 is 100.
    std::int32_t price;
    // The day's total up to and including this trade; a trade's own volume is the difference from
    // the one before.
    std::int64_t volume;
    std::uint32_t trades;
};

Trade NthTrade(int index)
{
    // Seven trades take two seconds, so the last of the 50,000 comes 14,285 seconds after 9:30.
    // The remainder of 23 less 11 keeps the price within 11 ticks of 10.00: index 1 gives 7 - 11 =
    // -4 ticks, or 9.96. Each trade adds 300 to the volume.
    return {.seconds = TimeToSeconds(93000) + index * 2 / 7,
            .price = 100000 + (index * 7919 % 23 - 11) * 100,
            .volume = 100LL * (index + 1) * 3,
            .trades = static_cast<std::uint32_t>(index + 1)};
}

/// The day so far of 16 liquid Shanghai shares, in the quote service's engine as the feed fills it.
class LiquidDay {
public:
    LiquidDay()
    {
        std::vector<VQStockCode_Receive> codes;
        for (int i = 0; i < kBoards; ++i)
            codes.push_back({.code = Format("6000%02d", i),
                             .name = Format("练习%02d", i),
                             .type = SecurityType::AShare,
                             .decimals = 2,
                             .lotSize = 100,
                             .previousClose = 100000,
                             .upperLimit = 110000,
                             .lowerLimit = 90000});
        Engine()._CreateVQDynDataFromVQCode(Market::SH, kToday, codes);
        // The positions can be looked up only once the engine has created the securities from the
        // codes.
        for (const VQStockCode_Receive& code : codes)
            m_positions.push_back(Engine().SearchStockCode(code.code.view(), "SH"));
        for (int index = 0; index < kDayTrades; ++index)
            AddTrades(1);
    }

    /// The next `count` trades of every security.
    void AddTrades(int count)
    {
        // The counter moves on after all securities have had the trade, so they share one
        // numbering and a later call continues the day where this one stopped.
        for (int n = 0; n < count; ++n, ++m_traded) {
            const Trade trade = NthTrade(m_traded);
            for (const StockPosition position : m_positions) {
                // Changes a copy of the current record and hands it back whole, so fields not set
                // here keep their values.
                KrvDynamicData_Packet r = *Engine().GetDynRecord(position);
                r.time = trade.seconds;
                r.last = trade.price;
                // Zero means that nothing has traded yet, so the first trade sets the open and
                // later ones leave it.
                r.open = r.open > 0 ? r.open : r.last;
                r.high = std::max(r.high, r.last);
                // A zero low would win every min, so it is replaced first. The high needs no such
                // test.
                r.low = r.low > 0 ? std::min(r.low, r.last) : r.last;
                r.volume = trade.volume;
                // Values the whole day's volume at the latest price: the first trade gives 300 *
                // 98900 / 10000 = 2967.
                r.amount = trade.volume * trade.price / 10000;
                r.trades = trade.trades;
                // Five levels a side, one tick apart, with the level nearest the last price first.
                r.book.ask = {{r.last + 100, r.last + 200, r.last + 300, r.last + 400, r.last + 500},
                              {1000, 2000, 3000, 4000, 5000}};
                r.book.bid = {{r.last - 100, r.last - 200, r.last - 300, r.last - 400, r.last - 500},
                              {3000, 4000, 5000, 6000, 7000}};
                Engine().OnProcessorKrvDynamicData(position, r);
            }
        }
    }

    int Traded() const { return m_traded; }

private:
    std::vector<StockPosition> m_positions;
    int m_traded = 0;
};

/// The floor: each board's last trades and book in plain arrays, painted as cells of ready texts.
class PlainBoards {
public:
    // Draws into an image in memory. The fonts and their metrics need a running Qt application, so
    // one must exist before this object is made.
    PlainBoards() : m_image(kScreen.cx, kScreen.cy, QImage::Format_RGB32)
    {
        m_font = platform::ToQFont(CFont(14, FontStyle::Regular, "Tahoma"));
        m_titleFont = platform::ToQFont(CFont(16, FontStyle::Bold, "楷体_GB2312"));
        m_line = QFontMetrics(m_font).height();
    }

    void Take(const Trade& trade)
    {
        // All boards get the same trade, but each stores it in an array of its own.
        for (std::vector<Trade>& trades : m_trades)
            trades.push_back(trade);
    }

    void Paint()
    {
        QPainter painter(&m_image);
        for (int board = 0; board < kBoards; ++board)
            PaintBoard(painter, board, QRect(board * kBoardWidth, 0, kBoardWidth, kBoardHeight));
    }

private:
    // QColor ignores the alpha byte of a QRgb, so colours written as six digits come out opaque.
    void Cell(QPainter& painter, const QRect& cell, const char* text, QRgb colour, bool right)
    {
        painter.setPen(QColor(colour));
        painter.drawText(cell, (right ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, QString::fromUtf8(text));
    }

    void PaintBoard(QPainter& painter, int board, const QRect& area)
    {
        QLinearGradient gradient(area.topLeft(), area.bottomLeft());
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, QColor(0x10, 0x18, 0x20));
        painter.fillRect(area, gradient);
        const std::vector<Trade>& trades = m_trades[board];
        // Needs at least one trade, so Take must come before the first Paint.
        const Trade& last = trades.back();
        char text[64];
        painter.setFont(m_titleFont);
        std::snprintf(text, sizeof text, "6000%02d 练习%02d", board, board);
        Cell(painter, QRect(area.left() + 2, 0, area.width() - 4, 20), text, 0xFFFF00, false);
        painter.setFont(m_font);

        // The figures: ten rows of two labelled values.
        static constexpr const char* kLabels[] = {"成交", "开盘", "涨跌", "最高", "幅度", "最低", "总量",
                                                  "量比", "现量", "均价", "总额", "换手", "涨停", "跌停",
                                                  "外盘", "内盘", "委比", "委差", "昨收", "振幅"};
        const int half = area.width() / 2;
        int y = 21;
        for (int cell = 0; cell < 20; ++cell) {
            // Even cells go left and odd ones right, two to a row: cell 5 is in the right half of
            // the third row.
            const QRect box(area.left() + cell % 2 * half + 2, y + cell / 2 * m_line, half - 4, m_line);
            Cell(painter, box, kLabels[cell], 0xC0C0C0, false);
            // The numbers are not the figures the labels name, just the last price plus one tick
            // per cell, so that 20 different texts get formatted.
            std::snprintf(text, sizeof text, "%.2f", (last.price + cell * 100) / 10000.0);
            Cell(painter, box, text, 0xFF5050, true);
        }
        const int bookLines = 10;
        // Laid out from the bottom up: the book has ten lines, the part above it 15, and the
        // figures and trades share the rest. With 14-pixel lines bookTop is 656, queueTop 446 and
        // figuresBottom 162, which leaves room for 282 / 14 = 20 trades.
        const int bookTop = kBoardHeight - bookLines * m_line - 4;
        const int queueTop = std::max(20 + 27, bookTop - 15 * m_line);
        const int figuresBottom = std::min(20 + 10 * m_line + 2, queueTop);
        for (const auto& [top, bottom] : {std::pair{20, figuresBottom}, std::pair{figuresBottom, queueTop},
                                          std::pair{queueTop, bookTop}, std::pair{bookTop, kBoardHeight}}) {
            painter.setPen(QColor(0x404040));
            // drawRect with a thin pen covers one pixel more than the given width and height,
            // hence the minus one.
            painter.drawRect(area.left(), top, area.width() - 1, bottom - top - 1);
        }

        // The last trades that fit.
        const int fit = std::max(0, (queueTop - figuresBottom - 2) / m_line);
        // Comparing before subtracting keeps the unsigned difference from wrapping when there are
        // fewer trades than lines.
        const std::size_t first = trades.size() > static_cast<std::size_t>(fit) ? trades.size() - fit : 0;
        y = figuresBottom + 1;
        for (std::size_t i = first; i < trades.size(); ++i, y += m_line) {
            const Trade& trade = trades[i];
            const int left = area.left() + 2;
            std::snprintf(text, sizeof text, "%02d:%02d", trade.seconds / 3600, trade.seconds / 60 % 60);
            Cell(painter, QRect(left, y, 36, m_line), text, 0xC0C0C0, false);
            std::snprintf(text, sizeof text, "%8.2f", trade.price / 10000.0);
            Cell(painter, QRect(left + 36, y, 64, m_line), text, trade.price > 100000 ? 0xFF5050 : 0x50FF50, true);
            // `i` counts from the start of the day, so even the top line shown has a predecessor
            // to compare with, unless it is the very first trade.
            if (i > 0 && trade.price != trades[i - 1].price)
                Cell(painter, QRect(left + 102, y, 14, m_line), trade.price > trades[i - 1].price ? "↑" : "↓", 0xFF5050,
                     false);
            // Turns the running total into the trade's own volume in hundreds: a step of 300 shows
            // as 3.
            std::snprintf(text, sizeof text, "%3d",
                          static_cast<int>((trade.volume - (i > 0 ? trades[i - 1].volume : 0)) / 100));
            Cell(painter, QRect(left + 116, y, 44, m_line), text, 0xC0C0C0, true);
        }

        // The book, five levels a side.
        y = bookTop + 2;
        for (int row = 0; row < bookLines; ++row, y += m_line) {
            // Rows 0 to 4 are the sell levels 5 down to 1 and rows 5 to 9 the buy levels 1 to 5,
            // so the best prices meet in the middle. At 10.00 the top row shows 10.05 and the
            // bottom one 9.95.
            const int level = row < 5 ? 5 - row : row - 4;
            const QRect box(area.left() + 2, y, area.width() - 4, m_line);
            std::snprintf(text, sizeof text, "%s%d", row < 5 ? "卖" : "买", level);
            Cell(painter, box, text, 0xC0C0C0, false);
            std::snprintf(text, sizeof text, "%.2f", (last.price + (row < 5 ? level : -level) * 100) / 10000.0);
            Cell(painter, QRect(box.left(), y, 120, m_line), text, 0xFF5050, true);
            std::snprintf(text, sizeof text, "%8.0f", 1000.0 * level);
            Cell(painter, box, text, 0xC0C0C0, true);
        }
    }

    QImage m_image;
    QFont m_font, m_titleFont;
    int m_line = 14;
    std::array<std::vector<Trade>, kBoards> m_trades;
};

const bench::Benchmark paint("watch-board-paint", [] {
    // Comes first because the windows and fonts below need the application.
    const bench::WindowApplication application;
    RegistVQExtResource({100, std::string(kDataService), "", RuntimeClassOf<CROZUVUver>()});
    StartResources();
    // Declared outside the block so that the result outlives it, while the market and the windows
    // are destroyed before ReleaseResources.
    bench::Measurement measured;
    {
        LiquidDay market;
        PlainBoards plain;
        // Gives the floor the same day the engine has already taken.
        for (int index = 0; index < market.Traded(); ++index)
            plain.Take(NthTrade(index));

        CWnd screen;
        screen.Create(nullptr, CRect::At({}, kScreen), WS_POPUP | WS_VISIBLE);
        const auto strip = MakeWnd<CVQWnd_MutiPand>();
        strip->Create("多股报价", &screen, 1000, CRect::At({}, kScreen));
        strip->ShowWindow(true);
        for (int i = 0; i < kBoards; ++i)
            strip->Board(i).SetSecurity(Format("6000%02d", i), "SH");
        // The first full paint is done here, so the timed rounds only follow new trades.
        bench::PaintWhatIsDue(screen);
        // Shows whether the boards really took in the whole day. A mismatch is reported but does
        // not stop the run.
        if (strip->Board(0).Trades().size() != static_cast<std::size_t>(kDayTrades))
            std::fprintf(stderr, "watch-board-paint: a board holds %zu trades of %d\n", strip->Board(0).Trades().size(),
                         kDayTrades);

        measured = bench::Compare(
            [&] {
                market.AddTrades(kTradesPerRound);
                for (int i = 0; i < kBoards; ++i) {
                    CVQWnd_MiniMap& board = strip->Board(i);
                    // Only a board whose Refresh reports a change is marked for painting, so the
                    // strip may do less than the floor, which repaints everything.
                    if (board.Refresh())
                        board.Invalidate();
                }
                bench::PaintWhatIsDue(*strip);
            },
            [&] {
                // Read before the trades are added, so that the loop below takes exactly the new
                // ones.
                const int from = market.Traded();
                market.AddTrades(kTradesPerRound);
                for (int index = from; index < market.Traded(); ++index)
                    plain.Take(NthTrade(index));
                plain.Paint();
            });
        // What a board holds after the rounds, the floor's last ones too, is the day as the engine has it.
        strip->Board(0).Refresh();
        const std::span<const VQTickData_Packet> held = strip->Board(0).Trades();
        const std::vector<VQTickData_Packet> day = Engine().GetVQDynMatchData(strip->Board(0).Quote().position);
        // The sizes come first: only when they agree are the last trades compared, by running
        // total and by own volume.
        if (held.size() != day.size() || held.back().volume != day.back().volume ||
            held.back().lastVolume != day.back().lastVolume)
            std::fprintf(stderr, "watch-board-paint: a board holds %zu trades, the day %zu\n", held.size(), day.size());
    }
    // Placed after the block, when nothing that uses the engine is left.
    ReleaseResources();
    return measured;
});

}  // namespace
}  // namespace tt::quotes::watchboard
