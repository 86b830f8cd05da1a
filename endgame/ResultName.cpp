#include "endgame/ResultName.h"

#include "platform/Dialogs.h"
#include "util/Cp1251.h"

#include <QCoreApplication>

void WarnOfUnstorableLetters(const QString& name)
{
    if (FitsCp1251(name))
        return;
    AppDialogs().MessageBox(QCoreApplication::translate("ResultName",
                                                        "Некоторых букв имени нет в кодовой странице 1251,\r"
                                                        "в таблице лучших результатов вместо них будет \"?\":\r%1")
                                .arg(FromCp1251(ToCp1251(name))),
                            GameCaption(), MsgButtons::Ok, MsgIcon::Warning, MsgResult::Ok);
}
