#pragma once

// A chart drawn with plain `QPainter` calls: the floor of the chart benchmarks.

#include "frameworkapi/quoteengine/Bars.h"

#include <QImage>
#include <QPainter>
#include <QPolygon>
#include <span>

namespace tt::bench {

/// Candles, volume and MACD sticks, and the lines of the three panes.
inline void DrawPlainly(QImage& image, std::span<const analysisdata> bars)
{
    const double width = (image.width() - 70.0) / static_cast<double>(std::max<std::size_t>(bars.size(), 1));
    const auto x = [&](std::size_t item) { return static_cast<int>(60 + static_cast<double>(item) * width); };
    const auto y = [](double price) { return static_cast<int>(630 - (price - 13) * 42); };
    QPainter painter(&image);
    painter.fillRect(image.rect(), Qt::black);
    for (std::size_t item = 0; const analysisdata& bar : bars) {
        const int column = x(item++);
        painter.setPen(bar.close >= bar.open ? Qt::red : Qt::cyan);
        painter.drawLine(column, y(bar.high), column, y(bar.low));
        painter.drawLine(column, 850, column, static_cast<int>(850 - bar.volume / 500));
        painter.drawLine(column, 960, column, static_cast<int>(960 - (bar.close - bar.open) * 90));
    }
    QPolygon line;
    for (std::size_t item = 0; const analysisdata& bar : bars)
        line.append({x(item++), y(bar.close) / 3});
    for (int lineNumber = 0; lineNumber < 8; ++lineNumber)
        painter.drawPolyline(line.translated(0, lineNumber * 100));
}

}  // namespace tt::bench
