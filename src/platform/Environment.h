// What the program hands to everything it creates: the clock, the folders, the settings, the
// store and the modal host. Nothing reads the real time, a real folder or the real settings
// except through it; tests build their own.
#pragma once

#include <QString>

namespace zel {

class Clock;
class ModalHost;
class RecordStore;
class RegistryValues;

struct Folders {
    QString data;       // store, settings, goals
    QString documents;  // backups and CSV files
    QString program;    // picture files
};

struct Environment {
    Clock& clock;
    RegistryValues& registry;
    RecordStore& store;
    ModalHost& modal;
    Folders folders;
    // Where --screenshots saves its pictures; empty in a normal run.
    QString screenshotDir;
};

}  // namespace zel
