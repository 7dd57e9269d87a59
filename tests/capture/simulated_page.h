#pragma once

#include "page_pictures.h"

#include "capture/page/page_mover.h"
#include "support/sim_desktop_test.h"

#include <algorithm>
#include <cmath>

namespace quorvel::test {

// A scrolling page on the simulated desktop: a tall picture seen through a region, moved
// by the wheel (a set number of points per notch) and, when it has one, by its scroll
// bar's value. Pictures are taken at one pixel per point.
class SimulatedPage {
public:
    SimulatedPage(sim::SimDesktop& desktop, QImage content, QRectF region)
        : desktop(desktop)
        , content(std::move(content))
        , region(region)
    {
        desktop.privacy().setStatus(Permissions::Pane::accessibility, Permissions::Status::granted);
        desktop.syntheticInput().onScrollWheel = [this](const sim::SimEventPoster::WheelTurn& turn) {
            if (!wheelScrolls)
                return;
            if (glides)
                gliding = std::clamp(gliding.value_or(offset) - turn.clicks * pointsPerClick, 0.0, scrollable());
            else
                moveTo(offset - turn.clicks * pointsPerClick);
        };
    }
    ~SimulatedPage() { desktop.syntheticInput().onScrollWheel = nullptr; }

    double scrollable() const { return content.height() - region.height(); }

    // Gives the page a scroll area with a bar on its right, as a browser lists it.
    void addScrollBar(qint32 processID)
    {
        auto& tree = desktop.axTree();
        const QRectF topLeft = toQtGlobal(region, desktop.screens());
        scrollArea = tree.addWindow(processID, QStringLiteral("area"), topLeft);
        bar = tree.addWindow(processID, QStringLiteral("bar"), topLeft.adjusted(topLeft.width() - 12, 0, 0, 0));
        const AXElement document = tree.addWindow(processID, QStringLiteral("document"),
                                                  QRectF(topLeft.topLeft(), QSizeF(topLeft.width(), content.height())));
        tree.script(scrollArea, QStringLiteral("AXRole"), AXValue(QStringLiteral("AXScrollArea")));
        tree.script(bar, QStringLiteral("AXRole"), AXValue(QStringLiteral("AXScrollBar")));
        tree.script(scrollArea, QStringLiteral("AXChildren"), AXValue(QList<AXElement>{bar, document}));
        tree.script(scrollArea, QStringLiteral("AXVerticalScrollBar"), AXValue(bar));
        publishBarValue();
    }

    RegionShooter shooter()
    {
        return [this]() -> CaptureResult<QImage> {
            ++pictures;
            followBar();
            glide();
            return content.copy(0, static_cast<int>(std::lround(offset)), content.width(),
                                static_cast<int>(region.height()));
        };
    }

    void moveTo(double to)
    {
        offset = std::clamp(to, 0.0, scrollable());
        publishBarValue();
    }

    std::optional<double> barValue() const
    {
        const auto value = desktop.axTree().stored(bar, QStringLiteral("AXValue"));
        return value ? std::optional(std::get<double>(*value)) : std::nullopt;
    }

    sim::SimDesktop& desktop;
    QImage content;
    QRectF region; // global points, y up
    double offset = 0;
    double pointsPerClick = 1;
    bool wheelScrolls = true;
    // Wheel turns glide: each picture shows the page half of the rest of the way there.
    bool glides = false;
    bool barScrolls = true;
    int pictures = 0;
    AXElement scrollArea;
    AXElement bar;

private:
    // A bar value set from outside scrolls the page, as the application would.
    void followBar()
    {
        const std::optional<double> value = bar.isNull() ? std::nullopt : barValue();
        if (value && *value != publishedValue && barScrolls)
            offset = std::clamp(*value * scrollable(), 0.0, scrollable());
        publishedValue = value.value_or(0);
        if (!barScrolls)
            publishBarValue();
    }
    void glide()
    {
        if (!gliding)
            return;
        const double left = *gliding - offset;
        moveTo(std::abs(left) <= 1 ? *gliding : offset + std::ceil(std::abs(left) / 2) * (left < 0 ? -1 : 1));
        if (offset == *gliding)
            gliding.reset();
    }
    void publishBarValue()
    {
        if (bar.isNull())
            return;
        publishedValue = offset / scrollable();
        desktop.axTree().script(bar, QStringLiteral("AXValue"), AXValue(publishedValue));
    }
    double publishedValue = 0;
    std::optional<double> gliding; // where a gliding page is heading
};

} // namespace quorvel::test
