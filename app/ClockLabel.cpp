/*
 * Turns a stopwatch into a status bar text that follows it second by second. Arm, Run, Stop and
 * Clear set the clock and the phase first and then call Refresh, which alone writes the text and
 * decides whether the single-shot timer is started again.
 */
#include "app/ClockLabel.h"

#include <QEvent>

ClockLabel::ClockLabel(QWidget* parent) : QLabel(parent)
{
    // A coarse timer may fire a little early and show the same second twice.
    tick_.setTimerType(Qt::PreciseTimer);
    tick_.setSingleShot(true);
    connect(&tick_, &QTimer::timeout, this, &ClockLabel::Refresh);
}

void ClockLabel::Arm()
{
    clock_.Reset();
    phase_ = Phase::Armed;
    Refresh();
}

void ClockLabel::Run()
{
    if (phase_ != Phase::Armed)
        return;
    clock_.Start();
    phase_ = Phase::Running;
    Refresh();
}

void ClockLabel::Stop()
{
    if (phase_ == Phase::NoGame)
        return;
    clock_.Stop();
    phase_ = Phase::Stopped;
    Refresh();
}

void ClockLabel::Clear()
{
    clock_.Reset();
    phase_ = Phase::NoGame;
    Refresh();
}

void ClockLabel::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        Refresh();
}

void ClockLabel::SetTimeSource(GameClock::TimeSource now)
{
    clock_ = GameClock(std::move(now));
}

void ClockLabel::Refresh()
{
    if (phase_ == Phase::NoGame)
        clear();
    else
        setText(tr("Время: %1").arg(FormatClockTime(clock_.ElapsedSeconds())));
    // The wait is asked of the clock each time, not fixed at 1000 ms, so a late tick does not push
    // the later ones back.
    if (phase_ == Phase::Running)
        tick_.start(clock_.MsToNextSecond());
    else
        tick_.stop();
}
