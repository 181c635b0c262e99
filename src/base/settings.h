#pragma once

#include <QString>

// The five values kept from one run to the next; the shell reads and writes them.
struct Settings
{
    QString login;
    QString password;
    QString lastDirectory;
    QString checkForUpdates;
    QString updateServer;
};
