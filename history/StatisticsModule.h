#pragma once

#include "history/StatsJournalAccess.h"
#include "scores/stats/GameStats.h"

#include <QtPlugin>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

// The module of the statistics window: the window and Qt Charts, which draws its
// charts, load the first time the player opens it (platform/Modules.h).
class StatisticsModule {
public:
    virtual ~StatisticsModule() = default;

    // The window over `records` with `selectedSize` selected. `showHelp` opens a
    // topic of the game's help, which lives in the program; `journal` is what
    // the window asks of the game's journal.
    virtual std::unique_ptr<QDialog> CreateWindow(const StatsRecords& records, int selectedSize,
                                                  std::function<void(int topic)> showHelp, StatsJournalAccess journal,
                                                  QWidget* parent)
        = 0;
};

inline constexpr char StatisticsModuleName[] = "pelmora_statistics";

#define PelmoraStatisticsModule_iid "org.example.Pelmora.StatisticsModule/3"
Q_DECLARE_INTERFACE(StatisticsModule, PelmoraStatisticsModule_iid)
