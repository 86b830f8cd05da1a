#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Parts of the game that the board's first frame does not need (the statistics
// window with its charts, the banner's HTTP transfers) are Qt plugins of their
// own, loaded the first time they are used, so that neither they nor the
// libraries they bring are loaded at start. A module "name" is the file
// "name.so" ("name.dll" on Windows), looked for beside the program, then in the
// module folder of the installed game, then (in a build with tests or
// benchmarks) in the build tree. Once loaded, a module stays loaded.

// The module's root object as its interface; on the main thread. Throws AppError,
// in the player's language, when the file is missing, does not load, or is not a
// module of this version of the game (its root object lacks the interface `iid`).
QObject* LoadModule(const QString& name, const char* iid);

template <typename Interface>
Interface& LoadModule(const QString& name)
{
    return *qobject_cast<Interface*>(LoadModule(name, qobject_interface_iid<Interface*>()));
}

// The folders searched, in order.
QStringList ModuleFolders();

// Tests search these folders instead (an empty list restores the usual ones).
void SetModuleFoldersForTests(const QStringList& folders);
