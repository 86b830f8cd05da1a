#include "app/Form1.h"
#include "app/PelmoraApplication.h"

#include <QIcon>

int main(int argc, char* argv[])
{
    PelmoraApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("pelmora"));
    QApplication::setOrganizationName(QStringLiteral("Tandrel"));
    QApplication::setDesktopFileName(QStringLiteral("pelmora"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/pictures/pelmora.png")));

    TForm1 form;
    form.show();
    return app.exec();
}
