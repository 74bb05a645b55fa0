#pragma once

#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

namespace irrgarten::testing {

/// Counts a widget's paint events and collects what they paint: the tests check that an edit
/// repaints exactly its cells, the benchmarks how many pixels an event costs.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            const auto* paint = static_cast<QPaintEvent*>(event);
            ++paints;
            region += paint->region();
            pixels += double(paint->rect().width()) * paint->rect().height();
        }
        return false;
    }
    void clear()
    {
        paints = 0;
        region = {};
        pixels = 0;
    }

    int paints = 0;
    QRegion region;
    double pixels = 0;
};

} // namespace irrgarten::testing
