/*
 * Makes the statistics window for the program through the module interface and passes the window's
 * help requests to the caller's function.
 */
#include "history/StatisticsModule.h"
#include "history/StatsWindow.h"

#include <QObject>

// The root object of the statistics module.
class StatisticsPlugin : public QObject, public StatisticsModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID PelmoraStatisticsModule_iid)
    Q_INTERFACES(StatisticsModule)

public:
    std::unique_ptr<QDialog> CreateWindow(const StatsRecords& records, int selectedSize,
                                          std::function<void(int topic)> showHelp, StatsJournalAccess journal,
                                          QWidget* parent) override
    {
        auto window = std::make_unique<StatsWindow>(records, selectedSize, parent, std::move(journal));
        // The window is the receiver as well, so the connection and the function it holds go when
        // the window does.
        connect(window.get(), &StatsWindow::HelpRequested, window.get(), std::move(showHelp));
        return window;
    }
};

#include "StatisticsPlugin.moc"
