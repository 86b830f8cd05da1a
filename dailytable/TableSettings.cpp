#include "dailytable/TableSettings.h"

#include "settings/Settings.h"
#include "util/PlainAddress.h"

namespace {

const QString Section = QStringLiteral("Pelmora");

} // namespace

TableSending ReadTableSending()
{
    const int stored = RegReadInteger(Section, TableSendingValue, int(TableSending::Ask));
    switch (stored) {
    case int(TableSending::Always):
        return TableSending::Always;
    case int(TableSending::Never):
        return TableSending::Never;
    default:
        return TableSending::Ask;
    }
}

void WriteTableSending(TableSending sending)
{
    RegWriteInteger(Section, TableSendingValue, int(sending));
}

QString DefaultTableServer()
{
    return QStringLiteral(PELMORA_TABLE_SERVER);
}

QString ReadTableServer()
{
    const QString stored = RegReadString(Section, TableServerValue, QString()).trimmed();
    return IsPlainWebAddress(stored) ? stored : DefaultTableServer();
}

void WriteTableServer(const QString& server)
{
    RegWriteString(Section, TableServerValue, server.trimmed());
}

std::optional<QString> TableServerOption(const QStringList& arguments)
{
    static const QString Option = QStringLiteral("--table-server");
    static const QString OptionWithValue = QStringLiteral("--table-server=");
    std::optional<QString> server;
    const auto take = [&server](const QString& value) {
        if (IsPlainWebAddress(value))
            server = value;
    };
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == Option) {
            // The value never begins with "-": what follows is then the next option.
            if (i + 1 < arguments.size() && !arguments[i + 1].startsWith(QLatin1Char('-')))
                take(arguments[++i]);
        } else if (argument.startsWith(OptionWithValue)) {
            take(argument.mid(OptionWithValue.size()));
        }
    }
    return server;
}

QString TableServerOfRun(const QStringList& arguments)
{
    return TableServerOption(arguments).value_or(ReadTableServer());
}
