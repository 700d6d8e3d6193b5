// The today page (template 133, tab 0): the day's workouts, the next meal, the goals and the
// user, drawn by TodayPainter from texts read afresh at every paint. Creating it shows the
// first-start notices and converts strength data kept in the earlier layout.
#pragma once

#include <QPoint>

#include "dialogs/CPage.h"
#include "overview/TodayPainter.h"

class QPlainTextEdit;

namespace zel {

inline const QString kMsgVersionOneData = QStringLiteral(
    "Version 1.x Zelmora data is on your device.  If you would like to import it into Zelmora "
    "2.0, choose 'Menu' 'Utilities' and 'Import.'");

class RegistryValues;
// The release notes, with the guide's address and the support e-mail from the settings.
QString ReleaseNotes(const RegistryValues& registry);

class CTodayPage : public CPage {
    Q_OBJECT
public:
    static constexpr int kTemplate = 133;
    static constexpr int kCtlGoals = 1008;
    // The goals field ends at the window's right edge and above the tab strip.
    static constexpr int kGoalsRight = 240;
    static constexpr int kGoalsBottom = 247;

    CTodayPage(Environment& env, IMainWindow& main, QWidget* parent);

    // What the next paint shows.
    TodayView View() const;
    QPlainTextEdit* GoalsField() const { return goals_; }
    // The goals text the page last showed; before its first paint, the goals file's text.
    QString ShownGoals() const;
    // A stylus tap at a point of the page.
    void Tap(const QPoint& point);

    void RefreshPage() override;

protected:
    void OnInitDialog() override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void FirstStartChecks();

    QPlainTextEdit* goals_;
    bool painted_ = false;
};

}  // namespace zel
