// The reports page: a graph of one report kind over the past week, four weeks, twelve weeks or
// year. It holds the four combo boxes and the point slots, collects the series on every paint
// (nothing is cached) and hands it to the graph painter; a click on a point shows its value and
// date until the next click, or until another graph is chosen.
#pragma once

#include <optional>

#include "dialogs/CPage.h"
#include "platform/CPickCombo.h"
#include "reports/CGraphPainter.h"
#include "reports/ReportSeries.h"

namespace zel {

class CReportsPage : public CPage {
    Q_OBJECT
public:
    CReportsPage(Environment& env, IMainWindow& main, QWidget* parent);

    CPickCombo* KindBox() const {
        EnsureControls();
        return kindBox_;
    }
    CPickCombo* PeriodBox() const {
        EnsureControls();
        return periodBox_;
    }
    CPickCombo* SetBox() const {
        EnsureControls();
        return setBox_;
    }
    CPickCombo* FilterBox() const {
        EnsureControls();
        return filterBox_;
    }

    // What the last paint drew, and the slots it filled.
    const ReportSeries& LastSeries() const { return series_; }
    const GraphPointSlots& PointSlots() const { return pointSlots_; }
    const QString& FilterValue() const { return filter_; }
    const std::optional<GraphPopup>& Popup() const { return popup_; }

    // The graph drawn again from the databases: a page on screen is not repainted by itself
    // when a dialog over it changes the data. A new user starts without the names gathered
    // from the last one's exercises.
    void RefreshPage() override { update(); }
    void ReloadPage() override { OnKindChanged(); }

    // A stylus down at page pixels, as a mouse press delivers it. Where the handheld's popup
    // lasted while the stylus was held, a click's lasts until the next click.
    void StylusDown(const QPoint& at);

protected:
    void CreateControls() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void OnKindChanged();
    void OnFilterChanged();
    // The set and filter boxes shown as the kinds table says for the selected kind.
    void ShowKindBoxes();
    // Puts the gathered names into the filter box, each at its sorted place.
    void FillFilterBox();
    void ReportError();
    void HidePopup();

    CPickCombo* kindBox_ = nullptr;
    CPickCombo* periodBox_ = nullptr;
    CPickCombo* setBox_ = nullptr;
    CPickCombo* filterBox_ = nullptr;

    QString filter_;
    ExerciseFilterNames filterNames_;
    ReportSeries series_;
    GraphPointSlots pointSlots_;
    std::optional<GraphPopup> popup_;
    bool errorPending_ = false;
};

}  // namespace zel
